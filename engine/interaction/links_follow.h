// Links that follow: whatever moved, changed size or was routed anew has
// the links that end at it routed again and redrawn, and the links that
// end at those, depth first.  Nothing in the model changes here; only a
// full redraw records what the drawing records while it draws.
//
// Every call keeps the set of links it has already followed and follows
// none twice, so a model whose links hang on one another in a cycle (a
// damaged file) cannot send it round without end.  Positions are read
// from the store, so a link routed once within a call is routed right.
#pragma once

#include "terms/term.h"

namespace eng {

// move_link/1 (Link): routes and redraws Link (update_link_route/1), then
// makes the links attached to it follow.  Fails when the redrawing fails;
// the links attached to it are then left alone.
bool move_link(const Term& link);

// make_links_follow/1 (Object): move_link/1 on each link attached to
// Object (find_all_links/2 order), a failing one passed over.  Always
// succeeds.
bool make_links_follow(const Term& object);

// make_any_links_follow/1 (Object): for each container of Object, each
// attached link follows as above and, where that container is a submodel
// with link equivalences, so does the section paired with the link across
// its border.  Always succeeds.
bool make_any_links_follow(const Term& object);

// Start-up: the drawing, model editing and the undo steps reach these
// through their hooks.
void provide_links_follow();

}  // namespace eng
