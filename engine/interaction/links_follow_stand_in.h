// Stand-in for the diagram interaction's links that follow a moved or
// resized element, as the drawing calls it, until the interaction provides
// it: the links attached to the element are rerouted or redrawn, each
// followed by the links attached to it.  Links drawn across submodel
// levels get no further care here.
#pragma once

#include "terms/term.h"

namespace eng {

// make_links_follow/1 (Element): update_link_route/1 for each link attached
// to the element (find_all_links/2), each followed by the same for the
// links attached to that link.  Always succeeds.
bool make_links_follow(const Term& element);

// Start-up: the drawing reaches it through its hook.
void provide_links_follow_stand_in();

}  // namespace eng
