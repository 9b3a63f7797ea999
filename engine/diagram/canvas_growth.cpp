/*
 * Enlarges a model's stored drawing area and brings the windows into line with it. expand_canvas
 * works out the extent, notes the step into the model as it stands, stores the extent and passes
 * the old step on. adjust_submodel_internals then sets that step against the new one to tell the
 * views how to zoom.
 */
#include "diagram/canvas_growth.h"

#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "editing/session_services.h"
#include "frontend/window_commands.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom bounding_box_a("bounding_box"), internal_extent_a("internal_extent");

// A stretched interval, as the two ends.
std::pair<Term, Term> stretched(const Term& low, const Term& high, const Term& factor) {
    // Both ends are fresh variables, so the unifications in grow_to_scale cannot fail and its
    // result needs no check.
    const Term new_low = Term::var(), new_high = Term::var();
    grow_to_scale(low, high, factor, new_low, new_high);
    return {new_low.deref(), new_high.deref()};
}

// The extent that takes in the box: for a nested submodel with a bounding
// box, the box widened about its middle to the bounding box's aspect.
Term new_extent(const Term& model, const std::vector<Term>& b) {
    const Term stored = Term::var();
    std::optional<std::vector<Term>> a;
    // Without four usable numbers here the box is taken as it is, and no division takes place that
    // a flat box could upset.
    if (!is_toplevel(model) && get_shape(model, Term(bounding_box_a), stored))
        a = geometry::coordinates(stored, 4);
    if (!a) return geometry::box(b[0], b[1], b[2], b[3]);
    using namespace geometry;
    const Term r = divided(minus((*a)[2], (*a)[0]), minus((*a)[3], (*a)[1]));
    const Term q = divided(minus(b[2], b[0]), minus(b[3], b[1]));
    // With a bounding box 100 by 50, r is 2. The box [0, 0, 400, 100] has q 4, so y is stretched
    // by 2 to -50..150, giving 400 by 200; [0, 0, 100, 100] has q 1, so x is stretched by 2,
    // giving 200 by 100.
    if (above(q, r)) {
        const auto [y1, y2] = stretched(b[1], b[3], divided(q, r));
        return box(b[0], y1, b[2], y2);
    }
    const auto [x1, x2] = stretched(b[0], b[2], divided(r, q));
    return box(x1, b[1], x2, b[3]);
}

// Everything the submodel holds at any depth, sorted, without itself.
Term contents_of(const Term& submodel) {
    std::vector<Term> held;
    const Term element = Term::var();
    {
        TrailScope undo;
        // Answering false asks for the next element; each is copied because its binding does not
        // outlast the answer.
        contains(submodel, element, [&] {
            if (!identical(element, submodel)) held.push_back(copy_term(element));
            return false;
        });
    }
    sort_terms(held, true);
    return Term::list(held);
}

// ZoomBitsIn for one window: the window's unit square through the view
// and the old step into the submodel, back out through the new step.
void zoom_in_window(const WindowView& view, const Term& submodel, const Term& old_step, const Term& contents) {
    TrailScope undo;
    const Term in_container = Term::var(), in_old = Term::var(), new_step = Term::var(), back = Term::var();
    // The new step is read from the shape as stored now, so the change must come before this call.
    // A step that fails skips only this window.
    if (!translate(identity_translation(), view.translation, in_container) ||
        !translate(in_container, old_step, in_old) || !add_to_translation(view.translation, submodel, new_step) ||
        !untranslate(in_old, new_step, back))
        return;
    const auto corners = geometry::coordinates(back, 4);
    if (!corners) return;
    const Term width = geometry::minus((*corners)[2], (*corners)[0]);
    zoom_bits_in(view.window, submodel, width, geometry::point((*corners)[0], (*corners)[1]), contents);
}

}  // namespace

bool expand_canvas(const Term& model, const Term& box) {
    const auto b = geometry::coordinates(box, 4);
    if (!b) return false;
    // A zero divisor is raised here, ahead of the first write.
    const Term extent = new_extent(model, *b);
    const Term old_step = Term::var();
    // Taken after change_shape, this step would already follow the new extent and the zoom would
    // see no difference.
    if (!add_to_translation(identity_translation(), model, old_step)) return false;
    if (!change_shape(model, Term(internal_extent_a), extent)) return false;
    adjust_toplevel_windows(model, extent);
    adjust_submodel_internals(Term::compound("-", {model, old_step}));
    return true;
}

bool grow_to_scale(const Term& low, const Term& high, const Term& factor, const Term& new_low,
                   const Term& new_high) {
    using namespace geometry;
    const Term f = value(factor);
    // For 0..10 and factor 2 the middle is 5, and the ends become 5 - 5 * 2 = -5 and 5 + 5 * 2 =
    // 15.
    const Term middle = divided(plus(low, high), Term::integer(2));
    return unify(new_low, minus(middle, times(minus(middle, low), f))) &&
           unify(new_high, plus(middle, times(minus(high, middle), f)));
}

bool adjust_toplevel_windows(const Term& model, const Term& box) {
    for (const Term& window : hooks::windows_showing(model)) tk_grow_canvas(window, box);
    return true;
}

bool refatten_toplevels(const Term& model, const Term& factor) {
    for (const Term& window : hooks::windows_showing(model)) tk_refatten(window, factor);
    return true;
}

bool adjust_submodel_internals(const Term& pair) {
    const Term& p = pair.deref();
    if (!p.is_compound(Atom("-"), 2)) return true;
    const Term submodel = p.arg(0), old_step = p.arg(1);
    const Term contents = contents_of(submodel);
    for (const WindowView& view : views_of(submodel)) zoom_in_window(view, submodel, old_step, contents);
    redisplay_border(submodel);
    hooks::make_links_follow(submodel);
    return true;
}

}  // namespace eng
