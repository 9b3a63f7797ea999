/*
 * Decides which components a point or a region meets, by arithmetic on coordinates taken out of
 * terms. A point test goes from the element's bounding_box and class to the outline of that class,
 * then offers the bow tie's box as a second chance; targeting runs the same test over the submodel
 * parts of a model. The region queries and the nearest-edge lookup start from boxes instead.
 * Relations with several answers are gathered into a vector first, and results are offered to the
 * caller's continuation afterwards, so a caller that refuses one answer is given the next.
 */
#include "diagram/hit_tests.h"

#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/compass_grid.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "diagram/link_routes.h"
#include "diagram/outline_crossings.h"
#include "diagram/session_access.h"
#include "editing/model_lookups.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom submodel_a("submodel"), hide_contents_a("hide_contents"), bounding_box_a("bounding_box"),
    flow_a("flow"), compartment_a("compartment"), channel_a("channel"), variable_a("variable"),
    influence_a("influence"), function_a("function"), cloud_a("cloud"), rounded_rect_a("rounded_rect"), abs_a("abs");

Term I(int64_t i) { return Term::integer(i); }
Term squared(const Term& x) { return times(x, x); }

// Every answer of a relation that binds `out`, each copied.
std::vector<Term> all_values(FunctionRef<bool(const Term& out, Cont k)> relation) {
    std::vector<Term> found;
    const Term out = Term::var();
    relation(out, [&] {
        // The copy keeps the answer once the variable is freed for the next one; returning false
        // below is what asks for that next answer.
        found.push_back(copy_term(out));
        return false;
    });
    return found;
}

// Boxes run low x, low y, high x, high y. A box with its corners the wrong way round, or with no
// width or height, therefore holds no point.
bool strictly_within(const std::vector<Term>& p, const std::vector<Term>& b) {
    return below(b[0], p[0]) && below(p[0], b[2]) && below(b[1], p[1]) && below(p[1], b[3]);
}

bool open_to_targeting(const Term& window, const Term& model) {
    // Both questions are mere tests: the scope drops whatever they bind, and the result is the
    // truth value alone.
    TrailScope undo;
    if (hooks::shows_model(window, model, [] { return true; })) return true;
    return !get_shape(model, Term(hide_contents_a), I(1));
}

// The radius is half the height, whatever the width, and squares are compared so that no root is
// needed. In the box 0,0,40,20 the centre is (20,10) and the radius 10: the point (31,10) is
// inside the box, but 11 squared is 121, above 100, so it misses.
bool in_circle(const std::vector<Term>& p, const std::vector<Term>& b) {
    const Term two = I(2);
    const Term cx = divided(plus(b[0], b[2]), two), cy = divided(plus(b[1], b[3]), two);
    const Term r = divided(minus(b[3], b[1]), two);
    return below(plus(squared(minus(p[0], cx)), squared(minus(p[1], cy))), squared(r));
}

// The slanted sides move inwards by half the point's vertical distance from the middle line. In
// the box 0,0,40,20 a point at y = 2 gives |4 - 0 - 20| / 4 = 4, so x must lie between 4 and 36;
// at y = 10 the inset is 0 and the full width counts.
bool in_hexagon(const std::vector<Term>& p, const std::vector<Term>& b) {
    const Term h = divided(value(Term::compound(abs_a, {minus(minus(times(I(2), p[1]), b[1]), b[3])})), I(4));
    return below(plus(b[0], h), p[0]) && below(p[0], minus(b[2], h));
}

bool in_cloud(const Term& point, const Term& box) {
    bool hit = false;
    const Term radius = Term::var(), centre = Term::var();
    // Each lobe is tried in turn against the same radius and centre variables; returning the
    // result stops the search at the first lobe that holds the point.
    get_cloud_centres(box, radius, centre, [&] {
        hit = inside_range(point, centre, radius);
        return hit;
    });
    return hit;
}

bool in_rounded_box(const Term& model, const std::vector<Term>& p, const std::vector<Term>& b) {
    const Term outline = box(b[0], b[1], b[2], b[3]);
    const std::optional<Term> r =
        first_value([&](const Term& out) { return get_submodel_corner_radius(model, outline, out); });
    if (!r) return false;
    const Term zero = I(0);
    // dx and dy measure how far the point lies outside the box shrunk by the radius on every side,
    // 0 when within it on that axis. With box 0,0,100,60 and radius 10, the point (2,4) gives 8
    // and 6, and 64 + 36 = 100 is not above 100, so it counts as inside; (2,3) gives 8 and 7, 113,
    // and misses.
    const Term dx = larger(larger(zero, minus(plus(b[0], *r), p[0])), minus(plus(p[0], *r), b[2]));
    const Term dy = larger(larger(zero, minus(plus(b[1], *r), p[1])), minus(plus(p[1], *r), b[3]));
    return !above(plus(squared(dx), squared(dy)), squared(*r));
}

}  // namespace

bool targets(const Term& window, const Term& model, const Term& point, const Term& depth, const Term& sub, Cont k) {
    if (!open_to_targeting(window, model)) return false;
    for (const Term& part : all_values([&](const Term& p, Cont each) { return has_part(model, p, each); })) {
        // The tests run in a scope of their own, so their bindings are gone before the part is
        // offered as the answer. The outline test comes last, after the cheaper reasons to pass a
        // part over.
        const bool hit = [&] {
            TrailScope undo;
            return find_type(part, Term(submodel_a)) && draws_at(window, Term(submodel_a), depth) && appears(part) &&
                   inside(model, point, part);
        }();
        if (hit && offer([&] { return unify(sub, part); }, k)) return true;
    }
    return false;
}

bool targets(const Term& window, const Term& model, const Term& point, const Term& depth, const Term& sub) {
    return targets(window, model, point, depth, sub, [] { return true; });
}

// The class is looked up once a bounding_box is found, and an element lacking either can still be
// hit by its bow tie. When both regions hold the point and the continuation refuses the first
// answer, it is called a second time.
bool inside(const Term& model, const Term& point, const Term& element, Cont k) {
    const std::optional<Term> box =
        first_value([&](const Term& b) { return get_shape(element, Term(bounding_box_a), b); });
    const std::optional<Term> cls = box ? first_value([&](const Term& c) { return find_type(element, c); })
                                        : std::nullopt;
    if (cls && inside_shape(model, point, *cls, *box) && k()) return true;
    const auto p = coordinates(point, 2);
    if (!p) return false;
    const std::optional<Term> tie = first_value([&](const Term& b) { return get_bowtie(element, b); });
    const auto t = tie ? coordinates(*tie, 4) : std::nullopt;
    return t && strictly_within(*p, *t) && k();
}

bool inside(const Term& model, const Term& point, const Term& element) {
    return inside(model, point, element, [] { return true; });
}

bool inside_shape(const Term& model, const Term& point, const Term& cls, const Term& box) {
    const auto p = coordinates(point, 2), b = coordinates(box, 4);
    const Term& c = cls.deref();
    // Every outline lies within its box, so this test both rejects most points early and keeps the
    // sides strict for the rounded box, whose own test would accept them.
    if (!p || !b || !c.is_atom() || !strictly_within(*p, *b)) return false;
    const Atom kind = c.as_atom();
    if (kind == flow_a || kind == compartment_a || kind == channel_a) return true;
    // A miss here does not settle the matter: the sort tests below still run, so a class is
    // matched by its name first and then by its sorts.
    if ((kind == variable_a || kind == influence_a) && in_circle(*p, *b)) return true;
    if (kind == function_a && in_hexagon(*p, *b)) return true;
    if (class_has_sort(kind, cloud_a) && in_cloud(point, box)) return true;
    return class_has_sort(kind, rounded_rect_a) && in_rounded_box(model, *p, *b);
}

bool inside_range(const Term& point, const Term& centre, const Term& radius) {
    const auto p = coordinates(point, 2), c = coordinates(centre, 2);
    if (!p || !c || !gnumber(radius)) return false;
    return below(plus(squared(minus((*p)[0], (*c)[0])), squared(minus((*p)[1], (*c)[1]))), squared(radius));
}

bool get_inclusions(const Term& model, const Term& box, const Term& elements) {
    // The list is built in full before it is unified, so a caller passing a bound list compares it
    // with the whole set and not with a single element.
    std::vector<Term> found = all_values([&](const Term& e, Cont each) { return in_box(model, e, box, each); });
    sort_terms(found, true);
    return unify(elements, Term::list(found));
}

bool get_overlaps(const Term& model, const Term& boxes, const Term& element, Cont k) {
    std::vector<Term> given;
    // An improper list fails outright, whereas a malformed box within a proper list merely becomes
    // an empty region that overlaps nothing.
    if (!list_to_vector(boxes, given)) return false;
    // Each box's coordinates are worked out once, not once per part: a drag
    // tests every part against every box of the selection.
    std::vector<std::optional<std::vector<Term>>> regions;
    regions.reserve(given.size());
    for (const Term& box : given) regions.push_back(coordinates(box, 4));
    const auto overlap = [](const std::vector<Term>& p, const std::optional<std::vector<Term>>& q) {
        return q && below(p[0], (*q)[2]) && below((*q)[0], p[2]) && below(p[1], (*q)[3]) && below((*q)[1], p[3]);
    };
    // The box round every region: a part clear of it overlaps none of them,
    // and is passed over without testing them one by one.
    std::optional<std::vector<Term>> reach;
    for (const auto& region : regions) {
        if (!region) continue;
        if (!reach) {
            reach = region;
            continue;
        }
        // Low sides take the smaller value and high sides the larger: 0,0,10,10 and 20,5,30,40
        // give 0,0,30,40. A part may sit in the gap between regions, so passing this test does not
        // replace the test against each region.
        for (std::size_t i = 0; i < 4; ++i)
            if (i < 2 ? below((*region)[i], (*reach)[i]) : below((*reach)[i], (*region)[i]))
                (*reach)[i] = (*region)[i];
    }
    for (const Term& part : all_values([&](const Term& p, Cont each) { return has_part(model, p, each); })) {
        std::size_t drawn = 0;
        // Refusing every answer makes the relation run to its end, which turns it into a count of
        // the ways the part is drawn.
        appears(part, [&] {
            ++drawn;
            return false;
        });
        if (drawn == 0) continue;
        const std::optional<Term> form =
            first_value([&](const Term& f) { return get_drawing_form(part, Term::var(), f); });
        const auto corners = form ? coordinates(*form, 4) : std::nullopt;
        if (!corners || !overlap(*corners, reach)) continue;
        // The answers repeat on purpose: a part drawn in two ways that overlaps two of the boxes
        // is offered four times, as long as the continuation keeps refusing.
        for (std::size_t i = 0; i < drawn; ++i)
            for (const auto& region : regions)
                if (overlap(*corners, region) && offer([&] { return unify(element, part); }, k)) return true;
    }
    return false;
}

bool get_overlaps(const Term& model, const Term& boxes, const Term& element) {
    return get_overlaps(model, boxes, element, [] { return true; });
}

bool get_closest_edge(const Term& element, const Term& point, const Term& compass, const Term& anchor) {
    const auto p = coordinates(point, 2);
    const std::optional<Term> box =
        p ? first_value([&](const Term& b) { return get_shape(element, Term(bounding_box_a), b); }) : std::nullopt;
    const auto b = box ? coordinates(*box, 4) : std::nullopt;
    if (!b) return false;
    const Term row = Term::var(), column = Term::var(), x = Term::var(), y = Term::var();
    TrailScope undo;
    // The row comes from y and the column from x; map then turns the pair into the compass point
    // and its position. Any failure, including an anchor that does not match, leaves through the
    // scope and undoes the partial bindings.
    if (!slice((*p)[1], (*b)[1], (*b)[3], row) || !slice((*p)[0], (*b)[0], (*b)[2], column) ||
        !map(*box, compass, row, column, x, y) || !unify(anchor, geometry::point(x, y)))
        return false;
    // Without this the scope would also undo the compass and anchor just found.
    undo.keep();
    return true;
}

}  // namespace eng
