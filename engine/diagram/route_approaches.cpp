/*
 * Works out where a point meets a route by dropping a perpendicular from it on each segment. The
 * relations share approaches(), which reads both terms as coordinates and gathers one approach
 * term per segment that has a foot. any_distance offers these in route order, while closest_centre
 * sorts them and offers only the nearest. The arithmetic runs on terms through the geometry
 * helpers. get_caption_anchor stands apart and reads just the first three points of a curve.
 */
#include "diagram/route_approaches.h"

#include <optional>
#include <vector>

#include "diagram/coordinates.h"
#include "modelfiles/service_hooks.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

const Atom approach_a("approach"), abs_a("abs");

Term I(int64_t i) { return Term::integer(i); }

// The points of a route as coordinate values; empty when any is malformed.
std::optional<std::vector<std::vector<Term>>> route_points(const Term& route) {
    std::vector<Term> items;
    if (!list_to_vector(route, items)) return std::nullopt;
    std::vector<std::vector<Term>> points;
    for (const Term& item : items) {
        auto p = coordinates(item, 2);
        if (!p) return std::nullopt;
        points.push_back(std::move(*p));
    }
    return points;
}

// The approach of P to the segment from B (nearer the start end) to A, with
// `after` route points beyond B and `steps` segments in the route.
std::optional<Term> segment_approach(const std::vector<Term>& p, const std::vector<Term>& a,
                                     const std::vector<Term>& b, int64_t after, int64_t steps) {
    const Term dx = minus(a[0], b[0]), dy = minus(a[1], b[1]);
    const Term length = square_root(plus(times(dx, dx), times(dy, dy)));
    // Coincident points have no direction, and the divisions by length below would divide by zero.
    if (!above(length, I(0))) return std::nullopt;
    // T is the signed distance, its sign telling the side of the line, which the foot needs. With
    // B (0, 0), A (100, 0) and P (30, 40), T is -40 and the foot (30, 0).
    const Term t = divided(minus(times(minus(p[0], b[0]), dy), times(minus(p[1], b[1]), dx)), length);
    const Term fx = minus(p[0], divided(times(t, dy), length));
    const Term fy = plus(p[1], divided(times(t, dx), length));
    // Reading F on the longer axis keeps the divisor away from zero, since a segment with length
    // has extent there.
    const bool tall = !below(times(dy, dy), times(dx, dx));
    const Term f = tall ? divided(minus(fy, b[1]), minus(a[1], b[1])) : divided(minus(fx, b[0]), minus(a[0], b[0]));
    // F = 1 is left out because that position counts as F = 0 of the next segment towards the
    // finish.
    if (below(f, I(0)) || !below(f, I(1))) return std::nullopt;
    // With F = 0.3, one point after B and two segments, this is 1000 * 1.3 / 2 = 650.
    const Term along = divided(times(I(1000), plus(I(after), f)), I(steps));
    // The distance comes first so that sorting the terms sorts by distance; abs drops the side.
    return Term::compound(approach_a, {value(Term::compound(abs_a, {t})), point(fx, fy), along});
}

// Empty optional means malformed input; an empty vector means that no segment has a foot, as for a
// route of one point.
std::optional<std::vector<Term>> approaches(const Term& point, const Term& route) {
    const auto p = coordinates(point, 2);
    const auto points = p ? route_points(route) : std::nullopt;
    if (!points) return std::nullopt;
    const int64_t n = static_cast<int64_t>(points->size());
    std::vector<Term> found;
    // Point I + 1 is the segment's B, which leaves N - I - 2 points after it.
    for (int64_t i = 0; i + 1 < n; ++i)
        if (auto a = segment_approach(*p, (*points)[i], (*points)[i + 1], n - i - 2, n - 1)) found.push_back(*a);
    return found;
}

}  // namespace

bool any_distance(const Term& point, const Term& route, const Term& approach, Cont k) {
    const auto found = approaches(point, route);
    if (!found) return false;
    for (const Term& a : *found)
        if (offer([&] { return unify(approach, a); }, k)) return true;
    return false;
}

bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along,
                    Cont k) {
    auto found = approaches(point, route);
    if (!found || found->empty()) return false;
    sort_terms(*found, true);
    // The set is ordered by distance first: the front is the least.
    const Term least = found->front().arg(0);
    for (const Term& a : *found) {
        // Equal distances stand together after the sort, so the first different one ends the
        // search.
        if (!same_value(a.arg(0), least)) break;
        if (offer([&] { return unify(distance, a.arg(0)) && unify(foot, a.arg(1)) && unify(along, a.arg(2)); }, k))
            return true;
    }
    return false;
}

bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot,
                    const Term& along) {
    return closest_centre(point, route, distance, foot, along, [] { return true; });
}

bool get_caption_anchor(const Term& route, const Term& box) {
    std::vector<Term> items;
    if (!list_to_vector(route, items) || items.size() < 3) return false;
    std::vector<std::vector<Term>> p;
    for (std::size_t i = 0; i < 3; ++i) {
        auto q = coordinates(items[i], 2);
        if (!q) return false;
        p.push_back(std::move(*q));
    }
    // The curve at its halfway parameter weighs the points 1/4, 1/2, 1/4: 0, 40 and 100 give 0 +
    // 20 + 25 = 45.
    const auto mid = [&](std::size_t axis) {
        return plus(plus(divided(p[0][axis], I(4)), divided(p[1][axis], I(2))), divided(p[2][axis], I(4)));
    };
    const Term x = mid(0), y = mid(1);
    return unify(box, geometry::box(x, y, x, y));
}

void provide_route_approaches() {
    // The lambda picks the overload without a continuation, which settles for the first answer.
    hooks::closest_centre.fill([](const Term& point, const Term& route, const Term& distance, const Term& foot,
                                  const Term& along) { return closest_centre(point, route, distance, foot, along); });
}

}  // namespace eng
