/*
 * Computes where a straight line leaves the outline of a drawn component, with all arithmetic done
 * on Terms through the geometry helpers. crossing_point shifts the target sideways, finds the
 * crossing with the plain box, and then picks the answer by kind: that box point, a circle about
 * the start, a rounded corner or a cloud lobe. The circle and box solvers are shared by these
 * cases and also offered on their own. The box solver relies on the start lying inside the box,
 * while the circle solver takes the whole line and keeps the later of two crossings.
 */
#include "diagram/outline_crossings.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/coordinates.h"
#include "diagram/session_access.h"
#include "model/class_catalogue.h"
#include "modelfiles/service_hooks.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

const Atom flow_a("flow"), function_a("function"), compartment_a("compartment"), channel_a("channel"),
    state_a("state"), variable_a("variable"), submodel_a("submodel"), cloud_a("cloud"), minus_a("-");

Term I(int64_t i) { return Term::integer(i); }

// A line's parameter along it and the point reached there.
struct Crossing {
    // T is 0 at the line's start and 1 at start + (dx, dy); it may be negative or above 1, since
    // the line is not cut off at either end.
    Term t, point;
};

// Solves the quadratic for the line and the circle and returns the crossing with the larger T, the
// way out rather than the way in. With centre and start at (0, 0), radius 5 and direction (3, 4):
// length is 25, disc is 625 and dot is 0, so T = 25 / 25 = 1 and the point is (3, 4).
std::optional<Crossing> circle_crossing(const Term& cx, const Term& cy, const Term& r, const Term& sx, const Term& sy,
                                        const Term& dx, const Term& dy) {
    const Term tolerance = Term::flt(0.0001), least = Term::flt(-0.0001);
    const Term length = plus(times(dx, dx), times(dy, dy));
    // Length is the squared length of the direction and the divisor below, so a line of no
    // direction has to stop here.
    if (!above(length, I(0))) return std::nullopt;
    const Term ex = minus(cx, sx), ey = minus(cy, sy);
    const Term cross = minus(times(dx, ey), times(dy, ex));
    // The cross product measures how far the line passes from the centre, so disc is positive when
    // the line cuts the circle and negative when it misses.
    const Term disc = minus(times(times(r, r), length), times(cross, cross));
    if (!above(disc, least)) return std::nullopt;
    const Term dot = plus(times(dx, ex), times(dy, ey));
    // Within the tolerance disc may be slightly negative, so a tangent uses the foot of the
    // perpendicular and takes no square root.
    const Term t = below(disc, tolerance) ? divided(dot, length) : divided(plus(dot, square_root(disc)), length);
    return Crossing{t, point(plus(sx, times(t, dx)), plus(sy, times(t, dy)))};
}

// On each axis the larger parameter belongs to the side lying ahead, given a start inside the box,
// and the smaller of the two axes is the side met first. From (5, 5) towards (25, 15) in [0, 0,
// 10, 10]: px is 0.25 and py is 0.5, so the line leaves at (10, 7.5).
std::optional<Term> box_crossing(const std::vector<Term>& s, const std::vector<Term>& a, const std::vector<Term>& b) {
    const Term zero = Term::flt(0.0);
    const Term ddx = minus(a[0], s[0]), ddy = minus(a[1], s[1]);
    // A line parallel to an axis never reaches the sides across the other one, and skipping that
    // axis also avoids dividing by zero.
    const bool flat_x = same_value(ddx, zero), flat_y = same_value(ddy, zero);
    if (flat_x && flat_y) return std::nullopt;
    std::optional<Term> px, py;
    if (!flat_x) px = larger(divided(minus(b[2], s[0]), ddx), divided(minus(b[0], s[0]), ddx));
    if (!flat_y) py = larger(divided(minus(b[3], s[1]), ddy), divided(minus(b[1], s[1]), ddy));
    const Term p = !px ? *py : !py ? *px : smaller(*px, *py);
    return point(plus(s[0], times(p, ddx)), plus(s[1], times(p, ddy)));
}

// A box 80 wide and 40 high with a size of 100 gives 40 * 100 / 400 = 10. At a size of 200 the
// radius is half the shorter side, so the corners meet.
std::optional<Term> corner_radius(const Term& element, const std::vector<Term>& b) {
    const Term size = Term::var();
    TrailScope undo;
    if (!hooks::get_box_size(element, Term(submodel_a), size)) return std::nullopt;
    return divided(times(smaller(minus(b[3], b[1]), minus(b[2], b[0])), size), I(400));
}

// The three lobes of a cloud in Box: their radius and centres.
struct Lobes {
    Term radius;
    std::vector<Term> centres;
};

// For [0, 0, 60, 30] the radius is 10 and the centres are (20, 20), (40, 20) and (30, 10). The
// lobes just touch the top and bottom of the box.
Lobes cloud_lobes(const std::vector<Term>& b) {
    const Term three = I(3), two = I(2);
    const Term lower = divided(plus(b[1], times(two, b[3])), three);
    return Lobes{divided(minus(b[3], b[1]), three),
                 {point(divided(plus(times(two, b[0]), b[2]), three), lower),
                  point(divided(plus(b[0], times(two, b[2])), three), lower),
                  point(divided(plus(b[0], b[2]), two), divided(plus(times(two, b[1]), b[3]), three))}};
}

// The plain box crossing stands unless the line leaves through one of the four rounded corners. In
// [0, 0, 100, 100] with radius 10, a line from (50, 50) towards (100, 100) meets the corner circle
// about (90, 90) near (97.07, 97.07), beyond the centre on both axes, so that point replaces (100,
// 100). Towards (100, 50) every corner circle is missed and the box point is kept.
std::optional<Term> submodel_crossing(const Term& element, const std::vector<Term>& s, const Term& dx, const Term& dy,
                                      const std::vector<Term>& b, const Term& box_point) {
    const std::optional<Term> r = corner_radius(element, b);
    if (!r) return std::nullopt;
    const Term left = plus(b[0], *r), top = plus(b[1], *r), right = minus(b[2], *r), bottom = minus(b[3], *r);
    // Each corner: its circle's centre, and whether a crossing lies in its
    // quarter (strictly beyond the centre on both axes).
    const struct {
        // The corners refer to the four locals above rather than copying them, so those must
        // outlive the table.
        const Term &cx, &cy;
        bool west, north;
    } corners[] = {{left, top, true, true}, {left, bottom, true, false}, {right, top, false, true},
                   {right, bottom, false, false}};
    for (const auto& c : corners) {
        const std::optional<Crossing> q = circle_crossing(c.cx, c.cy, *r, s[0], s[1], dx, dy);
        if (!q) continue;
        // A point is a list [X, Y]: its head is X, and the head of its tail is Y.
        const Term& qx = q->point.arg(0);
        const Term& qy = q->point.arg(1).arg(0);
        if ((c.west ? below(qx, c.cx) : above(qx, c.cx)) && (c.north ? below(qy, c.cy) : above(qy, c.cy)))
            return q->point;
    }
    return box_point;
}

// The lobes overlap or stand side by side, so a line can cross several; the outline is left at the
// crossing with the greatest T.
std::optional<Term> cloud_crossing(const std::vector<Term>& s, const Term& dx, const Term& dy,
                                   const std::vector<Term>& b) {
    const Lobes lobes = cloud_lobes(b);
    std::vector<Term> pairs;
    for (const Term& centre : lobes.centres)
        if (auto q = circle_crossing(centre.arg(0), centre.arg(1).arg(0), lobes.radius, s[0], s[1], dx, dy))
            pairs.push_back(Term::compound(minus_a, {q->t, q->point}));
    if (pairs.empty()) return std::nullopt;
    // Sorting the T-Point terms, together with the strict comparison below, gives lobes of equal T
    // to the one first in term order, whatever order the lobes were tried in.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Term& x, const Term& y) { return compare(x, y) < 0; });
    const Term* farthest = &pairs.front();
    for (const Term& p : pairs)
        if (above(p.arg(0), farthest->arg(0))) farthest = &p;
    return farthest->arg(1);
}

bool is_point(const std::vector<Term>& b) { return same_value(b[0], b[2]) && same_value(b[1], b[3]); }

// The corner of a box that is a single point, as the box stores it.
bool stored_point(const Term& box, const Term& point) {
    // Reads the items as stored, without turning them into coordinate values. The result is used
    // unchecked, so box must already be known to be a list of four.
    const auto stored = elements(box, 4);
    return unify(point, geometry::point((*stored)[0], (*stored)[1]));
}

}  // namespace

bool get_box_crossing(const Term& start, const Term& target, const Term& box, const Term& point) {
    const auto s = coordinates(start, 2), t = coordinates(target, 2), b = coordinates(box, 4);
    if (!s || !t || !b) return false;
    const std::optional<Term> p = box_crossing(*s, *t, *b);
    return p && unify(point, *p);
}

// T and the point are bound together or not at all: undo releases T again when the point does not
// unify.
bool get_circle_crossings(const Term& centre, const Term& radius, const Term& start, const Term& dx, const Term& dy,
                          const Term& t, const Term& point) {
    const auto c = coordinates(centre, 2), s = coordinates(start, 2);
    if (!c || !s) return false;
    const std::optional<Crossing> q = circle_crossing((*c)[0], (*c)[1], radius, (*s)[0], (*s)[1], dx, dy);
    TrailScope undo;
    if (!q || !unify(t, q->t) || !unify(point, q->point)) return false;
    undo.keep();
    return true;
}

bool get_submodel_corner_radius(const Term& element, const Term& box, const Term& radius) {
    const auto b = coordinates(box, 4);
    const std::optional<Term> r = b ? corner_radius(element, *b) : std::nullopt;
    return r && unify(radius, *r);
}

// Offers the lobes one by one, each with the same radius, and stops at the first offer accepted;
// false means all three were declined.
bool get_cloud_centres(const Term& box, const Term& radius, const Term& centre, Cont k) {
    const auto b = coordinates(box, 4);
    if (!b) return false;
    const Lobes lobes = cloud_lobes(*b);
    for (const Term& c : lobes.centres)
        if (offer([&] { return unify(radius, lobes.radius) && unify(centre, c); }, k)) return true;
    return false;
}

// The single-point test comes before Start and Target are taken apart, so such a box answers even
// when they are not coordinates.
bool crossing_point(const Term& element, const Term& start, const Term& target, const Term& kind, const Term& box,
                    const Term& offset, const Term& point) {
    const auto b = coordinates(box, 4);
    if (!b) return false;
    if (is_point(*b)) return stored_point(box, point);
    const auto s = coordinates(start, 2), t = coordinates(target, 2);
    return s && t && crossing_point(element, *s, *t, kind, box, *b, offset, point);
}

// The single-point test is repeated because callers holding coordinates enter here directly. Box
// and b must describe the same box.
bool crossing_point(const Term& element, const std::vector<Term>& s, const std::vector<Term>& t, const Term& kind,
                    const Term& box, const std::vector<Term>& b, const Term& offset, const Term& point) {
    if (is_point(b)) return stored_point(box, point);
    if (!kind.deref().is_atom()) return false;
    // The aim point: Target moved at right angles to the line.
    const Term aim_x = minus(t[0], times(offset, minus(t[1], s[1])));
    // The shift is Offset times the line turned a quarter: from (0, 0) to (10, 0) with offset 0.5
    // the aim point is (10, 5), which is lower on the screen.
    const Term aim_y = plus(t[1], times(offset, minus(t[0], s[0])));
    // Done for every kind, including those that ignore the box point, so an aim point equal to the
    // start fails here for all of them.
    const std::optional<Term> box_point = box_crossing(s, {aim_x, aim_y}, b);
    if (!box_point) return false;
    const Term dx = minus(aim_x, s[0]), dy = minus(aim_y, s[1]);
    const Atom k = kind.deref().as_atom();
    // Stays empty for a kind without an outline, and the final test then turns that into failure.
    std::optional<Term> answer;
    if (k == flow_a || k == function_a || k == compartment_a || k == channel_a || k == state_a)
        answer = box_point;
    else if (k == variable_a) {
        // The radius is the distance from the start to the box's left side, so it fits the drawn
        // circle when the start is the box's centre: 20 - 10 = 10 for a start at (20, 20) in [10,
        // 10, 30, 30].
        if (auto q = circle_crossing(s[0], s[1], minus(s[0], b[0]), s[0], s[1], dx, dy)) answer = q->point;
    } else if (k == submodel_a)
        answer = submodel_crossing(element, s, dx, dy, b, *box_point);
    else if (class_has_sort(k, cloud_a))
        answer = cloud_crossing(s, dx, dy, b);
    return answer && unify(point, *answer);
}

// The box [0, 0, 5, 4] gives the point [2.5, 2.0].
bool middle(const Term& box, const Term& point) {
    const auto b = coordinates(box, 4);
    const Term two = I(2);
    return b && unify(point, geometry::point(divided(plus((*b)[0], (*b)[2]), two),
                                             divided(plus((*b)[1], (*b)[3]), two)));
}

void provide_outline_crossings() {
    hooks::middle.fill([](const Term& box, const Term& point) { return middle(box, point); });
}

}  // namespace eng
