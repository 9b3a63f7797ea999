// Stand-in for the diagram interaction's redrawing of links, as the link
// chain verbs use it, until the interaction provides it; nothing is drawn
// yet.
#pragma once

#include "terms/term.h"

namespace eng {

// move_link/1 (Arc): would redraw the arc and the links attached to it;
// nothing is drawn yet.  Always succeeds.
bool move_link(const Term& arc);

// Start-up: model editing reaches it through its hook.
void provide_placement_stand_in();

}  // namespace eng
