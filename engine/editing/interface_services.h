// What the interface reader asks of later folders once it has joined
// links: the menu commands route the joined chains again, the drawing
// drops the lines still being drawn.  Both are filled at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// reroute_sections/1 (Sections): each link chain of each listed section
// drawn again from its first section's start to its last section's end.
extern Hook<bool(const Term& sections)> reroute_sections;

// remove_old_incomplete/0: the drawing of any link still being drawn is
// removed from every window.
extern Hook<bool()> remove_old_incomplete;

}  // namespace eng::hooks
