// Stand-in for the drawing's route geometry, as the upgrade of older model
// files uses it, until the diagram provides it: the nearest foot of a
// perpendicular on a route.
#pragma once

#include "terms/term.h"

namespace eng {

// closest_centre/5 (Point, Route, Distance, Foot, Along): over each pair of
// consecutive route points A, B (B the later) that do not coincide, the
// foot of the perpendicular from Point on the line through them, when it
// lies at a fraction T from B towards A with 0 <= T < 1 (T read on the
// vertical axis when the pair is at least as tall as wide, else on the
// horizontal one).  Gives the nearest foot, its distance and its Along,
// 1000 * (R + T) / (N - 1) with R the points after B and N the points of
// the route; among equal distances the first in the standard order of the
// foot, then Along.  Fails when no pair has a foot.
bool closest_centre(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along);

// Start-up: the upgrade steps reach these through their hooks.
void provide_route_geometry_stand_in();

}  // namespace eng
