/*
 * Runs a fixed table of upgrade steps over freshly loaded content, picking them by the file's
 * program version. The runner shows each chosen step's message, hands it the mapping or the target
 * as its row says, and stops at the first failure. Elements that steps create are noted in one
 * list shared by the whole module, which is emptied when a chain starts and stays readable after
 * it ends.
 */
#include "modelfiles/upgrade_chain.h"

#include "modelfiles/service_hooks.h"
#include "modelfiles/upgrade_steps.h"

namespace eng {

namespace {

std::vector<Atom> made;

// The steps that visit the loaded elements take the mapping as argument.
template <bool (*Step)(const Term&)>
bool on_mapping(const Term& mapping, const Term&) {
    return Step(mapping);
}
// The list of function nodes already rewritten starts out empty.
bool step_to_6(const Term& mapping, const Term&) { return adjust_to_6(Term(atoms::nil), mapping); }

// Each row is tested on its own, so the order here is the order of running, not a starting point:
// a 4.9 file runs adjust_to_8_3 (below 5.0), skips adjust_to_8_8 (below 4.8) and goes on with
// adjust_to_9.
const UpgradeStep steps[] = {
    {0.0, "updating_v", "0.0", StepArgument::mapping, on_mapping<adjust_to_4>},
    {2.0, "updating_v", "2.0", StepArgument::mapping, step_to_6},
    {4.0, "updating_v", "4.0", StepArgument::mapping, on_mapping<adjust_to_8>},
    {5.0, "pl_convert_to", "4.3", StepArgument::mapping, on_mapping<adjust_to_8_3>, true},
    {4.8, "updating_v", "4.8", StepArgument::mapping, on_mapping<adjust_to_8_8>},
    {5.0, "updating_v", "5.0", StepArgument::mapping, on_mapping<adjust_to_9>},
    {5.5, "updating_v", "5.5", StepArgument::target, adjust_to_9_5},
    {5.8, "updating_v", "5.8", StepArgument::target, adjust_to_9_8},
    {6.0, "pl_convert_from", "5.x", StepArgument::target, adjust_to_10},
    {6.1, "updating_v", "5.x", StepArgument::target, adjust_to_10_1},
};

}  // namespace

std::span<const UpgradeStep> upgrade_steps() { return steps; }

void note_made_by_upgrade(const Term& element) {
    if (element.deref().is_atom()) made.push_back(element.deref().as_atom());
}
const std::vector<Atom>& made_by_upgrade() { return made; }

bool step_applies(const UpgradeStep& step, double program_version) {
    // The bound is strict: a 5.0 file skips the steps with threshold 5.0 and starts at 5.5.
    if (!(program_version < step.below)) return false;
    return !(step.skips_4_3 && program_version > 4.29 && program_version < 4.31);
}

bool run_upgrade_chain(double program_version, const Term& mapping, const Term& target) {
    made.clear();
    for (const UpgradeStep& step : steps) {
        if (!step_applies(step, program_version)) continue;
        hooks::reassure_user(Term::atom(step.message), Term::list({Term::atom(step.version)}));
        Term argument;
        switch (step.argument) {
        case StepArgument::none: break;
        case StepArgument::empty_list: argument = Term(atoms::nil); break;
        case StepArgument::mapping: argument = mapping; break;
        case StepArgument::target: argument = target; break;
        }
        // Ends the chain at once; what earlier steps changed is not undone here, so the caller has
        // to treat the load as failed.
        if (!step.step(argument, mapping)) return false;
    }
    return true;
}

}  // namespace eng
