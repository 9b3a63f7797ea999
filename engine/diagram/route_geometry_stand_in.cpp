#include "diagram/route_geometry_stand_in.h"

#include <cmath>
#include <optional>
#include <vector>

#include "modelfiles/service_hooks.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

struct XY {
    double x, y;
};

std::optional<double> number(const Term& t) {
    const Term d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

std::optional<std::vector<double>> numbers(const Term& list, std::size_t count) {
    std::vector<double> out;
    Term rest = list.deref();
    while (rest.is_compound(atoms::dot, 2) && out.size() <= count) {
        const std::optional<double> n = number(rest.arg(0));
        if (!n) return std::nullopt;
        out.push_back(*n);
        rest = rest.arg(1).deref();
    }
    if (!rest.is_atom(atoms::nil) || out.size() != count) return std::nullopt;
    return out;
}

std::optional<XY> point_of(const Term& t) {
    const auto n = numbers(t, 2);
    if (!n) return std::nullopt;
    return XY{(*n)[0], (*n)[1]};
}

Term real(double d) { return Term::flt(d); }
Term point_term(double x, double y) { return Term::list({real(x), real(y)}); }

struct Candidate {
    double distance;
    Term foot;
    double along;
};

}  // namespace

bool middle(const Term& box, const Term& point) {
    const auto b = numbers(box, 4);
    if (!b) return false;
    return unify(point, point_term(((*b)[0] + (*b)[2]) / 2, ((*b)[1] + (*b)[3]) / 2));
}

bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along) {
    const std::optional<XY> p = point_of(point);
    if (!p) return false;
    std::vector<XY> points;
    Term rest = route.deref();
    while (rest.is_compound(atoms::dot, 2)) {
        const std::optional<XY> q = point_of(rest.arg(0));
        if (!q) return false;
        points.push_back(*q);
        rest = rest.arg(1).deref();
    }
    const std::size_t n = points.size();
    std::optional<Candidate> best;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const XY a = points[i], b = points[i + 1];
        const double dx = a.x - b.x, dy = a.y - b.y;
        if (dx == 0 && dy == 0) continue;
        const double len = std::sqrt(dx * dx + dy * dy);
        const double s = ((p->x - b.x) * dy - (p->y - b.y) * dx) / len;
        const double fx = p->x - s * dy / len, fy = p->y + s * dx / len;
        const double t = dy * dy >= dx * dx ? (fy - b.y) / (a.y - b.y) : (fx - b.x) / (a.x - b.x);
        if (!(t >= 0 && t < 1)) continue;
        const double after_b = static_cast<double>(n - 1 - (i + 1));
        Candidate c{std::fabs(s), point_term(fx, fy), 1000 * (after_b + t) / static_cast<double>(n - 1)};
        const bool better = !best || c.distance < best->distance ||
                            (c.distance == best->distance &&
                             (compare(c.foot, best->foot) < 0 ||
                              (compare(c.foot, best->foot) == 0 && c.along < best->along)));
        if (better) best = c;
    }
    if (!best) return false;
    TrailScope undo;
    if (!unify(distance, real(best->distance)) || !unify(foot, best->foot) || !unify(along, real(best->along)))
        return false;
    undo.keep();
    return true;
}

void provide_route_geometry_stand_in() {
    hooks::middle.fill(middle);
    hooks::closest_centre.fill(closest_centre);
}

}  // namespace eng
