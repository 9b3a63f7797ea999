/*
 * Relates compass points to coordinates on a box, and values to the three slices of an interval.
 * map offers its cells one by one to the continuation until that accepts one; the short form
 * accepts the first.
 */
#include "diagram/compass_grid.h"

#include "diagram/coordinates.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

Term I(int64_t i) { return Term::integer(i); }

const Atom names[3][3] = {{Atom("nw"), Atom("n"), Atom("ne")},
                          {Atom("w"), Atom("c"), Atom("e")},
                          {Atom("sw"), Atom("s"), Atom("se")}};

}  // namespace

bool map(const Term& box, const Term& compass, const Term& row, const Term& column, const Term& x, const Term& y,
         Cont k) {
    const auto b = coordinates(box, 4);
    if (!b) return false;
    const Term xs[3] = {(*b)[0], divided(plus((*b)[0], (*b)[2]), I(2)), (*b)[2]};
    const Term ys[3] = {(*b)[1], divided(plus((*b)[1], (*b)[3]), I(2)), (*b)[3]};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (offer(
                    [&] {
                        // Rows and columns count from 1. On [0, 0, 40, 20], e is row 2, column 3,
                        // at x 40 and y 10.
                        return unify(compass, Term(names[r][c])) && unify(row, I(r + 1)) && unify(column, I(c + 1)) &&
                               unify(x, xs[c]) && unify(y, ys[r]);
                    },
                    k))
                return true;
    return false;
}

bool map(const Term& box, const Term& compass, const Term& row, const Term& column, const Term& x, const Term& y) {
    return map(box, compass, row, column, x, y, [] { return true; });
}

bool slice(const Term& value, const Term& low, const Term& high, const Term& index) {
    if (!gnumber(value) || !gnumber(low) || !gnumber(high)) return false;
    // For 0..100 the quarter points are 25 and 75, so 24 gives 1, 25 gives 2 and 75 gives 3.
    // Values outside the interval fall in the nearer outer slice.
    const Term first = divided(plus(times(I(3), low), high), I(4));
    const Term third = divided(plus(low, times(I(3), high)), I(4));
    return unify(index, I(below(value, first) ? 1 : below(value, third) ? 2 : 3));
}

}  // namespace eng
