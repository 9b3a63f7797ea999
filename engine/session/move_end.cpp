#include "session/move_end.h"

#include <vector>

#include "compiler/build_services.h"
#include "diagram/window_titles.h"
#include "editing/parameters.h"
#include "frontend/model_run_commands.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/autosave_records.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/undo_ring.h"
#include "terms/order.h"

namespace eng {
namespace {

// The levels of a move from the element outward, up to and including its
// top-level model; empty when the walk meets none.
std::vector<Atom> levels_of(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return {};
    std::vector<Atom> levels;
    for (Atom level : enclosing(m.as_atom())) {
        if (level == vocabulary::names::root) break;
        levels.push_back(level);
        if (is_toplevel(Term(level))) return levels;
    }
    return {};
}

Term ability(bool enabled) { return Term::integer(enabled ? 1 : 0); }

const Atom node_refinement_a("node_refinement"), arc_info_a("arc_info"), graphical_info_a("graphical_info"),
    complete_a("complete"), caption_offset_a("caption_offset");

// A cache the drawing keeps in the model: a completeness mark, stored or
// cleared, or the caption offset [0, 0] that a first drawing stores.
bool drawing_cache(bool added, const Term& fact) {
    const Term& f = fact.deref();
    if ((f.is_compound(node_refinement_a, 3) || f.is_compound(arc_info_a, 3)) && f.arg(1).deref().is_atom(complete_a))
        return true;
    if (!added || !f.is_compound(graphical_info_a, 3) || !f.arg(1).deref().is_atom(caption_offset_a)) return false;
    const Term zero = Term::integer(0);
    return identical(f.arg(2), Term::list({zero, zero}));
}

}  // namespace

bool move_to_record() {
    return some_pending_entry([](bool added, const Term& fact) { return !drawing_cache(added, fact); });
}

std::size_t changes_to_record() {
    std::size_t n = 0;
    some_pending_entry([&](bool added, const Term& fact) {
        if (!drawing_cache(added, fact)) ++n;
        return false;
    });
    return n;
}

void finish_move(const Term& model, const Term& flag) {
    if (!move_to_record()) return;
    const bool content = flag.deref().is_int() && flag.deref().as_int() == 1;
    const std::vector<Atom> levels = levels_of(model);
    if (levels.empty()) return;
    for (Atom level : levels) {
        set_save_status(Term(level), Term::atom("risky"));
        if (content) add_parameter(Term(level), Term::integer(1), Term::atom("c_new"), Term::integer(0));
    }
    const Term top(levels.back());
    if (content) tk_alter_model(top);
    ensure_ring(top);
    const Term slot = Term::var();
    get_ring_point(top, slot);
    record_changes(top, slot);
    update_autosave(top, slot, Term::atom("yes"));
    set_edit_abilities(top);
}

void set_edit_abilities(const Term& top) {
    hooks::update_ability(top, Term::atom("save"), Term::atom("file"), Term::atom("Save"), ability(true));
    const RingMarkers m = ring_markers(top).value_or(RingMarkers{1, 1, 1});
    const bool replaying = running_session(top, Term::var(), Term::var(), [] { return true; });
    hooks::update_ability(top, Term::atom("undo"), Term::atom("edit"), Term::atom("Undo"),
                          ability(m.first != m.current));
    hooks::update_ability(top, Term::atom("redo"), Term::atom("edit"), Term::atom("Redo"),
                          ability(m.last != m.current || replaying));
}

void provide_move_end() {
    hooks::finish_move.fill([](const Term& model, const Term& flag) { finish_move(model, flag); });
}

}  // namespace eng
