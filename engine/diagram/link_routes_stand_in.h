// Stand-in for the drawing's link routes, as the link chain verbs use
// them, until the diagram provides them: a route is the straight line
// between the points of its two end nodes, and nothing is drawn or undrawn
// yet.
#pragma once

#include "terms/term.h"

namespace eng {

// get_link_route/2 (Arc, Route): [FinishPoint, StartPoint], each [X, Y]:
// a node's centre, else the middle of its bounding_box; a border node's
// point on the edge of its submodel's internal_extent in the direction of
// its along, rounded to integers; an implicit function node without
// geometry, its host's point.  Fails when an end has no point.
bool get_link_route(const Term& arc, const Term& route);

// off/1 (Element): would take the element's drawn items off every window;
// nothing is drawn yet.  Always succeeds.
bool off(const Term& element);

// Start-up: model editing reaches these through its hooks.
void provide_link_routes_stand_in();

}  // namespace eng
