#include "interaction/pointer_drag.h"

#include <cmath>
#include <optional>
#include <vector>

#include "diagram/coordinates.h"
#include "diagram/drawn_moves.h"
#include "diagram/highlights.h"
#include "diagram/pointer_drags.h"
#include "diagram/unfinished_links.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "editing/model_lookups.h"
#include "frontend/canvas_editing.h"
#include "interaction/boundary_resize.h"
#include "interaction/canvas_press.h"
#include "interaction/collected_answers.h"
#include "interaction/drag_frames.h"
#include "interaction/ghosts.h"
#include "interaction/grid_snapping.h"
#include "interaction/link_shape_drags.h"
#include "interaction/moving_selection.h"
#include "interaction/new_links.h"
#include "interaction/pending_links.h"
#include "interaction/window_areas.h"
#include "model/class_catalogue.h"
#include "model/gone_elements.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom moved_something_a("moved_something");

bool in_phase(const char* phase) { return get_phase(Term::atom(phase)); }

bool is_number(const Term& t) {
    const Term& v = t.deref();
    return v.is_int() || (v.is_float() && std::isfinite(v.as_float()));
}

// A point far beyond any drawing would not round to an integer: the motion
// that reaches one is refused.
bool within_reach(const Term& t) {
    const Term& v = t.deref();
    constexpr double reach = 1e15;
    return v.is_int() ? v.as_int() > -reach && v.as_int() < reach
                      : v.is_float() && v.as_float() > -reach && v.as_float() < reach;
}

// The drag object, or `none` for an element that is gone: a front-end goal
// sent while the button was held may have deleted it, and a motion acts
// on no element rather than on that one.
Term present_or_none(const Term& object) {
    return names_gone_element(object) ? Term::atom("none") : object.deref();
}

// A coordinate rounded to the nearest integer, halves to the even one.
Term rounded(const Term& t) {
    const Term& v = t.deref();
    if (!v.is_float()) return v;
    return Term::integer(static_cast<int64_t>(std::nearbyint(v.as_float())));
}

// The phases that reshape a link or move a caption take the point only
// rounded; every other phase puts it on the grid.
std::optional<std::vector<Term>> snapped_by_phase(const Term& x, const Term& y) {
    if (!within_reach(x) || !within_reach(y)) return std::nullopt;
    for (const char* phase : {"moving_spline", "moving_text", "moving_bowtie", "moving_kink"})
        if (in_phase(phase)) return std::vector<Term>{rounded(x), rounded(y)};
    const std::optional<Term> snapped = snap_to_grid(Term::list({x, y}));
    if (!snapped) return std::nullopt;
    std::vector<Term> p = lookups::list_items(*snapped);
    if (p.size() != 2) return std::nullopt;
    return p;
}

// In the multi-level mode, the object under the pointer as the front end
// names it fixes the frame of the gesture: a submodel's inside, else the
// object's container.  Gives the model point in that frame; empty when the
// window does not show the object's container.
std::optional<Term> frame_of_object(const Term& window, const Term& object, const Term& x, const Term& y) {
    const Term depth = Term::var(), outer = Term::var();
    TrailScope undo;
    if (!find_relevant_windows(object, window, depth, outer)) return std::nullopt;
    Term translation = outer, node = object;
    const Term cls = Term::var();
    if (find_type(object, cls) && cls.deref().is_atom(Atom("submodel"))) {
        translation = Term::var();
        if (!add_to_translation(outer, object, translation)) return std::nullopt;
    } else {
        const std::optional<Term> container = lookups::drawn_in(object);
        if (!container) return std::nullopt;
        node = *container;
    }
    const Term point = Term::var();
    if (!translate(Term::list({x, y}), translation, point)) return std::nullopt;
    save_params(copy_term(translation), copy_term(depth), copy_term(node));
    return copy_term(point);
}

// The model point and the drag object of one motion, before snapping.
std::optional<std::pair<Term, Term>> resolve(const Term& window, const Term& x, const Term& y) {
    if (multi_level_mode()) {
        remove_old_incomplete();
        remove_old_rubberband();
        if (const std::optional<Term> object = get_component_from_gui(window, x, y)) {
            const std::optional<Term> point = frame_of_object(window, *object, x, y);
            if (!point) return std::nullopt;
            return std::make_pair(*point, *object);
        }
    }
    const Term point = Term::var(), context = Term::var();
    TrailScope undo;
    if (!update_context(window, Term::list({x, y}), point, context)) return std::nullopt;
    return std::make_pair(copy_term(point), copy_term(context));
}

// The outline of the box from the start point to the model point, in place
// of the one drawn before.
bool stretch_outline(const Term& x, const Term& y, const char* corners) {
    const Term sx = Term::var(), sy = Term::var();
    TrailScope undo;
    if (!get_start_coords(sx, sy)) return false;
    clear_incomplete();
    add_incomplete(copy_term(Term::list({sx, sy, x, y})));
    remove_old_rubberband();
    return draw_rubberband(Term::atom(corners));
}

bool rubber_band(const Term& x, const Term& y) {
    if (!get_mode(Term::atom("select")) || !in_phase("rubberband")) return false;
    if (facts().first(Term::compound("instant_link", {Term::var()}))) return false;
    return stretch_outline(x, y, "square");
}

bool adding(const Term& x, const Term& y, const Term& object) {
    const Term cls = Term::var();
    TrailScope undo;
    if (!doing_add(cls)) return false;
    if (is_class_of_sort(cls, Term::atom("line"))) return sort_for_finish(object, cls, x, y);
    if (!is_class_of_sort(cls, Term::atom("rounded_rect"))) return false;
    if (!in_phase("dragging")) advance_phase_to(Term::atom("dragging"));
    return stretch_outline(x, y, "round");
}

// The phases of mode `select` that move or reshape what the press took:
// true when the motion was accepted, false when it failed after its commit
// point, empty when the case passes the motion on.
std::optional<bool> select_phase(const Term& object, const Term& x, const Term& y, const Term& dx,
                                 const Term& dy) {
    const auto uncommitted = [](bool done) { return done ? std::optional<bool>(true) : std::nullopt; };
    if (in_phase("moving_bowtie")) return uncommitted(drag_bowtie(object, x, y));
    if (in_phase("moving_kink")) return uncommitted(drag_kink(object, x, y));
    if (in_phase("moving_spline")) return uncommitted(drag_spline(object, dx, dy));
    if (in_phase("moving")) return uncommitted(drag_selection(object, dx, dy));
    const Term edge = Term::var();
    TrailScope undo;
    if (get_phase(Term::compound("moving_border", {edge})))
        return update_object_boundary(object, edge, dx, dy) && redisplay_border(object);
    if (in_phase("moving_text") && update_text_position(object, dx, dy)) {
        move_text(object, Term::list({dx, dy}));
        return true;
    }
    return std::nullopt;
}

// An accepted motion marks the move and becomes the start point of the
// next; a refused one leaves both alone.
std::optional<bool> select_mode(const Term& x, const Term& y, const Term& object) {
    if (!get_mode(Term::atom("select"))) return std::nullopt;
    const Term window = Term::var(), sx = Term::var(), sy = Term::var();
    TrailScope undo;
    if (!suspend_display() && find_current(window) && shows_model(window, object)) return std::nullopt;
    if (!get_start_coords(sx, sy)) return std::nullopt;
    const std::optional<bool> done = select_phase(object, x, y, geometry::minus(x, sx), geometry::minus(y, sy));
    if (done && *done) {
        move_something();
        set_start_coords(x, y);
    }
    return done;
}

// Object qualifies as the target of a ghost of the pressed object: its
// class is one the pressed object's ghost may take, it is not the pressed
// object and it has no ghosts of its own.
bool ghost_target(const Term& object) {
    const Term start = Term::var(), cls = Term::var();
    TrailScope undo;
    if (!get_line_start_obj(start) || !find_type(object, cls)) return false;
    if (!ghost_type(start, cls, Term::var(), [] { return true; })) return false;
    if (compare(start, object) == 0) return false;
    return !find_ghosts(object, Term::var(), [] { return true; });
}

std::optional<bool> ghost_drag(const Term& x, const Term& y, const Term& object) {
    if (!get_mode(Term::atom("ghost"))) return std::nullopt;
    if (in_phase("action_choice"))
        advance_phase_to(Term::atom("dragging"));
    else if (!in_phase("dragging"))
        return std::nullopt;
    clear_incomplete();
    const Term lit = Term::var();
    for (const Term& target : collected_answers(lit, [&](Cont k) { return get_highlit_obj(Term::integer(2), lit, k); }))
        normalize(target);
    const Term cls = Term::var();
    TrailScope undo;
    const bool submodel = find_type(object, cls) && cls.deref().is_atom(Atom("submodel"));
    if (!submodel) {
        if (!ghost_target(object)) return false;
        highlight(object, Term::integer(2));
    }
    const Term left = Term::var(), top = Term::var(), right = Term::var(), bottom = Term::var();
    if (!get_border_offsets(left, top, right, bottom)) return false;
    using geometry::minus;
    using geometry::plus;
    add_incomplete(Term::list({minus(x, left), minus(y, top), plus(x, right), plus(y, bottom)}));
    remove_old_rubberband();
    return draw_rubberband(Term::atom("round"));
}

}  // namespace

bool drag(const Term& x, const Term& y) {
    const Term window = Term::var();
    TrailScope undo;
    if (!find_current(window)) return false;
    const std::optional<std::pair<Term, Term>> resolved = resolve(window, x, y);
    if (!resolved) return false;
    const std::vector<Term> point = lookups::list_items(resolved->first);
    if (point.size() != 2) return false;
    const std::optional<std::vector<Term>> p = snapped_by_phase(point[0], point[1]);
    if (!p) return false;
    return drag_to((*p)[0], (*p)[1], resolved->second);
}

bool drag_to(const Term& x, const Term& y, const Term& dragged) {
    if (!is_number(x) || !is_number(y)) return false;
    const Term object = present_or_none(dragged);
    if (rubber_band(x, y)) return true;
    if (adding(x, y, object)) return true;
    if (const std::optional<bool> done = select_mode(x, y, object)) return *done;
    if (drag_border_node(x, y, object)) return true;
    const std::optional<bool> ghost = ghost_drag(x, y, object);
    return ghost && *ghost;
}

bool move_something() {
    if (!facts().first(Term(moved_something_a))) facts().assertz(Term(moved_something_a));
    return true;
}

}  // namespace eng
