/*
 * Carries out one step of dragging a submodel's outline. It reads the stored box, drawing area and
 * caption offset, works out the new values of all three, and tests them before it stores any. The
 * drawing area comes from putting the new box through the submodel's translation, and the caption
 * offset from the movement of the compass point nearest the caption. During a quick drag the
 * search for collisions and the re-attaching of links are left out, but the minimum size still
 * holds.
 */
#include "interaction/boundary_resize.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/compass_grid.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "diagram/hit_tests.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "interaction/collected_answers.h"
#include "interaction/object_press.h"
#include "interaction/window_areas.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/box_sizes.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using geometry::minus;
using geometry::plus;
using lookups::first_value;

// The count n is part of the test: caption_offset relies on a value of three numbers being turned
// down when two are asked for.
std::optional<std::vector<Term>> numbers(const Term& element, const char* key, std::size_t n) {
    const std::optional<Term> v =
        first_value([&](const Term& value) { return get_shape(element, Term::atom(key), value); });
    return v ? geometry::coordinates(*v, n) : std::nullopt;
}

// The caption offset: two numbers, a third (where present) read past.
std::optional<std::vector<Term>> caption_offset(const Term& element) {
    if (auto two = numbers(element, "caption_offset", 2)) return two;
    auto three = numbers(element, "caption_offset", 3);
    if (three) three->pop_back();
    return three;
}

// Asks only whether ghostly_move has an answer: the continuation accepts the first one, and the
// trail scope undoes the bindings of x and y.
bool quick_drag() {
    const Term x = Term::var(), y = Term::var();
    TrailScope undo;
    return ghostly_move(x, y, [] { return true; });
}

// Which sides the compass point moves: left, top, right, bottom.
std::optional<std::vector<bool>> moving_sides(const Term& edge) {
    // The four flags stand in the order of a box's coordinates, x1, y1, x2, y2, so that the caller
    // can index both alike: "ne" gives 0, 1, 1, 0, moving y1 and x2. An atom not in the table
    // gives nothing, and the step is refused.
    const Term& e = edge.deref();
    if (!e.is_atom()) return std::nullopt;
    const std::string_view name = e.as_atom().text();
    const struct {
        std::string_view edge;
        bool l, t, r, b;
    } rows[] = {{"nw", 1, 1, 0, 0}, {"n", 0, 1, 0, 0}, {"ne", 0, 1, 1, 0}, {"w", 1, 0, 0, 0}, {"c", 1, 1, 1, 1},
                {"e", 0, 0, 1, 0},  {"sw", 1, 0, 0, 1}, {"s", 0, 0, 0, 1}, {"se", 0, 0, 1, 1}};
    for (const auto& row : rows)
        if (row.edge == name) return std::vector<bool>{row.l, row.t, row.r, row.b};
    return std::nullopt;
}

// Half the size, rounded down.
std::optional<Term> half_of(const Term& size) {
    const Term& s = size.deref();
    if (s.is_int()) {
        const int64_t v = s.as_int();
        // Integer division in C++ cuts towards zero, so negative sizes need their own branch to
        // round down: 7 gives 3, and -5 gives -(6 / 2) = -3.
        return Term::integer(v >= 0 ? v / 2 : -((-v + 1) / 2));
    }
    if (s.is_float()) return Term::integer(static_cast<int64_t>(std::floor(s.as_float() / 2)));
    return std::nullopt;
}

// The comparison is strict: with a box size of 100 the half is 50, so a width of 50 is refused and
// 51 passes. A side dragged past the opposite one gives a negative width and is refused as well.
bool large_enough(const Term& submodel, const std::vector<Term>& box) {
    const std::optional<Term> s =
        first_value([&](const Term& size) { return get_box_size(submodel, Term::atom("submodel"), size); });
    const std::optional<Term> half = s ? half_of(*s) : std::nullopt;
    return half && geometry::above(minus(box[2], box[0]), *half) && geometry::above(minus(box[3], box[1]), *half);
}

// The outline fits in the container, meets no other part of it, and the
// new drawing area still holds every part of the submodel.
bool still_fits(const Term& submodel, const Term& box, const Term& extent) {
    // A submodel that is not drawn in any container has nothing to be tested against, so the step
    // is refused.
    const std::optional<Term> c = lookups::drawn_in(submodel);
    if (!c) return false;
    const std::optional<Term> area =
        first_value([&](const Term& outer) { return get_shape(*c, Term::atom("internal_extent"), outer); });
    if (!area || !fits_inside(box, *area)) return false;
    {
        const Term other = Term::var();
        TrailScope undo;
        bool met = false;
        // The search also meets the submodel itself, since its old place usually overlaps the new
        // outline, so only a different part counts. Returning met ends the search at the first
        // such part, and the plain bool outlives the undoing of other.
        get_overlaps(*c, Term::list({box}), other, [&] {
            met = compare(other, submodel) != 0;
            return met;
        });
        if (met) return false;
    }
    const Term part = Term::var();
    // The parts are collected before the loop starts, so the bindings made and undone for one part
    // do not disturb the search for the next.
    for (const Term& p : collected_answers(part, [&](Cont k) { return find_all_comps(submodel, part, k); })) {
        const Term form = Term::var();
        TrailScope undo;
        // Border nodes are exempt from having to lie inside the drawing area, and a part without a
        // drawing form has nothing to test.
        if (border_node(p) || !get_drawing_form(p, Term::var(), form)) continue;
        if (!fits_inside(form, extent)) return false;
    }
    return true;
}

std::optional<std::vector<Term>> compass_point(const std::vector<Term>& box, const Term& compass) {
    // The coordinates that map finds are unified with xy because first_value hands back only the
    // value of its own variable.
    const std::optional<Term> p = first_value([&](const Term& xy) {
        const Term x = Term::var(), y = Term::var();
        return map(geometry::box(box[0], box[1], box[2], box[3]), compass, Term::var(), Term::var(), x, y) &&
               unify(xy, geometry::point(x, y));
    });
    return p ? geometry::coordinates(*p, 2) : std::nullopt;
}

}  // namespace

bool update_object_boundary(const Term& submodel, const Term& edge, const Term& dx, const Term& dy) {
    const std::optional<std::vector<Term>> old_box = numbers(submodel, "bounding_box", 4);
    const std::optional<std::vector<Term>> old_extent = numbers(submodel, "internal_extent", 4);
    const std::optional<std::vector<Term>> offset = caption_offset(submodel);
    const std::optional<std::vector<bool>> sides = moving_sides(edge);
    // Everything the step needs is checked here, before any of it is used, so a missing value or a
    // dx or dy that is no number leaves the submodel untouched.
    if (!old_box || !old_extent || !offset || !sides || !geometry::gnumber(dx) || !geometry::gnumber(dy)) return false;
    const std::vector<Term>& b = *old_box;
    // The caption offset is measured from the box's first corner. With a corner of 100, 100 and an
    // offset of 10, 90, the caption is at 110, 190.
    const Term anchor = geometry::point(plus(b[0], (*offset)[0]), plus(b[1], (*offset)[1]));
    const std::optional<Term> k =
        first_value([&](const Term& nearest) { return get_closest_edge(submodel, anchor, nearest, Term::var()); });
    if (!k) return false;

    // The steps alternate to match x1, y1, x2, y2. Dragging "se" by 5, -3 turns [0, 0, 100, 80]
    // into [0, 0, 105, 77].
    const Term step[] = {dx, dy, dx, dy};
    std::vector<Term> nb(4);
    for (int i = 0; i < 4; ++i) nb[i] = (*sides)[i] ? plus(b[i], step[i]) : geometry::value(b[i]);
    if (!large_enough(submodel, nb)) return false;

    const Term new_box = geometry::box(nb[0], nb[1], nb[2], nb[3]);
    // The translation is taken while the old box and drawing area are still stored, so the new
    // area is expressed in the coordinates the contents already have.
    const std::optional<Term> new_extent = first_value([&](const Term& extent) {
        const Term inner = Term::var();
        return add_to_translation(Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)}),
                                  submodel, inner) &&
               translate(new_box, inner, extent);
    });
    if (!new_extent) return false;
    const bool quick = quick_drag();
    if (!quick && !still_fits(submodel, new_box, *new_extent)) return false;

    // The same compass point is found on the old and the new outline; the difference is how far
    // the caption has to move.
    const std::optional<std::vector<Term>> was = compass_point(b, *k), now = compass_point(nb, *k);
    if (!was || !now) return false;
    // The new offset is the caption's old position, plus the movement of its compass point, minus
    // the new corner. If the left side goes from 100 to 80, the offset is 10 and the compass point
    // stays put, x becomes 100 + 10 + 0 - 80 = 30, and the caption remains at 110.
    const Term new_offset =
        geometry::point(minus(plus(plus(b[0], (*offset)[0]), minus((*now)[0], (*was)[0])), nb[0]),
                        minus(plus(plus(b[1], (*offset)[1]), minus((*now)[1], (*was)[1])), nb[1]));
    // The old drawing area is kept here because tweak_link_connections needs it after the stored
    // one has been replaced.
    const Term before = geometry::box((*old_extent)[0], (*old_extent)[1], (*old_extent)[2], (*old_extent)[3]);
    if (!change_shape(submodel, Term::atom("caption_offset"), new_offset) ||
        !change_shape(submodel, Term::atom("internal_extent"), *new_extent) ||
        !change_shape(submodel, Term::atom("bounding_box"), new_box))
        return false;
    if (!quick) tweak_link_connections(submodel, before);
    return true;
}

}  // namespace eng
