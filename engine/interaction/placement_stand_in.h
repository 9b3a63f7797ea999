// Stand-in for the diagram interaction's placing of a new node and its
// redrawing of links and colours, as the link chain verbs use them, until
// the interaction provides them.  A place is searched on a fixed grid with
// a fixed box per class; nothing is drawn yet.
#pragma once

#include "terms/term.h"

namespace eng {

// The link chain verbs' placing of a new node (their insert_variable/5:
// Level, X, Y, Class, Node), Node an existing node, until their fixtures
// move to the interaction's own search with the session's box sizes.  On
// a grid of 10 around (X, Y), ring by ring out to the largest distance
// from the point to an edge of Level's internal_extent, the nearest place
// (ties: smaller Y, then smaller X) where the box of Class lies inside the
// drawing area and overlaps no component drawn in Level other than Node.
// There Node gets its centre (a submodel its bounding_box), replacing any
// it had.  Fails, changing nothing, when no place fits or Level has no
// internal_extent.
bool place_on_fixed_grid(const Term& level, const Term& x, const Term& y, const Term& cls, const Term& node);

// move_link/1 (Arc) and spread_colour/2 (Element, Mode): would redraw the
// arc and the links attached to it, and recolour the element and what its
// status affects; nothing is drawn yet.  Always succeed.
bool move_link(const Term& arc);
bool spread_colour(const Term& element, const Term& mode);

// Start-up: model editing reaches these through its hooks.
void provide_placement_stand_in();

}  // namespace eng
