// Route shapes: the shape a link section takes between two known end
// points (straight, right-angled or curved, by its type and the user's
// routing preferences, asked of the front end on every call and never
// kept), and the box of a bow tie placed on a route.  Routes are lists of
// [X, Y] points, finish end first; a position along a route is in
// thousandths from the start end, every segment counting the same whatever
// its length.  Points hold floats wherever a division made them.
#pragma once

#include "terms/term.h"

namespace eng {

// shape_route/4 (Type, Start, Finish, Route): a flow or squirt is
// right-angled (kink_route/3) when the preference flowRouting is the
// number 1, else straight, [Finish, Start]; an influence or relation is
// curved, [Finish, Middle, Start].  Fails, asking nothing, for any other
// type.
bool shape_route(const Term& type, const Term& start, const Term& finish, const Term& route);

// kink_route/3 (Start, Finish, Route): four points, the cross segment at
// six tenths of the way from Start to Finish: vertical when the section is
// more horizontal than vertical, else (also at 45 degrees) horizontal.
bool kink_route(const Term& start, const Term& finish, const Term& route);

// curve_route/4 (Type, Start, Finish, Middle): the midpoint of the section
// moved sideways by C/120 of its length, C the preference infRouting (an
// influence) or roleRouting (a relation) clamped to -90 .. 90.  Fails,
// asking nothing, for any other type; a reply that is no number raises the
// arithmetic error.
bool curve_route(const Term& type, const Term& start, const Term& finish, const Term& middle);

// get_middle_segment/5 (Kind, Route, Size, Along, Box): the bow tie's box
// on segment K = (N - 1) * Along // 1000 of a route of N points, counted
// from the start end, at the remaining fraction of it.  Fails when no
// segment lies there (Along 1000 or more, a route of fewer than two
// points).
bool get_middle_segment(const Term& kind, const Term& route, const Term& size, const Term& along, const Term& box);

// tie_middle/6 (Kind, P1, P2, Size, Fraction, Box): the box of Kind round
// the point Fraction of the way from P2 to P1, upright when the segment is
// more horizontal than vertical, else turned a quarter turn.
bool tie_middle(const Term& kind, const Term& p1, const Term& p2, const Term& size, const Term& fraction,
                const Term& box);

}  // namespace eng
