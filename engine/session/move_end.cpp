#include "session/move_end.h"

#include <new>
#include <optional>
#include <vector>

#include "compiler/build_services.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "editing/parameters.h"
#include "frontend/model_run_commands.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/abandoned_moves.h"
#include "session/autosave_records.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "support/standing_steps.h"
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

std::optional<Atom> model_atom(const Term& top) {
    const Term& t = top.deref();
    if (!t.is_atom()) return std::nullopt;
    return t.as_atom();
}

}  // namespace

bool move_to_record() { return entries_to_record() > 0; }

bool move_to_record(const Term& top) { return changes_to_record(top) > 0; }

std::size_t changes_to_record() { return entries_to_record(); }

std::size_t changes_to_record(const Term& top) {
    const std::optional<Atom> t = model_atom(top);
    return t ? entries_to_record(*t) : 0;
}

void finish_move(const Term& model, const Term& flag) {
    const std::vector<Atom> levels = levels_of(model);
    if (levels.empty() || !move_to_record(Term(levels.back()))) return;
    const bool content = flag.deref().is_int() && flag.deref().as_int() == 1;
    for (Atom level : levels) {
        set_save_status(Term(level), Term::atom("risky"));
        if (content) add_parameter(Term(level), Term::integer(1), Term::atom("c_new"), Term::integer(0));
    }
    const Term top(levels.back());
    if (content) tk_alter_model(top);
    ensure_ring(top);
    // The step and its record are made before the ring steps on: a move
    // end that runs out of memory leaves the ring, the change log and the
    // log as they were, the move pending.  Storing the step asks for no
    // memory once the change log is drained, and the record reaches the
    // log or, should that run short, waits held for the next.
    release_entry_index();
    SlotEntries step = pending_step(top);
    ReadyRecord record = step_record(top, step.entries(), true);
    const Term slot = Term::integer(ring_markers(top)->current);
    store_step(top, slot, std::move(step));
    step_stood();
    get_ring_point(top, slot);
    record.write();
    // The step stands: the menu entries follow it on the room kept aside,
    // so that no error is answered for a move that was made.
    run_on_spare_room([&] { set_edit_abilities(top); });
}

void finish_own_move(OwnChanges& changes, const Term& model, const Term& flag) {
    try {
        finish_move(model, flag);
    } catch (...) {
        try {
            changes.take_back();
        } catch (const std::bad_alloc&) {
            // What could not be taken back is owed.
        }
        // The move end's error is the one reported: each window is drawn
        // again as far as it can be.
        try {
            const std::vector<Atom> levels = levels_of(model);
            if (!levels.empty()) redraw_windows_within(levels.back());
        } catch (...) {
            owe_every_redraw();
        }
        throw;
    }
    changes.keep();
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
