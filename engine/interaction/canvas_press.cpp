/*
 * Routes a canvas press by the session phase and by what lies under the point. While a link waits
 * for its target, the press goes to the drag; in `peruse`, click_in and click_on_sub call each
 * other, one submodel deeper each time, until no submodel is entered, and that innermost level
 * tries its alternatives in a fixed order. Each level has its own translation and depth. The
 * translation, depth, node and coordinates saved in the session are how the steps after the press
 * learn where it was taken, so the order of the save_params calls matters.
 */
#include "interaction/canvas_press.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_styles.h"
#include "diagram/hit_tests.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "frontend/messages.h"
#include "interaction/caption_commit.h"
#include "interaction/edit_menu.h"
#include "interaction/grid_snapping.h"
#include "interaction/menu_hooks.h"
#include "interaction/object_press.h"
#include "interaction/placement.h"
#include "interaction/new_links.h"
#include "interaction/pending_links.h"
#include "interaction/pointer_drag.h"
#include "interaction/window_areas.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/unify.h"

namespace eng {

namespace {

// Stands for the level where window points need no conversion: click passes x and y unchanged
// beside it, and click_on_sub builds each submodel's frame on top of it.
Term own_frame() { return Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)}); }

bool is_code(const Term& code, int64_t n) { return code.deref().is_int() && code.deref().as_int() == n; }

bool in_phase(const char* phase) { return get_phase(Term::atom(phase)); }

// Empty both for a term that gives no atom and for an atom without a top-level model, so callers
// must test for empty before they compare two results.
std::optional<Atom> toplevel_of(const Term& element) {
    const std::optional<Atom> a = vocabulary::atom_of(element);
    return a ? toplevel_model(*a) : std::nullopt;
}

// The point snapped to the grid, as (SX, SY).
std::optional<std::vector<Term>> snapped_point(const Term& point) {
    const std::optional<Term> snapped = snap_to_grid(point);
    if (!snapped) return std::nullopt;
    std::vector<Term> xy = lookups::list_items(*snapped);
    // Callers index elements 0 and 1 without a test of their own and rely on this check.
    if (xy.size() != 2) return std::nullopt;
    return xy;
}

// Places the class waiting to be added, in model. False sends click_in on to its next alternative,
// while true ends the press, even if nothing was inserted yet.
bool add_pending(const Term& window, const Term& point, const Term& translation, const Term& depth,
                 const Term& model) {
    // Comes before the doing_add test, so a caption being typed is committed by a press that
    // reaches this point even when no class is pending. A refused caption stops the add.
    if (!finish_old_edit(Term::atom("none"))) return false;
    const Term cls = Term::var();
    if (!doing_add(cls)) return false;
    // Called only to clear the highlights; its result is false in every case and is ignored.
    new_selection(model);
    save_params(translation, depth, model);
    const std::optional<std::vector<Term>> s = snapped_point(point);
    if (!s) return false;
    set_start_coords((*s)[0], (*s)[1]);
    set_current_coords((*s)[0], (*s)[1]);
    const Term own = Term::var(), path = Term::var();
    // The path from the window's own model to the pressed one is needed next, because a model on
    // it that hides its contents blocks the add.
    if (!shows_model(window, own) || !contains(own, model, path)) return false;
    if (!check_drawing_at_depth(window, path, cls, depth)) return false;
    if (is_class_of_sort(cls, Term::atom("box"))) {
        // A class of sort rounded_rect is not inserted by the press: its model is kept as the
        // start object and the phase waits in `action_choice`. Other boxes are inserted at the
        // snapped point at once.
        if (is_class_of_sort(cls, Term::atom("rounded_rect"))) {
            set_line_start_obj(model);
            advance_phase_to(Term::atom("action_choice"));
            return true;
        }
        return insert(window, model, Term::list({(*s)[0], (*s)[1]}), cls);
    }
    const Term start = Term::var();
    make_terminator(cls, model, start);
    // make_terminator may leave start unbound; then no link is begun, yet the press still counts
    // as taken.
    if (!start.deref().is_var()) do_linear(cls, start);
    return true;
}

// In mode `select`, a plain press inside a selected submodel (not the
// window's own model) is a press on the submodel itself, at the original
// click in the frame of the level that contains it.
std::optional<bool> press_on_selected(const Term& window, const Term& model, const Term& code) {
    // An empty result means the case does not apply and click_in goes on to the rubber band; false
    // means it applied but failed, which ends the press.
    if (!get_mode(Term::atom("select")) || !is_code(code, 0) || !get_highlit_obj(Term::integer(0), model) ||
        shows_model(window, model))
        return std::nullopt;
    const Term ox = Term::var(), oy = Term::var(), translation = Term::var(), point = Term::var();
    // The translation read here is the one click_on_sub saved for the containing level. This works
    // because this level has not saved its own: add_pending does so only after doing_add succeeds,
    // and rubber_band runs later.
    if (!get_original_click(ox, oy) || !get_translation(translation) ||
        !translate(Term::list({ox, oy}), translation, point))
        return false;
    const std::optional<std::vector<Term>> s = snapped_point(point);
    if (!s) return false;
    set_current_coords((*s)[0], (*s)[1]);
    return click_on(Term::list({(*s)[0], (*s)[1]}), model, Term::integer(0));
}

bool rubber_band(const Term& point, const Term& translation, const Term& depth, const Term& model,
                 const Term& code) {
    if (!get_mode(Term::atom("select"))) return false;
    save_params(translation, depth, model);
    const std::optional<std::vector<Term>> s = snapped_point(point);
    if (!s) return false;
    set_start_coords((*s)[0], (*s)[1]);
    // Only a plain press drops the old selection; with another code the band starts beside the
    // existing highlights.
    if (is_code(code, 0)) new_selection(model);
    // The band starts with both corners on the snapped point: a press snapped to (40, 60) gives
    // [40, 60, 40, 60].
    add_incomplete(Term::list({(*s)[0], (*s)[1], (*s)[0], (*s)[1]}));
    advance_phase_to(Term::atom("rubberband"));
    return true;
}

}  // namespace

bool click(const Term& x, const Term& y, const Term& code) {
    check_snap();
    const Term window = Term::var(), model = Term::var();
    if (!find_current(window) || !shows_model(window, model)) return false;
    // The test has effects: for another top-level model it gives up the waiting link and returns
    // the phase to `peruse`, so the same press can pass the phase test below and be handled as an
    // ordinary one.
    if (in_phase("targetting") && check_same_desktop(model)) {
        advance_phase_to(Term::atom("dragging"));
        const Term mode = Term::var();
        if (get_mode(mode)) hooks::set_cursor_for(mode);
        // In multi-level mode the drag works from the window's own model at depth 0 instead of the
        // level an earlier press saved.
        if (multi_level_mode()) save_params(own_frame(), Term::integer(0), model);
        if (drag(x, y)) return true;
        // A second press that cannot finish the link gives it up.
        abandon_pending_link();
        return false;
    }
    if (!in_phase("peruse")) return false;
    // Kept in window coordinates, because click_on_sub translates this point afresh at each depth
    // rather than converting the point of the level above.
    set_original_click(x, y);
    return click_in(window, Term::list({x, y}), own_frame(), Term::integer(0), model, code);
}

bool click_in(const Term& window, const Term& point, const Term& translation, const Term& depth,
              const Term& model, const Term& code) {
    const Term sub = Term::var();
    // Once a submodel is found its result is final: if the press fails inside it, this level's
    // alternatives are not tried.
    if (targets(window, model, point, depth, sub))
        return click_on_sub(window, point, translation, model, depth, sub, code);
    if (is_code(code, 2)) {
        // A point that cannot be snapped is passed on as it is. The context press returns before
        // add_pending, so it neither commits a caption nor places a class.
        const std::optional<Term> snapped = snap_to_grid(point);
        adjust_edit_menu(window, model, snapped ? *snapped : point);
        return true;
    }
    {
        // Bindings left by a failed add are undone when the scope closes without keep(), before
        // the next alternatives run.
        TrailScope undo;
        if (add_pending(window, point, translation, depth, model)) {
            undo.keep();
            return true;
        }
    }
    if (const std::optional<bool> taken = press_on_selected(window, model, code)) return *taken;
    return rubber_band(point, translation, depth, model, code);
}

bool click_on_sub(const Term& window, const Term&, const Term& translation, const Term& model, const Term& depth,
                  const Term& sub, const Term& code) {
    // Must precede the descent: press_on_selected in the inner level reads this translation back
    // as the frame of the level that contains sub.
    save_params(translation, depth, model);
    if (!find_type(sub, Term::atom("submodel"))) return false;
    const Term inner = Term::var(), ox = Term::var(), oy = Term::var(), point = Term::var();
    if (!add_to_translation(translation, sub, inner)) return false;
    if (!depth.deref().is_int()) return false;
    if (!get_original_click(ox, oy) || !translate(Term::list({ox, oy}), inner, point)) return false;
    // The window's own model is at depth 0, so a submodel inside one of its submodels is entered
    // with depth 2.
    return click_in(window, point, inner, Term::integer(depth.deref().as_int() + 1), sub, code);
}

void save_params(const Term& translation, const Term& depth, const Term& node) {
    set_translation(translation);
    set_current_depth(depth);
    set_current_node(node);
}

bool check_same_desktop(const Term& model) {
    const Term start = Term::var();
    if (!get_line_start_obj(start)) return false;
    const std::optional<Atom> top = toplevel_of(start);
    // The first test keeps two empty results from comparing equal and passing as one shared model.
    if (top && top == toplevel_of(model)) return true;
    // A press in another top-level model gives the link up, with the
    // start cloud its press made: nothing of it may join that model's move.
    abandon_pending_link();
    forget_highlit_obj(Term::var(), start);
    return false;
}

bool new_selection(const Term& node) {
    const std::optional<Atom> top = toplevel_of(node);
    if (!top) return false;
    std::vector<Term> lit;
    const Term object = Term::var();
    // The highlighted objects are copied out before any is forgotten, so the facts do not change
    // while they are being listed. Returning false asks for the next answer.
    get_highlit_obj(Term::var(), object, [&] {
        lit.push_back(copy_term(object));
        return false;
    });
    for (const Term& o : lit)
        if (contains(Term(*top), o)) forget_highlit_obj(Term::var(), o);
    return false;
}

bool check_drawing_at_depth(const Term& window, const Term& path, const Term& cls, const Term& depth) {
    bool hidden = false;
    for (const Term& level : lookups::list_items(path))
        hidden = hidden || get_shape(level, Term::atom("hide_contents"), Term::integer(1));
    const Term style = Term::var();
    // The style is looked up only when no level hides its contents; a class without a style also
    // ends in the warning.
    if (!hidden && use_style_for(cls, style) && draws_at(window, style, depth)) return true;
    return query(Term::compound("blind_add", {cls, depth}), "warning", "top", Term::list({Term::atom("ok")}),
                 Term::atom("not"));
}

}  // namespace eng
