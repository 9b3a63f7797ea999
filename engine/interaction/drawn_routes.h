// The routes of a link just made from the link drawn out by the pointer:
// each new section takes the curve of the route drawn in its home, each
// border node the place where that route met the submodel's edge; and the
// arithmetic of points around a box and about a middle that it uses.
#pragma once

#include "terms/term.h"

namespace eng {

// reuse_route/2 (Kind, Section): Section and every earlier section of its
// chain take the pending routes drawn in their homes (get_incomplete/1):
// a first pass places the border nodes at their ends and records the
// route's second point for the section; a second pass, most recent record
// first, sets each section's curve ([550, 1000] for a flow or squirt, else
// the point relative to the middle of its end points), redraws it, makes
// its links follow and, for the last section of a relation or the bow-tie
// section of a flow or squirt, opens its caption for editing.  Always
// succeeds.
bool reuse_route(const Term& kind, const Term& section);

// get_posn_around/3 (Point, Box, Position): round(1000 * atan2(Y - MY,
// X - MX) / 6.28319) modulo 1000, (MX, MY) the middle of Box, a half to
// the even neighbour: an integer 0 to 999, 0 east, 250 south.  Fails for
// a point or box that is not numbers.
bool get_posn_around(const Term& point, const Term& box, const Term& position);

// relativize_centre/4 (EndA, EndB, Point, Relative): Point less the middle
// of EndA and EndB, as floats.  Fails for points that are not numbers.
bool relativize_centre(const Term& end_a, const Term& end_b, const Term& point, const Term& relative);

// Start-up: the upgrade of older model files reaches the arithmetic
// through its hooks.
void provide_drawn_routes();

}  // namespace eng
