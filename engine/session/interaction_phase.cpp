#include "session/interaction_phase.h"

#include <vector>
#include <string_view>

#include "frontend/command_door.h"
#include "session/session_facts.h"
#include "terms/atom.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom phase_is("phase_is"), peruse("peruse");

// A phase of the table: an atom, or moving_border/1 with any edge.
struct TablePhase {
    std::string_view name;
    bool with_edge = false;

    bool matches(const Term& phase) const {
        const Term& p = phase.deref();
        if (with_edge) return p.is_compound(Atom::from_internal(name), 1);
        return p.is_atom(Atom::from_internal(name));
    }
};

struct Row {
    TablePhase from;
    std::vector<TablePhase> next;
};

constexpr TablePhase border{"moving_border", true};

// Each phase that can be left, with the phases that may follow it; the
// first row whose phase matches the current one decides.
const Row transitions[] = {
    {{"peruse"},
     {{"rubberband"}, {"moving"}, border, {"action_choice"}, {"moving_start"}, {"moving_finish"}, {"moving_spline"},
      {"moving_bowtie"}, {"moving_kink"}, {"equiv_hunt"}, {"barge"}}},
    {{"action_choice"}, {{"dragging"}, {"targetting"}}},
    {{"targetting"}, {{"dragging"}, {"peruse"}}},
    {{"set_line_direction"}, {{"extend_line"}}},
    {{"equiv_hunt"}, {{"find_equivalent"}}},
    {{"moving"}, {border, {"moving_text"}}},
    {{"moving_kink"}, {{"moving_text"}}},
    {{"moving_spline"}, {{"moving_text"}}},
    {{"moving_bowtie"}, {{"moving_text"}}},
    {border, {{"moving_text"}}},
    {{"rubberband"}, {{"moving_text"}}},
    {{"find_equivalent"}, {{"barge"}}},
};

const Row* row_for(const Term& phase) {
    for (const Row& row : transitions)
        if (row.from.matches(phase)) return &row;
    return nullptr;
}

// A phase in the printed line: its name as one escaped piece of the
// quoted text; a phase with an argument as the empty word.
Term phase_word(const Term& phase) {
    const Term& p = phase.deref();
    if (p.is_atom()) return chars_word(escape_nasties(p.as_atom().text()));
    if (p.is_number()) return p;
    return Term(atoms::nil);
}

void report_refused(const Term& current, const Term& next) {
    safe_tcl_eval(Term::list(
        {Term::atom("puts"),
         Term::compound("dq", {Term::list({chars_word("Attempted illegal phase change from"), phase_word(current),
                                           Term::atom("to"), phase_word(next)})})}));
}

}  // namespace

void initialize_phase() { set_single_fact(phase_is, {Term(peruse)}); }

bool get_phase(const Term& phase) { return get_single_fact(phase_is, {phase}); }

bool advance_phase_to(const Term& next) {
    if (next.deref().is_var()) throw_instantiation_error();
    const Term current = Term::var();
    if (!get_phase(current)) return false;
    const Row* row = row_for(current);
    if (!row) return false;
    for (const TablePhase& allowed : row->next) {
        if (allowed.matches(next)) {
            set_single_fact(phase_is, {next});
            return true;
        }
    }
    report_refused(current, next);
    return true;
}

}  // namespace eng
