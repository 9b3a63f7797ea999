// What the drawing asks of the diagram interaction, which comes later in
// the layering and fills these hooks at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// make_links_follow/1 (Element): every link attached to the element is
// rerouted or redrawn (update_link_route/1), each followed by the links
// attached to it.
extern Hook<void(const Term& element)> make_links_follow;

// drag_drawn_again/1 (Window): a window drawn again whole while a drag
// moves the selection gets back what the drag keeps on its canvas: the
// items of what moves tagged /moving/, shifted as far as a quick drag has
// carried them.  Nothing until filled.
extern Hook<void(const Term& window)> drag_drawn_again;

}  // namespace eng::hooks
