/*
 * Finds the nearest perpendicular foot on a route in plain doubles, keeping the best candidate in
 * one pass over the segments. The input is read into points first, so a malformed one fails before
 * anything is bound, and the answer is unified only after the whole route has been seen.
 */
#include "diagram/route_geometry_stand_in.h"

#include <cmath>
#include <optional>
#include <vector>

#include "editing/border_nodes.h"
#include "modelfiles/service_hooks.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

Term real(double d) { return Term::flt(d); }
Term point_term(double x, double y) { return Term::list({real(x), real(y)}); }

// The foot is kept as a term because ties are broken by the standard order of terms.
struct Candidate {
    double distance;
    Term foot;
    double along;
};

}  // namespace

bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along) {
    const std::optional<Point> p = point_of(point);
    std::vector<Term> items;
    if (!p || !list_to_vector(route, items)) return false;
    std::vector<Point> points;
    for (const Term& item : items) {
        const std::optional<Point> q = point_of(item);
        if (!q) return false;
        points.push_back(*q);
    }
    const std::size_t n = points.size();
    std::optional<Candidate> best;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point a = points[i], b = points[i + 1];
        const double dx = a.x - b.x, dy = a.y - b.y;
        // A pair without length has no line to drop a perpendicular on, and LEN would be zero.
        if (dx == 0 && dy == 0) continue;
        const double len = std::sqrt(dx * dx + dy * dy);
        // The sign of S is needed to step from the point to the foot; only the stored distance
        // drops it.
        const double s = ((p->x - b.x) * dy - (p->y - b.y) * dx) / len;
        const double fx = p->x - s * dy / len, fy = p->y + s * dx / len;
        const double t = dy * dy >= dx * dx ? (fy - b.y) / (a.y - b.y) : (fx - b.x) / (a.x - b.x);
        if (!(t >= 0 && t < 1)) continue;
        const double after_b = static_cast<double>(n - 1 - (i + 1));
        // With four points, the first pair and T = 0.5, two points follow B and Along is 1000 *
        // 2.5 / 3, about 833.3.
        Candidate c{std::fabs(s), point_term(fx, fy), 1000 * (after_b + t) / static_cast<double>(n - 1)};
        const bool better = !best || c.distance < best->distance ||
                            (c.distance == best->distance &&
                             (compare(c.foot, best->foot) < 0 ||
                              (compare(c.foot, best->foot) == 0 && c.along < best->along)));
        if (better) best = c;
    }
    if (!best) return false;
    // Without keep(), the bindings of an earlier unify are undone when a later one fails.
    TrailScope undo;
    if (!unify(distance, real(best->distance)) || !unify(foot, best->foot) || !unify(along, real(best->along)))
        return false;
    undo.keep();
    return true;
}

void provide_route_geometry_stand_in() {
    hooks::closest_centre.fill(closest_centre);
}

}  // namespace eng
