/*
 * Turns a change to one element into commands for each window where it is visible. The operations
 * loop over the copied list from views_of, and a model-unit offset is converted separately for
 * each view, since windows may differ in scale. Link updates choose between sending new points for
 * the existing line and a full redraw. Where a step binds terms inside such a loop, a TrailScope
 * undoes the bindings before the next window.
 */
#include "diagram/drawn_moves.h"

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_styles.h"
#include "diagram/link_routes.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "frontend/canvas_editing.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom moving_a("/moving/"), captionless_a("captionless"), relation_a("relation"), true_a("true"),
    hide_contents_a("hide_contents");

// An offset in model units as the window of a view shows it.
std::optional<Term> window_offset(const Term& offset, const Term& translation) {
    // The last two of the translation's four numbers are the divisors: offset [10, 6] with scales
    // 2 and 3 becomes [5, 2]. The first two are not used, as an offset is a difference between
    // positions. Malformed input gives nullopt, and callers then skip that window.
    const auto d = geometry::coordinates(offset, 2);
    const auto t = geometry::coordinates(translation, 4);
    if (!d || !t) return std::nullopt;
    return geometry::point(geometry::divided((*d)[0], (*t)[2]), geometry::divided((*d)[1], (*t)[3]));
}

// Sends one command per element, the element then everything drawn inside
// it, depth first.
template <class Send>
void each_nested(const Term& element, Send&& send) {
    send(element);
    for (const Term& part : drawing_contents_of(element)) each_nested(part, send);
}

// The model the window shows.
std::optional<Term> model_shown(const Term& window) {
    // Returning true stops at the first model found. The copy is needed because the TrailScope
    // unbinds `model` on return.
    const Term model = Term::var();
    std::optional<Term> shown;
    TrailScope undo;
    hooks::shows_model(window, model, [&] {
        shown = copy_term(model);
        return true;
    });
    return shown;
}

// A submodel between the window's model and the element, the element left
// out, hides its contents there.
bool hidden_in(const Term& model, const Term& element) {
    // An element the window's model does not contain counts as hidden, so redisplay leaves that
    // window alone. The element itself is skipped on the path: hiding its own contents does not
    // hide the element.
    const Term path = Term::var();
    TrailScope undo;
    if (!contains(model, element, path)) return true;
    std::vector<Term> between;
    list_to_vector(path, between);
    for (const Term& container : between)
        if (!identical(container, element) && get_shape(container, Term(hide_contents_a), Term::integer(1)))
            return true;
    return false;
}

// For a relation, a failing get_boundary_end counts like a `false` flag, so a link without ends is
// also only rerouted.
bool only_rerouted(const Term& link) {
    if (is_of_sort(link, Term(captionless_a))) return true;
    const Term type = Term::var(), flag = Term::var();
    TrailScope undo;
    return find_type(link, type) && type.deref().is_atom(relation_a) &&
           !(get_boundary_end(link, flag) && flag.deref().is_atom(true_a));
}

}  // namespace

std::vector<WindowView> views_of(const Term& element) {
    std::vector<WindowView> views;
    const Term window = Term::var(), depth = Term::var(), translation = Term::var();
    TrailScope undo;
    // Returning false asks for the next answer, so the search runs through every window. Each
    // answer is copied because its bindings do not last.
    find_relevant_windows(element, window, depth, translation, [&] {
        views.push_back({copy_term(window), copy_term(depth), copy_term(translation)});
        return false;
    });
    return views;
}

bool move_text(const Term& element, const Term& offset) {
    for (const WindowView& view : views_of(element))
        if (const auto d = window_offset(offset, view.translation)) shift_text(view.window, element, *d);
    return true;
}

bool tag_movable(const Term& element) {
    for (const WindowView& view : views_of(element)) mark_model(view.window, element);
    return true;
}

// The false result is no error: tag_movable ignores it and carries on with the next window.
bool mark_model(const Term& window, const Term& element) {
    each_nested(element, [&](const Term& e) { mark_obj(window, e); });
    return false;
}

bool untag_all() {
    for (const Term& window : windows_showing_models()) unmark_objs(window);
    return true;
}

bool shift_marked(const Term& element, const Term& offset) {
    // The tag decides what moves; the element only supplies the windows and their scales. One call
    // shifts all tagged items, so calling it once per dragged element would add the offset up.
    for (const WindowView& view : views_of(element))
        if (const auto d = window_offset(offset, view.translation)) shift_obj(view.window, Term(moving_a), *d);
    return true;
}

bool shift_marked_in(const Term& window, const Term& element, const Term& offset) {
    for (const WindowView& view : views_of(element))
        if (identical(view.window, window))
            if (const auto d = window_offset(offset, view.translation)) shift_obj(view.window, Term(moving_a), *d);
    return true;
}

bool move_display(const Term& element, const Term& offset) {
    for (const WindowView& view : views_of(element))
        if (const auto d = window_offset(offset, view.translation)) shift_model(view.window, element, *d);
    return true;
}

bool shift_model(const Term& window, const Term& element, const Term& offset) {
    // Nested parts get the same offset unchanged, because it is already in this window's units.
    each_nested(element, [&](const Term& e) { shift_obj(window, e, offset); });
    return false;
}

bool move_group(const Term& elements, const Term& offset) {
    // The whole list is converted before anything moves, so an improper list shifts nothing. An
    // element listed twice moves twice.
    std::vector<Term> group;
    if (!list_to_vector(elements, group)) return false;
    for (const Term& element : group) move_display(element, offset);
    return true;
}

bool update_link_route(const Term& link) {
    {
        // The type is looked up only to see that there is one; the scope drops the binding before
        // any redrawing starts.
        TrailScope undo;
        if (!find_type(link, Term::var())) return false;
    }
    return only_rerouted(link) ? reroute_display(link) : redisplay(link);
}

bool reroute_display(const Term& link) {
    const Term route = Term::var();
    if (!get_link_route(link, route)) return true;
    for (const WindowView& view : views_of(link)) {
        // The route stays in model units and is shared, while the window's points need a fresh
        // variable each time. A window whose conversion fails keeps its old line.
        const Term points = Term::var();
        TrailScope undo;
        if (untranslate(route, view.translation, points)) zap_route(view.window, link, points);
    }
    return true;
}

bool redisplay(const Term& element) {
    for (const WindowView& view : views_of(element)) {
        const auto model = model_shown(view.window);
        // This test comes before the deletion, so a window that is passed over keeps whatever it
        // shows.
        if (!model || hidden_in(*model, element)) continue;
        kill_recursive(view.window, element);
        TrailScope undo;
        display(view.window, element, view.depth, view.translation, Term::integer(1));
    }
    return true;
}

bool redisplay_border(const Term& element) {
    for (const WindowView& view : views_of(element)) {
        // Only the element's own items go, matching the final 0 below, which draws it without
        // contents; deleting recursively would lose the contents for good.
        kill_featured(view.window, element);
        TrailScope undo;
        display(view.window, element, view.depth, view.translation, Term::integer(0));
    }
    return true;
}

}  // namespace eng
