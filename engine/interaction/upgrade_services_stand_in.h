// Stand-in for the diagram interaction services that the upgrade of older
// model files uses, until the interaction provides them: the position of a
// point relative to a middle or around a box.
#pragma once

#include "terms/term.h"

namespace eng {

// relativize_centre/4 (A, B, P, R): R = P - (A + B) / 2, by real division.
bool relativize_centre(const Term& a, const Term& b, const Term& p, const Term& r);

// get_posn_around/3 (Point, Box, Along): round(1000 * atan2(Py - My,
// Px - Mx) / 6.28319) mod 1000, [Mx, My] the middle of Box, an exact half
// rounded to the even neighbour; an integer from 0 to 999.
bool get_posn_around(const Term& point, const Term& box, const Term& along);

// Start-up: the upgrade steps reach these through their hooks.
void provide_upgrade_services_stand_in();

}  // namespace eng
