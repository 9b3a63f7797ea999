#include "interaction/release.h"

#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/session_access.h"
#include "diagram/unfinished_links.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "editing/model_lookups.h"
#include "frontend/canvas_editing.h"
#include "frontend/frontend_wrappers.h"
#include "interaction/drawn_parts.h"
#include "interaction/gesture_changes.h"
#include "interaction/gesture_completion.h"
#include "interaction/pointer_drag.h"
#include "interaction/selection_abilities.h"
#include "interaction/selection_colours.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/vocabulary_terms.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/move_end.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom up_a("up"), root_a("root"), currently_moving_set_a("currently_moving_set"), ghostly_move_a("ghostly_move");

Term identity() { return Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)}); }

void forget_press_facts() {
    facts().retractall(Term::compound("clicked_obj_is", {Term::var()}));
    facts().retractall(Term::compound("menu_submodel_will_be", {Term::var(), Term::var(), Term::var()}));
    facts().retractall(Term::compound("currently_moving_set", {Term::var()}));
}

std::optional<Term> shown_in_current() {
    const Term window = Term::var(), model = Term::var();
    if (!find_current(window) || !shows_model(window, model)) return std::nullopt;
    return model.deref();
}

std::optional<double> number(const Term& t) {
    const Term& d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

double extent_sum(const Term& band) {
    const std::vector<Term> b = lookups::list_items(band);
    return (*number(b[2]) - *number(b[0])) + (*number(b[3]) - *number(b[1]));
}

// The direct parts of Node drawn in the diagram whose form the band
// overlaps, in the store's order.
std::vector<Atom> bagged_parts(Atom node, const Term& band) {
    std::vector<Atom> out;
    overlapping_parts(node, band, [&](Atom part, const Term&) {
        out.push_back(part);
        return false;
    });
    return out;
}

std::optional<Term> in_frame_of(const Term& band, Atom sub, bool inward) {
    const Term inner = Term::var(), result = Term::var();
    TrailScope undo;
    if (!add_to_translation(identity(), Term(sub), inner)) return std::nullopt;
    if (!(inward ? translate(band, inner, result) : untranslate(band, inner, result))) return std::nullopt;
    return copy_term(result);
}

// The release table, rows 1 and 2 here and the rest in unclick_obj.
bool release() {
    const std::optional<QuickDrag> quick = take_quick_drag();
    forget_press_facts();
    untag_all();
    if (const std::optional<Term> model = shown_in_current()) {
        if (get_mode(Term::atom("select")) && get_phase(Term::atom("rubberband"))) return complete_rubber_band(*model);
        if (get_phase(Term::atom("action_choice"))) return complete_start_choice(*model);
    }
    return unclick_obj(quick);
}

// The top-level model of the current window, in which the gesture's press
// was taken.
std::optional<Term> gesture_top() {
    const std::optional<Term> model = shown_in_current();
    const std::optional<Atom> m = model ? vocabulary::atom_of(*model) : std::nullopt;
    const std::optional<Atom> top = m ? toplevel_model(*m) : std::nullopt;
    if (!top) return std::nullopt;
    return Term(*top);
}

// Whether Window shows Top or a submodel inside it; any window that shows
// a model when Top is not known.
bool shows_within(const Term& window, const std::optional<Term>& top) {
    if (!top) return true;
    const Term model = Term::var();
    TrailScope undo;
    if (!shows_model(window, model) || !model.deref().is_atom()) return false;
    const std::optional<Atom> shown_top = toplevel_model(model.deref().as_atom());
    return shown_top && top->is_atom(*shown_top);
}

// The windows that show Top or a model inside it (every window that shows
// a model when Top is not known) drawn again from the model, on the room
// kept aside, the redraw begun again where it runs short.
void draw_windows_again(const std::optional<Term>& top) noexcept {
    redraw_windows([&] {
        std::vector<Term> windows;
        for (const Term& window : windows_showing_models())
            if (shows_within(window, top)) windows.push_back(window);
        return windows;
    });
}

// What a press and its drags leave for their release: the press's facts,
// the quick-drag mark, the /moving/ tags, the outline, the phase.
void forget_gesture_marks() {
    forget_press_facts();
    facts().clear(Atom("ghostly_move"), 2);
    facts().retractall(Term::atom("moved_something"));
    clear_incomplete();
    initialize_phase();
    untag_all();
}

// A gesture that ends however memory stands: the facts by which a redraw
// would draw a drag under way go first, which asks for no memory, and then
// the rest of its marks, as far as the room kept aside allows.
void end_gesture_marks() noexcept {
    facts().clear(currently_moving_set_a, 1);
    facts().clear(ghostly_move_a, 2);
    run_on_spare_room(forget_gesture_marks);
}

// A release that fails or raises ends no move, so the changes of its
// gesture would be left outside every undo step, to be taken into the next
// move's: they are taken back, and the windows that show its model (those of
// every model when the gesture's is not known) are drawn again from the
// model as it now stands, whatever memory is left: both on the room kept
// aside, the redraw begun again where it runs short.  A release that
// raised ends its gesture all the same, the person's button being up (it
// may have stopped between its phases), and is drawn again even where
// nothing was taken back, since what it drew as it went (an outline
// dragged) may still be shown.  What was pending before the press stays.
void withdraw_gesture(GestureRelease& gesture, const std::optional<Term>& top, bool raised) {
    bool taken_back = false;
    try {
        const SpareRoomInUse room;
        taken_back = gesture.take_back();
    } catch (...) {
        // What could not be taken back stays whole in the model, and is drawn.
        if (raised) end_gesture_marks();
        draw_windows_again(top);
        throw;
    }
    if (raised) end_gesture_marks();
    if (taken_back || raised) draw_windows_again(top);
}

}  // namespace

std::optional<Term> ordered_outline(const Term& outline) {
    const std::vector<Term> c = lookups::list_items(outline);
    if (c.size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> n = number(c[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    const Term& x1 = v[0] <= v[2] ? c[0] : c[2];
    const Term& x2 = v[0] <= v[2] ? c[2] : c[0];
    const Term& y1 = v[1] <= v[3] ? c[1] : c[3];
    const Term& y2 = v[1] <= v[3] ? c[3] : c[1];
    return Term::list({x1, y1, x2, y2});
}

bool update_runnable(const Term& model) {
    finish_move(model, Term::integer(1));
    return true;
}

void select_bagged(const Term& band, const Term& node, const Term& from) {
    const std::optional<Atom> n = vocabulary::atom_of(node);
    if (!n || lookups::list_items(band).size() != 4) return;
    const Term& came_from = from.deref();
    for (Atom part : bagged_parts(*n, band)) {
        if (!came_from.is_atom(part) && find_type(Term(part), Term::atom("submodel")))
            if (const std::optional<Term> inner = in_frame_of(band, part, true))
                select_bagged(*inner, Term(part), Term(up_a));
        if (!get_highlit_obj(Term::integer(0), Term(part))) do_colours(Term(part), Term::atom("seln"));
    }
    if (came_from.is_atom(up_a)) return;
    const std::optional<Atom> holder = graph::container(*n);
    if (!holder || *holder == root_a) return;
    const Term extent = Term::var();
    TrailScope undo;
    if (!get_shape(node, Term::atom("internal_extent"), extent) || fits_inside(band, extent)) return;
    if (const std::optional<Term> outer = in_frame_of(band, *n, false)) select_bagged(*outer, Term(*holder), node);
}

bool complete_rubber_band(const Term& model) {
    const Term outline = Term::var();
    std::optional<Term> band;
    {
        TrailScope undo;
        if (!get_incomplete(outline)) return false;
        band = ordered_outline(outline);
    }
    clear_incomplete();
    const Term node = Term::var();
    if (band && extent_sum(*band) > 2 && get_current_node(node)) select_bagged(*band, node, Term::atom("none"));
    set_selection_abilities(model);
    remove_old_rubberband();
    initialize_phase();
    return true;
}

bool complete_start_choice(const Term& model) {
    tk_cursor_is(Term::atom("crosshair"));
    hooks::update_ability(model, Term::atom("save"), Term::atom("file"), Term::atom("Save"), Term::integer(0));
    hooks::update_ability(model, Term::atom("undo"), Term::atom("edit"), Term::atom("Undo"), Term::integer(1));
    hooks::update_ability(model, Term::atom("redo"), Term::atom("edit"), Term::atom("Redo"), Term::integer(0));
    advance_phase_to(Term::atom("targetting"));
    return true;
}

void withdraw_lost_release() noexcept {
    if (!gesture_open()) return;
    std::optional<Term> top;
    try {
        const SpareRoomInUse room;
        GestureRelease gesture(std::nullopt);
        top = gesture.top();
        gesture.take_back();
    } catch (...) {
        // What could not be taken back stays whole in the model, and is
        // drawn with the rest.
    }
    end_gesture_marks();
    draw_windows_again(top);
}

bool unclick() {
    const std::optional<Term> top = gesture_top();
    GestureRelease gesture(top);
    try {
        if (release()) {
            gesture.keep();
            return true;
        }
    } catch (...) {
        withdraw_gesture(gesture, top, true);
        throw;
    }
    withdraw_gesture(gesture, top, false);
    return false;
}

}  // namespace eng
