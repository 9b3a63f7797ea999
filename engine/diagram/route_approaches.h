// Where a point meets a route: the foot of the perpendicular from the point
// on each segment, the nearest of those feet, and the caption anchor in the
// middle of a curve.  Routes list their points finish end first; a position
// along a route is in thousandths from the route's last point (the start
// end), every segment counting the same whatever its length.  Malformed
// points and routes make these relations fail, never raise.
#pragma once

#include "terms/trail.h"

namespace eng {

// any_distance/3 (Point, Route, Approach): for each segment from the
// route's first to its last, approach(Distance, Foot, Along): the distance
// of Point from the segment's line (a float), the foot of the
// perpendicular and its position along the route.  A segment counts only
// when it has length and the foot lies at a fraction F of the way from its
// later point towards its earlier one with 0 <= F < 1, F read on the
// segment's longer axis.
bool any_distance(const Term& point, const Term& route, const Term& approach, Cont k);

// closest_centre/5 (Point, Route, Distance, Foot, Along): the approaches as
// a sorted set, then each one of least distance in the set's order (several
// when segments are equally near).  Fails when no segment has a foot.
bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along,
                    Cont k);
bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot,
                    const Term& along);  // the first answer, its bindings kept

// get_caption_anchor/2 (Route, Box): the middle of the quadratic curve
// through the route's first three points, as a point box [X, Y, X, Y].
// Fails for a route of fewer than three points.
bool get_caption_anchor(const Term& route, const Term& box);

// Start-up: the upgrade of older model files reaches closest_centre/5
// through its hook.
void provide_route_approaches();

}  // namespace eng
