/*
 * Splices a call to an outside procedure into the blocks of one level. external_code_step reads
 * the settings. Without an include file it only joins the block lists; with one it collects the
 * numbered input and output targets through list_params_from, has delay_params_out_made split each
 * output block in two, and puts the calling block between the halves. The order of execution is
 * carried by the wait lists of the make/5 blocks: original equation, def_set(O), procedure call,
 * then O itself. Nothing here binds a variable; new lists are returned, and an empty optional
 * reports failure.
 */
#include "compiler/external_code.h"

#include <string>

#include "terms/order.h"

namespace eng {
namespace {

const Atom make_atom("make");
const Atom def_set_atom("def_set");
const Atom ptr_atom("ptr");
const Atom sm_atom("sm");

bool is_make(const Term& t) { return t.deref().is_compound(make_atom, 5); }

// The character after the stem must be the end or an underscore, so with stem input1 the targets
// input1 and input1_rate match while input12 does not. Targets that are not atoms never match.
bool numbered(const Term& target, const std::string& stem) {
    const Term t = target.deref();
    if (!t.is_atom()) return false;
    const std::string_view name = t.as_atom().text();
    if (name.substr(0, stem.size()) != stem) return false;
    return name.size() == stem.size() || name[stem.size()] == '_';
}

// The value of the first Key = Value setting with this key that the test
// accepts.
std::optional<Term> setting(const std::vector<Term>& settings, Atom key, bool skip_none) {
    // Entries that are not Key = Value are passed over. With skip_none a value of none is passed
    // over too, so a later entry of the same key can still supply the value.
    for (const Term& s : settings) {
        const Term d = s.deref();
        if (!d.is_compound(Atom("="), 2) || !d.arg(0).deref().is_atom(key)) continue;
        if (skip_none && d.arg(1).deref().is_atom(Atom("none"))) continue;
        return d.arg(1).deref();
    }
    return std::nullopt;
}

// Items of `front` missing from `rest`, each once, then `rest`.
std::vector<Term> merged_in_front(const std::vector<Term>& front, const std::vector<Term>& rest) {
    std::vector<Term> out;
    // Membership is tested by identity rather than unification, so comparing two items cannot bind
    // variables in either.
    const auto holds = [](const std::vector<Term>& v, const Term& t) {
        for (const Term& x : v)
            if (identical(x, t)) return true;
        return false;
    };
    for (const Term& f : front)
        if (!holds(rest, f) && !holds(out, f)) out.push_back(f);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace

std::vector<Term> merge_child_includes(const std::vector<std::vector<Term>>& per_child) {
    std::vector<Term> merged;
    // For children with includes [a, b] and [b, c], the last gives [b, c]; then only a of the
    // first is missing and goes in front, giving [a, b, c].
    for (auto it = per_child.rbegin(); it != per_child.rend(); ++it) merged = merged_in_front(*it, merged);
    return merged;
}

std::optional<ExternalStep> external_code_step(const Term& settings, const ExternalLevel& level) {
    std::vector<Term> items;
    if (!list_to_vector(settings, items)) return std::nullopt;
    const std::optional<Term> include = setting(items, Atom("include"), true);
    ExternalStep step;
    // No file to include means no call: the blocks pass through unchanged, loop blocks first, and
    // a procedure setting is not even looked at.
    if (!include) {
        step.includes = level.includes;
        step.blocks = level.loop_blocks;
        step.blocks.insert(step.blocks.end(), level.level_blocks.begin(), level.level_blocks.end());
        return step;
    }
    const std::optional<Term> procedure = setting(items, Atom("procedure"), false);
    if (!procedure) return std::nullopt;
    step.includes = merged_in_front({*include}, level.includes);
    const std::vector<Term> inputs = list_params_from("input", 1, level.level_blocks);
    const std::vector<Term> outputs = list_params_from("output", 1, level.level_blocks);
    const Term done = Term::compound("ext_done_for", {level.name});
    // The marker ext_done_for(Name) is both the target of the calling block below and the wait of
    // each output's new block, so the two must be the same term.
    const auto delayed = delay_params_out_made(Term::list({done}), outputs, level.level_blocks);
    if (!delayed) return std::nullopt;
    // Both lists start with the inputs but part at the outputs: the call waits for def_set(O), the
    // equation's own value, yet is handed O or ptr(O). Waiting for O itself would be circular,
    // since O now waits for the call.
    std::vector<Term> waits = inputs, arguments = inputs;
    waits.insert(waits.end(), delayed->defaults.begin(), delayed->defaults.end());
    arguments.insert(arguments.end(), delayed->arguments.begin(), delayed->arguments.end());
    const Term call = Term::compound("call_ext_code", {*procedure, level.pointer, Term::list(arguments)});
    step.blocks = level.loop_blocks;
    step.blocks.push_back(
        Term::compound(make_atom, {done, Term::list(waits), level.new_path, level.phase, Term::list({call})}));
    step.blocks.insert(step.blocks.end(), delayed->blocks.begin(), delayed->blocks.end());
    return step;
}

std::vector<Term> list_params_from(std::string_view prefix, int64_t n, const std::vector<Term>& blocks) {
    std::vector<Term> names;
    // Numbers must run without a gap: with input1, input2 and input4 present the search ends at 3
    // and returns two names. No block for the first number gives an empty list.
    for (;; ++n) {
        const std::string stem = std::string(prefix) + std::to_string(n);
        const Term* found = nullptr;
        for (const Term& b : blocks) {
            if (is_make(b) && numbered(b.deref().arg(0), stem)) {
                found = &b;
                break;
            }
        }
        if (!found) return names;
        names.push_back(found->deref().arg(0).deref());
    }
}

std::optional<DelayedOutputs> delay_params_out_made(const Term& marker, const std::vector<Term>& outputs,
                                                    const std::vector<Term>& blocks) {
    DelayedOutputs out;
    // Working on a copy lets each output take its block out, so what remains at the end is exactly
    // the blocks to pass on unchanged, in their old order.
    std::vector<Term> pool = blocks;
    for (const Term& o : outputs) {
        auto it = pool.begin();
        while (it != pool.end() && !(is_make(*it) && identical(it->deref().arg(0), o))) ++it;
        if (it == pool.end()) return std::nullopt;
        const Term b = it->deref();
        pool.erase(it);
        const Term context = b.arg(2), phase = b.arg(3);
        out.blocks.push_back(Term::compound(make_atom, {o, marker, context, phase, Term(atoms::nil)}));
        // The original waits and actions move to def_set(O), while O keeps only the marker as its
        // wait and has no actions. Context and phase are the same for both halves.
        const Term made = Term::compound(def_set_atom, {o});
        out.blocks.push_back(Term::compound(make_atom, {made, b.arg(1), context, phase, b.arg(4)}));
        out.defaults.push_back(made);
        const Term c = context.deref();
        // Only the first entry of the block's context is examined: an sm/4 there means the output
        // lies directly in a submodel loop and is passed as ptr(O).
        const bool in_loop = c.is_cons() && c.arg(0).deref().is_compound(sm_atom, 4);
        out.arguments.push_back(in_loop ? Term::compound(ptr_atom, {o}) : o);
    }
    out.blocks.insert(out.blocks.end(), pool.begin(), pool.end());
    return out;
}

}  // namespace eng
