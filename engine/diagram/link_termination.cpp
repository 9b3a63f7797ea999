/*
 * Routes a section by first turning each end path into a zone: a box, an outline kind, a point to
 * aim from, and the model in whose frame these are given. A line between two such points, or from
 * one to a free point or a side of the drawing area, is then cut where it leaves the outlines. The
 * cut points go through shape_route, or through curve_route for sections inside a submodel, unless
 * a flow can run straight. Where two paths are routed together, the second zone is sought in the
 * first one's container, so that both share a frame.
 */
#include "diagram/link_termination.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "diagram/outline_crossings.h"
#include "diagram/route_shapes.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom point_a("point"), variable_a("variable"), submodel_a("submodel"), squirt_a("squirt"), in_a("in"),
    out_a("out"), has_bowtie_a("has_bowtie"), internal_extent_a("internal_extent");

Term I(int64_t i) { return Term::integer(i); }

// What a section meets at one end.  The container stays empty for a free
// point.
struct Zone {
    std::optional<Term> container;
    std::vector<Term> box;  // X1, Y1, X2, Y2
    Term kind;
    std::vector<Term> point;  // X, Y
};

Term box_term(const std::vector<Term>& b) { return box(b[0], b[1], b[2], b[3]); }
Term point_term(const std::vector<Term>& p) { return point(p[0], p[1]); }

// The low bound is applied before the high one on each axis: [12, -3] in the box [0, 0, 10, 5]
// becomes [10, 0].
Term clamped(const std::vector<Term>& p, const std::vector<Term>& b) {
    return point(smaller(larger(p[0], b[0]), b[2]), smaller(larger(p[1], b[1]), b[3]));
}

// The model of which the element is a component: the first one, or, when a
// model is given, that model if the element is one of its components.
std::optional<Term> container_of(const Term& element, const std::optional<Term>& given) {
    if (!given) return lookups::drawn_in(element);
    // What matters here is whether the element is a component; any bindings the test makes are
    // undone.
    TrailScope undo;
    return find_all_comps(*given, element) ? std::optional<Term>(*given) : std::nullopt;
}

// The zone of the path from its element `from` on, in the frame of the
// model that holds that element.
std::optional<Zone> zone_of(const std::vector<Term>& path, std::size_t from, const std::optional<Term>& given) {
    // The recursion moves one element down the path at each level, and an index past the end, as
    // for an empty path, gives no zone.
    if (from >= path.size()) return std::nullopt;
    const Term& e = path[from];
    // The box shrinks to the point itself, and the given container is passed on without a check.
    // Elements after a free point are not looked at.
    if (const auto p = coordinates(e, 2)) return Zone{given, {(*p)[0], (*p)[1], (*p)[0], (*p)[1]}, Term(point_a), *p};
    const std::optional<Term> host = first_value([&](const Term& h) { return get_host(e, h); });
    if (!host) return std::nullopt;
    const Term style = Term::var(), form = Term::var();
    // Style and form are bound inside this scope, so whatever the zone keeps of them has to be
    // taken out before returning.
    TrailScope undo;
    if (!get_drawing_form(*host, style, form)) return std::nullopt;
    const auto b = coordinates(form, 4);
    // The host supplies the form, but the container is that of the path's own element, which may
    // differ from its host.
    const std::optional<Term> container = b ? container_of(e, given) : std::nullopt;
    if (!container) return std::nullopt;
    const bool squirt = host->is_atom() && graph::has_type(host->as_atom(), squirt_a);
    const Term kind = squirt ? Term(variable_a) : copy_term(style);
    if (kind.is_atom(submodel_a) && from + 1 < path.size()) {
        // The submodel becomes the required container one level down, so a path whose next element
        // is not one of its components fails. A submodel that ends the path skips this and is
        // aimed at by its middle.
        const std::optional<Zone> inner = zone_of(path, from + 1, e);
        const std::optional<Term> step =
            inner ? first_value([&](const Term& t) { return add_to_translation(identity_translation(), e, t); })
                  : std::nullopt;
        // The inner point is in the submodel's own frame; undoing the one step into the submodel
        // brings it into the frame of this box.
        const std::optional<Term> out =
            step ? first_value([&](const Term& q) { return untranslate(point_term(inner->point), *step, q); })
                 : std::nullopt;
        const auto p = out ? coordinates(*out, 2) : std::nullopt;
        if (!p) return std::nullopt;
        // Clamping keeps the aiming point within the submodel's box even when the inner end lies
        // beyond it.
        return Zone{container, *b, kind, *coordinates(clamped(*p, *b), 2)};
    }
    const std::optional<Term> centre = first_value([&](const Term& m) { return middle(form, m); });
    if (!centre) return std::nullopt;
    return Zone{container, *b, kind, *coordinates(*centre, 2)};
}

std::optional<Zone> zone_of(const Term& path, const std::optional<Term>& given = std::nullopt) {
    std::vector<Term> items;
    if (!list_to_vector(path, items)) return std::nullopt;
    return zone_of(items, 0, given);
}

// Where the line from `from` towards `to` leaves the zone's outline, in the
// frame of `model`; a point zone is its own crossing.
std::optional<Term> crossing(const Term& model, const Term& from, const Term& to, const Term& kind, const Term& box) {
    return first_value([&](const Term& p) { return crossing_point(model, from, to, kind, box, I(0), p); });
}

// A free point with no known container hands crossing_point an unbound variable as its model.
Term frame_of(const Zone& z) { return z.container ? *z.container : Term::var(); }

// A component centred on a side of its submodel's drawing area meets that
// side at its centre: the section between them has no length, and no line
// by which to leave the component's outline.
bool same_point(const Term& p, const Term& q) {
    const auto a = coordinates(p, 2), b = coordinates(q, 2);
    return a && b && same_value((*a)[0], (*b)[0]) && same_value((*a)[1], (*b)[1]);
}

std::optional<Term> shaped(const Term& type, const Term& start, const Term& finish) {
    return first_value([&](const Term& r) { return shape_route(type, start, finish, r); });
}

bool has_bowtie(const Term& type) { return type.is_atom() && is_class_of_sort(type, Term(has_bowtie_a)); }

// Anything but the two atoms, an unbound variable included, gives no answer, so the routing
// relations fail instead of choosing a direction.
std::optional<bool> going_in(const Term& direction) {
    if (direction.is_atom(in_a)) return true;
    if (direction.is_atom(out_a)) return false;
    return std::nullopt;
}

// A flow or squirt leaves its start box through the side that faces the
// finish, straight from the start point.
std::optional<Term> facing_side_route(const Term& type, const Term& start_path, const Term& finish_path) {
    if (!has_bowtie(type)) return std::nullopt;
    const std::optional<Zone> s = zone_of(start_path);
    const std::optional<Zone> f = s ? zone_of(finish_path, s->container) : std::nullopt;
    if (!f) return std::nullopt;
    // The two diagonals through the start point divide the plane into four sectors, one per side.
    // With the finish offset by (30, 10), dx exceeds dy and their sum is 40, so the exit is on the
    // X2 side; with (10, -30) the sum is -20 and the exit is on the Y1 side. Equal points fall
    // through to the Y2 side.
    const Term dx = minus(f->point[0], s->point[0]), dy = minus(f->point[1], s->point[1]);
    const bool rising = below(plus(dx, dy), I(0));
    Term exit;
    if (above(dx, dy) && rising)
        exit = point(s->point[0], s->box[1]);
    else if (above(dx, dy))
        exit = point(s->box[2], s->point[1]);
    else if (rising)
        exit = point(s->box[0], s->point[1]);
    else
        exit = point(s->point[0], s->box[3]);
    // The finish is cut by the line to the exit, not to the start's middle, since the section
    // begins at the exit.
    const std::optional<Term> finish = crossing(frame_of(*s), point_term(f->point), exit, f->kind, box_term(f->box));
    return finish ? shaped(type, exit, *finish) : std::nullopt;
}

// Each end where the line between the two zone points leaves its outline.
std::optional<Term> crossing_route(const Term& type, const Term& start_path, const Term& finish_path) {
    const std::optional<Zone> s = zone_of(start_path);
    const std::optional<Zone> f = s ? zone_of(finish_path, s->container) : std::nullopt;
    if (!f) return std::nullopt;
    // The finish's container is preferred because a start that is a free point leaves its own
    // empty.
    const Term model = f->container ? *f->container : frame_of(*s);
    const Term sp = point_term(s->point), fp = point_term(f->point);
    const std::optional<Term> start = crossing(model, sp, fp, s->kind, box_term(s->box));
    // The line is walked in the opposite direction, because a crossing is where it leaves the
    // outline of the zone it starts from.
    const std::optional<Term> finish = start ? crossing(model, fp, sp, f->kind, box_term(f->box)) : std::nullopt;
    return finish ? shaped(type, *start, *finish) : std::nullopt;
}

std::optional<Term> first_element(const Term& path) {
    std::vector<Term> items;
    if (!list_to_vector(path, items) || items.empty()) return std::nullopt;
    return items.front();
}

// Exactly one path without a zone: the section runs between a side of the
// model that holds that path's first element and the end that has a zone.
bool side_route(const Term& type, const Term& start_path, const Term& finish_path, const Term& route) {
    // Each zone is sought here without a shared container. Two components of different models
    // therefore both have zones, and the section fails at the next test.
    const bool start_zone = zone_of(start_path).has_value(), finish_zone = zone_of(finish_path).has_value();
    if (start_zone == finish_zone) return false;
    const Term& missing = start_zone ? finish_path : start_path;
    const std::optional<Term> first = first_element(missing);
    const std::optional<Term> container = first ? lookups::drawn_in(*first) : std::nullopt;
    if (!container) return false;
    // The direction describes the end that has a zone: when that is the start, the side is the
    // finish and the section goes out.
    return start_zone ? route_parent_child_link(type, Term(out_a), *container, start_path, route)
                      : route_parent_child_link(type, Term(in_a), *container, finish_path, route);
}

// A flow or squirt straight down or across from the zone box to the point,
// when the point lies strictly within the box's width or height.
std::optional<Term> straight_part_route(const Term& type, bool in, const Zone& z, const std::vector<Term>& p) {
    if (!has_bowtie(type)) return std::nullopt;
    const Term target = point_term(p);
    const Term two = I(2);
    std::optional<Term> end;
    // The width is tested first, so a point inside the box on both axes is reached vertically.
    // Both tests are strict: a point level with an edge gets no straight run along that edge.
    if (above(p[0], z.box[0]) && below(p[0], z.box[2])) {
        // The line starts at the box's mid-height directly in line with the point. For a
        // rectangular box [0, 0, 40, 20] and the point [30, 50] it runs from [30, 10] and leaves
        // at [30, 20].
        const auto c = crossing(frame_of(z), point(p[0], divided(plus(z.box[1], z.box[3]), two)), target, z.kind,
                                box_term(z.box));
        if (!c) return std::nullopt;
        // Just the y is taken from the crossing; reusing the point's own x keeps the section
        // exactly vertical.
        end = point(p[0], (*coordinates(*c, 2))[1]);
    } else if (above(p[1], z.box[1]) && below(p[1], z.box[3])) {
        const auto c = crossing(frame_of(z), point(divided(plus(z.box[0], z.box[2]), two), p[1]), target, z.kind,
                                box_term(z.box));
        if (!c) return std::nullopt;
        end = point((*coordinates(*c, 2))[0], p[1]);
    } else {
        return std::nullopt;
    }
    return in ? Term::list({*end, target}) : Term::list({target, *end});
}

// The two ends of a section inside a submodel as a route: two points for a
// flow or squirt, three on the curve for an influence or relation.
bool side_section(const Term& type, bool in, const Term& side, const Term& end, const Term& route) {
    // For `in` the component is the finish, so the submodel's side is where the section starts.
    const Term& start = in ? side : end;
    const Term& finish = in ? end : side;
    if (has_bowtie(type)) return unify(route, Term::list({finish, start}));
    // The route fails for a type without a bow tie when curve_route finds no middle point.
    const std::optional<Term> m = first_value([&](const Term& q) { return curve_route(type, start, finish, q); });
    return m && unify(route, Term::list({finish, *m, start}));
}

std::optional<std::vector<Term>> drawing_area(const Term& submodel) {
    const std::optional<Term> area =
        first_value([&](const Term& a) { return get_shape(submodel, Term(internal_extent_a), a); });
    return area ? coordinates(*area, 4) : std::nullopt;
}

}  // namespace

bool is_free_point(const Term& element) { return coordinates(element, 2).has_value(); }

bool get_termination_zone(const Term& end_path, const Term&, const Term& container, const Term& box, const Term& kind,
                          const Term& point) {
    const Term& c = container.deref();
    // A bound container restricts the search to its components, while an unbound one is filled in
    // from the zone found.
    const std::optional<Zone> z = zone_of(end_path, c.is_var() ? std::nullopt : std::optional<Term>(c));
    if (!z) return false;
    // A free point seen with an unbound container has none to report, so the caller's variable
    // stays unbound.
    return (!z->container || unify(container, *z->container)) && unify(box, box_term(z->box)) &&
           unify(kind, z->kind) && unify(point, point_term(z->point));
}

bool constrain_inside(const Term& point, const Term& box, const Term& clamped_point) {
    const auto p = coordinates(point, 2);
    const auto b = coordinates(box, 4);
    return p && b && unify(clamped_point, clamped(*p, *b));
}

bool route_link(const Term& type, const Term& start_path, const Term& finish_path, const Term& route) {
    // The first strategy that yields a route decides: if that route does not unify with the
    // caller's, the later ones are not tried.
    if (const std::optional<Term> r = facing_side_route(type, start_path, finish_path)) return unify(route, *r);
    if (const std::optional<Term> r = crossing_route(type, start_path, finish_path)) return unify(route, *r);
    return side_route(type, start_path, finish_path, route);
}

bool route_part_link(const Term& type, const Term& direction, const Term& end_path, const Term& point,
                     const Term& route) {
    const std::optional<bool> in = going_in(direction);
    const auto p = in ? coordinates(point, 2) : std::nullopt;
    const std::optional<Zone> z = p ? zone_of(end_path) : std::nullopt;
    if (!z) return false;
    if (const std::optional<Term> r = straight_part_route(type, *in, *z, *p)) return unify(route, *r);
    const Term target = point_term(*p), from = point_term(z->point);
    // When the two points coincide there is no line to follow out of the outline, so the crossing
    // is skipped and the point serves as both ends.
    const std::optional<Term> end =
        same_point(from, target) ? target : crossing(frame_of(*z), from, target, z->kind, box_term(z->box));
    const std::optional<Term> r = !end ? std::nullopt : *in ? shaped(type, target, *end) : shaped(type, *end, target);
    return r && unify(route, *r);
}

bool route_parent_child_link(const Term& type, const Term& direction, const Term& submodel, const Term& end_path,
                             const Term& route) {
    const std::optional<bool> in = going_in(direction);
    const auto area = in ? drawing_area(submodel) : std::nullopt;
    // Passing the submodel makes the zone fail unless the path's first element is one of its
    // components, which keeps the box in the same frame as the area.
    const std::optional<Zone> z = area ? zone_of(end_path, submodel) : std::nullopt;
    if (!z) return false;
    const std::vector<Term>& a = *area;
    const std::vector<Term>& b = z->box;
    // Gaps between matching sides of the box and the area. For the area [0, 0, 100, 80] and the
    // box [10, 30, 30, 50] they are left 10, top 30, right 70 and bottom 30, so the target is [0,
    // 40] on the left side.
    const Term left = minus(b[0], a[0]), top = minus(b[1], a[1]), right = minus(a[2], b[2]), bottom = minus(a[3], b[3]);
    const Term target = below(smaller(left, right), smaller(top, bottom))
                            ? point(below(left, right) ? a[0] : a[2], z->point[1])
                            : point(z->point[0], below(top, bottom) ? a[1] : a[3]);
    const Term from = point_term(z->point);
    if (same_point(from, target)) return side_section(type, *in, target, target, route);
    const std::optional<Term> end = crossing(submodel, from, target, z->kind, box_term(b));
    // The side's end is where the same line leaves the area taken as a submodel's outline, so it
    // follows that outline and not merely the straight side the target was placed on.
    const std::optional<Term> side =
        end ? crossing(submodel, from, target, Term(submodel_a), box_term(a)) : std::nullopt;
    return side && side_section(type, *in, *side, *end, route);
}

bool route_interior_part_link(const Term& type, const Term& direction, const Term& submodel, const Term& point,
                              const Term& route) {
    const std::optional<bool> in = going_in(direction);
    const auto area = in ? drawing_area(submodel) : std::nullopt;
    const auto p = area ? coordinates(point, 2) : std::nullopt;
    if (!p) return false;
    const std::vector<Term>& a = *area;
    const Term px = (*p)[0], py = (*p)[1];
    // Nearest side first; between equals the earlier in this order.
    const Term distances[] = {minus(px, a[0]), minus(py, a[1]), minus(a[2], px), minus(a[3], py)};
    // The feet stand in the same order as the distances, since one index selects from both. The
    // qualified name is needed because the parameter `point` hides the function.
    const Term feet[] = {geometry::point(a[0], py), geometry::point(px, a[1]), geometry::point(a[2], py),
                         geometry::point(px, a[3])};
    // The strict comparison lets the earlier side keep a tie. In the area [0, 0, 100, 80] the
    // point [20, 20] has distances 20, 20, 80 and 60, so it runs to [0, 20] on the left. A point
    // beyond a side has a negative distance there, which beats the sides it lies within.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < 4; ++i)
        if (below(distances[i], distances[nearest])) nearest = i;
    return side_section(type, *in, feet[nearest], geometry::point(px, py), route);
}

}  // namespace eng
