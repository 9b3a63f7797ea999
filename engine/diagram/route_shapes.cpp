/*
 * Computes route shapes and bow-tie boxes from end points given as terms. shape_route chooses by
 * type and preference between a straight pair, kink_route and curve_route, and lists the points
 * finish end first. get_middle_segment turns a position into a segment and a fraction, and
 * tie_middle makes the box there. Routes are plain results; nothing is stored between calls.
 */
#include "diagram/route_shapes.h"

#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "frontend/frontend_wrappers.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

const Atom flow_a("flow"), squirt_a("squirt"), influence_a("influence"), relation_a("relation"),
    flow_routing_a("flowRouting"), inf_routing_a("infRouting"), role_routing_a("roleRouting"), abs_a("abs"),
    int_div_a("//");

Term I(int64_t i) { return Term::integer(i); }
Term magnitude(const Term& x) { return value(Term::compound(abs_a, {x})); }

// (6 * far + 4 * near) / 10: six tenths of the way from near to far.
Term six_tenths(const Term& near, const Term& far) {
    return divided(plus(times(I(6), far), times(I(4), near)), I(10));
}

// Only an integer 1 counts, so a reply of another kind, a float 1.0 included, leaves the flow
// straight.
bool is_one(const Term& reply) {
    const Term& r = reply.deref();
    return r.is_int() && r.as_int() == 1;
}

}  // namespace

bool shape_route(const Term& type, const Term& start, const Term& finish, const Term& route) {
    const Term& t = type.deref();
    if (t.is_atom(flow_a) || t.is_atom(squirt_a)) {
        if (is_one(tk_get_pref(Term(flow_routing_a)))) return kink_route(start, finish, route);
        return unify(route, Term::list({finish, start}));
    }
    // The middle goes through a fresh variable, and the trail scope takes its binding back if
    // curve_route or the final unify fails.
    const Term mid = Term::var();
    TrailScope undo;
    if (!curve_route(type, start, finish, mid) || !unify(route, Term::list({finish, mid, start}))) return false;
    undo.keep();
    return true;
}

bool kink_route(const Term& start, const Term& finish, const Term& route) {
    const auto s = elements(start, 2), f = elements(finish, 2);
    if (!s || !f) return false;
    const Term &sx = (*s)[0], &sy = (*s)[1], &fx = (*f)[0], &fy = (*f)[1];
    // Strictly wider than tall is needed here, so a section at exactly 45 degrees takes the
    // horizontal cross segment below.
    if (above(magnitude(minus(fx, sx)), magnitude(minus(fy, sy)))) {
        // From (0, 0) to (100, 50) M is 60, and the route is (100, 50), (60, 50), (60, 0), (0, 0).
        const Term m = six_tenths(sx, fx);
        return unify(route, Term::list({finish, point(m, fy), point(m, sy), start}));
    }
    const Term m = six_tenths(sy, fy);
    return unify(route, Term::list({finish, point(fx, m), point(sx, m), start}));
}

bool curve_route(const Term& type, const Term& start, const Term& finish, const Term& middle) {
    const Term& t = type.deref();
    // The type is tested before the preference is read, so that other types ask the front end
    // nothing.
    if (!t.is_atom(influence_a) && !t.is_atom(relation_a)) return false;
    const auto s = elements(start, 2), f = elements(finish, 2);
    if (!s || !f) return false;
    const Term bend = tk_get_pref(Term(t.is_atom(influence_a) ? inf_routing_a : role_routing_a));
    const Term c = smaller(larger(bend, I(-90)), I(90));
    const Term &sx = (*s)[0], &sy = (*s)[1], &fx = (*f)[0], &fy = (*f)[1];
    // The sideways shift takes its X from the section's height and its Y from its width, which
    // sets it at right angles. From (0, 0) to (120, 0) with C = 30 the middle is (60, -30): 30/120
    // of the length 120.
    const Term mx = divided(plus(times(I(2), plus(sx, fx)), divided(times(c, minus(fy, sy)), I(30))), I(4));
    const Term my = divided(plus(times(I(2), plus(sy, fy)), divided(times(c, minus(sx, fx)), I(30))), I(4));
    return unify(middle, point(mx, my));
}

bool get_middle_segment(const Term& kind, const Term& route, const Term& size, const Term& along, const Term& box) {
    std::vector<Term> points;
    if (!list_to_vector(route, points) || points.size() < 2) return false;
    // With four points and Along 500, steps is 1500, K is 1 and the fraction 0.5, so the tie sits
    // halfway between points[1] and points[2].
    const Term steps = times(I(static_cast<int64_t>(points.size()) - 1), along);
    const Term k = value(Term::compound(int_div_a, {steps, I(1000)}));
    const Term fraction = minus(divided(steps, I(1000)), k);
    // Segment K from the start end: P2 has K points after it, P1 is the
    // point before P2.
    const int64_t after = k.as_int();
    const int64_t p2 = static_cast<int64_t>(points.size()) - 1 - after;
    // At Along 1000 K equals the number of segments and P2 becomes 0, which has no point before
    // it.
    if (after < 0 || p2 < 1) return false;
    return tie_middle(kind, points[p2 - 1], points[p2], size, fraction, box);
}

bool tie_middle(const Term& kind, const Term& p1, const Term& p2, const Term& size, const Term& fraction,
                const Term& box) {
    const auto a = elements(p1, 2), b = elements(p2, 2);
    if (!a || !b) return false;
    const Term &x1 = (*a)[0], &y1 = (*a)[1], &x2 = (*b)[0], &y2 = (*b)[1];
    // Fraction 0 is P2, the end nearer the start, matching the direction in which positions count.
    const Term mx = plus(x2, times(fraction, minus(x1, x2)));
    const Term my = plus(y2, times(fraction, minus(y1, y2)));
    if (below(magnitude(minus(y2, y1)), magnitude(minus(x2, x1)))) return make_bounding_box(kind, mx, my, size, box);
    // Turned: the kind's half-width along y, the half-height along x.
    const Term swapped = Term::var();
    TrailScope undo;
    // The centre goes in with its axes exchanged and the corners are exchanged back. If the box
    // round (50, 10) is [42, 6, 58, 14], the tie at (10, 50) gets [6, 42, 14, 58].
    if (!make_bounding_box(kind, my, mx, size, swapped)) return false;
    const auto s = elements(swapped, 4);
    if (!s || !unify(box, geometry::box((*s)[1], (*s)[0], (*s)[3], (*s)[2]))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
