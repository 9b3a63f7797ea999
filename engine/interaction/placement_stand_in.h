// Stand-in for the diagram interaction's colours as the link chain verbs
// use them, until the interaction provides them; nothing is drawn yet.
#pragma once

#include "terms/term.h"

namespace eng {

// spread_colour/2 (Element, Mode): would recolour the element and what its
// status affects; nothing is drawn yet.  Always succeeds.
bool spread_colour(const Term& element, const Term& mode);

// Start-up: model editing reaches these through its hooks.
void provide_placement_stand_in();

}  // namespace eng
