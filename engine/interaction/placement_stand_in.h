// Stand-in for the diagram interaction's redrawing of links and colours,
// as the link chain verbs use them, until the interaction provides them;
// nothing is drawn yet.
#pragma once

#include "terms/term.h"

namespace eng {

// move_link/1 (Arc) and spread_colour/2 (Element, Mode): would redraw the
// arc and the links attached to it, and recolour the element and what its
// status affects; nothing is drawn yet.  Always succeed.
bool move_link(const Term& arc);
bool spread_colour(const Term& element, const Term& mode);

// Start-up: model editing reaches these through its hooks.
void provide_placement_stand_in();

}  // namespace eng
