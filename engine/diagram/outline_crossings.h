// Where a link meets an outline: a line that starts inside a component
// leaves its outline at one point, and links are drawn from there rather
// than from the centre.  The outline of each drawing style: the box itself
// for flow (the bow tie's box), function, compartment, channel and state; a
// circle about the line's start for variable; the box with corners rounded
// by the corner radius for submodel; three lobe circles for a cloud; none
// for any other style.  Points are [X, Y], boxes [X1, Y1, X2, Y2], y grows
// downwards; computed points are floats.
#pragma once

#include <vector>

#include "terms/trail.h"

namespace eng {

// crossing_point/7 (Element, Start, Target, Kind, Box, Offset, Point): where
// the line from Start towards Target, Target moved sideways by Offset times
// the line's length, leaves the outline of Kind drawn in Box.  A box that
// is a single point gives that point as stored, for every Kind.  Element
// serves only to find the submodel box size.  Fails for a style without an
// outline, when a variable's circle or every cloud lobe is missed, when the
// submodel box size cannot be found, and when the aim point equals Start
// (a line of no direction leaves nowhere).
bool crossing_point(const Term& element, const Term& start, const Term& target, const Term& kind, const Term& box,
                    const Term& offset, const Term& point);

// crossing_point/7 for a caller that holds Start, Target and Box already
// taken apart as coordinate values (two, two and four); Box is given whole
// as well, for a box that is a single point.
bool crossing_point(const Term& element, const std::vector<Term>& start, const std::vector<Term>& target,
                    const Term& kind, const Term& box, const std::vector<Term>& corners, const Term& offset,
                    const Term& point);

// get_box_crossing/4 (Start, Target, Box, Point): where the ray from Start,
// inside Box, through Target leaves Box.  Fails when Target equals Start.
bool get_box_crossing(const Term& start, const Term& target, const Term& box, const Term& point);

// get_circle_crossings/7 (Centre, Radius, Start, Dx, Dy, T, Point): the
// crossing of the line Start + T * (Dx, Dy) with the circle that has the
// larger T, a tangent within 0.0001 counting as one crossing.  Fails when
// the line misses the circle or has no direction.
bool get_circle_crossings(const Term& centre, const Term& radius, const Term& start, const Term& dx, const Term& dy,
                          const Term& t, const Term& point);

// get_submodel_corner_radius/3 (Element, Box, Radius): min(height, width)
// times the submodel box size of the element's top-level model, over 400.
bool get_submodel_corner_radius(const Term& element, const Term& box, const Term& radius);

// get_cloud_centres/3 (Box, Radius, Centre): the three lobes of a cloud, of
// radius (Y2 - Y1) / 3: lower left, lower right, upper middle.
bool get_cloud_centres(const Term& box, const Term& radius, const Term& centre, Cont k);

// middle/2 (Box, Middle): [(X1 + X2) / 2, (Y1 + Y2) / 2], floats.  Fails
// for anything but four coordinates.
bool middle(const Term& box, const Term& point);

// Start-up: the upgrade of older model files reaches middle/2 through its
// hook.
void provide_outline_crossings();

}  // namespace eng
