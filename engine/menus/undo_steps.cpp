#include "menus/undo_steps.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/window_drawing.h"
#include "frontend/window_commands.h"
#include "interaction/menu_hooks.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "support/owed_work.h"
#include "support/spare_room.h"

namespace eng {

namespace {

std::optional<Term> toplevel_shown_in(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return std::nullopt;
    const std::optional<Atom> m = vocabulary::atom_of(model);
    const std::optional<Atom> top = m ? toplevel_model(*m) : std::nullopt;
    if (!top) return std::nullopt;
    return Term(*top);
}

bool replaying_into(const Term& top) {
    const Term stream = Term::var(), pairs = Term::var();
    return running_session(top, stream, pairs, [] { return true; });
}

bool check_listed(const Term& windows) {
    std::vector<Term> listed;
    if (!list_to_vector(windows, listed)) return false;
    for (const Term& window : listed)
        if (!check_exist(window)) return false;
    return true;
}

// Whether the window, showing `model`, is to close: its model lies in no
// top-level model any more.  A window whose forgetting is owed is closed
// already.
bool to_close(const Term& window, const Term& model) {
    const std::optional<Atom> m = vocabulary::atom_of(model);
    if (m && toplevel_model(*m)) return false;
    const Term& w = window.deref();
    return !(w.is_atom() && work_owed(OwedWork::window_to_forget, w.as_atom()));
}

// The windows to close, as a snapshot: closing one changes the window
// records.
std::vector<Term> windows_of_gone_models() {
    std::vector<Term> gone;
    const Term window = Term::var(), model = Term::var();
    shows_model(window, model, [&] {
        if (to_close(window, model)) gone.push_back(window.deref());
        return false;
    });
    return gone;
}

void close_each_window_of_a_gone_model() {
    for (const Term& window : windows_of_gone_models()) delete_window(window);
}

// The front end lists the windows it wants checked, and may leave out one
// that shows a submodel the step took away.  Such a window is closed all
// the same, at once: it has no model left for a later Undo, Redo or press
// to work in.  Where that runs short even on the room kept aside, the
// closing is owed, finished as soon as a goal ends with room, and until
// then no goal acts on the models.
void close_windows_of_gone_models() noexcept {
    owe_work(OwedWork::gone_models_windows, Atom());
    if (run_on_spare_room([] { close_each_window_of_a_gone_model(); }))
        settle_work(OwedWork::gone_models_windows, Atom());
}

enum class Direction { back, forward };

bool step_and_check(const Term& window, const Term& windows, Direction direction) {
    const std::optional<Term> top = toplevel_shown_in(window);
    if (!top) return false;
    const std::optional<RingMarkers> ring = ring_markers(*top);
    bool refused = false;
    if (direction == Direction::back) {
        refused = ring && ring->current == ring->first;
        if (!go_back(*top)) return false;
    } else {
        refused = ring && ring->current == ring->last && !replaying_into(*top);
        if (!go_forward(*top)) return false;
    }
    // The step stands: the windows follow it whatever memory is left.
    bool checked = !refused;
    run_on_spare_room([&] { checked = !refused && check_listed(windows); });
    close_windows_of_gone_models();
    return checked;
}

}  // namespace

bool undo_edit(const Term& window, const Term& windows) {
    return step_and_check(window, windows, Direction::back);
}

bool redo_edit(const Term& window, const Term& windows) {
    return step_and_check(window, windows, Direction::forward);
}

// A window closes only when its model is gone (a submodel the step took
// away), never because its model has no drawing area.
bool check_exist(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return false;
    const Term extent = Term::var();
    if (get_shape(model, Term::atom("internal_extent"), extent)) {
        tk_grow_canvas(window, extent);
        return true;
    }
    if (to_close(window, model)) delete_window(window);
    return true;
}

void provide_undo_steps() {
    hooks::undo_edit.fill(undo_edit);
    hooks::redo_edit.fill(redo_edit);
    finish_owed_work_by(OwedWork::gone_models_windows, [](Atom, Atom) { close_each_window_of_a_gone_model(); });
}

}  // namespace eng
