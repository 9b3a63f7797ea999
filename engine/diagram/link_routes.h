// Link routes: the points along which a link section is drawn in the model
// that holds it, from where it meets the outline of its finish end to where
// it meets the outline of its start end, finish end first: curved for
// influences and relations (3 points, the middle one the control point),
// straight, axis-parallel or right-angled for flows and squirts (2, 2 or 4
// points) by the front end's preference flowRouting, asked anew for every
// route (0 straight, any other value axis-parallel where the end boxes
// overlap, else right-angled; routed as for a non-zero value, asking
// nothing, while the display is suspended).  Links between the same two
// nodes are spread apart by a warp taken from their rank.  A flow's or
// squirt's bow tie sits on its route; its box is the link's drawing form.
// Nothing is rounded: points are integers or floats as the arithmetic
// gives them.
//
// A drawing form may need a route (a flow's bow tie) and a route needs the
// drawing forms of its ends, so a link whose end is its own valve, or a
// cycle of such ends, would ask for itself without end.  A route asked for
// again while its ends are being found fails instead: that link has no
// route and no form.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_end_pt/5 (Link, End, Kind, Centre, Box): the end `start` or
// `finish` of the link (with End open, start then finish): where the chain
// goes on through a submodel at that end, the point of the submodel's
// outer outline at the border node's position, as a point box, Kind left
// open; otherwise the drawing form of the end node's host, Kind its style
// (`variable` for a squirt, whose bow tie is met as a circle), Centre the
// middle of the box.  No answer for an end whose host has no form.
bool get_end_pt(const Term& link, const Term& end, const Term& kind, const Term& centre, const Term& box, Cont k);
bool get_end_pt(const Term& link, const Term& end, const Term& kind, const Term& centre, const Term& box);

// warp_factor_for/2 (Link, W): 1 - 2 * fract(N / 2.6), a float, N the rank
// of the link among all links from its from node to its to node in the
// standard order.
bool warp_factor_for(const Term& link, const Term& warp);

// parallel/6 (A1, A2, B1, B2, W, M): the middle of what the intervals
// [A1, A2] and [B1, B2] share once a positive W has moved both low ends in
// by W of their lengths, or a negative W both high ends.  Fails when they
// share nothing.
bool parallel(const Term& a1, const Term& a2, const Term& b1, const Term& b2, const Term& warp, const Term& middle);

// get_link_route/2 (Link, Route): the link's route.  Fails when the two
// end centres are equal, an end cannot be found, a needed curve is
// missing or a crossing point cannot be found.
bool get_link_route(const Term& link, const Term& route);

// get_bowtie/2 (Link, Box): the bow tie's box of a flow or squirt, on its
// route at the `along` of the node placed on it.  Fails for other links
// and when the route, the node or its along is missing.
bool get_bowtie(const Term& link, const Term& box);

// get_bowtie_size/2 (Link, Half): half the flow box size of the link's
// top-level model, a float.
bool get_bowtie_size(const Term& link, const Term& half);

// Start-up: model editing reaches get_link_route/2 through its hook.
void provide_link_routes();

}  // namespace eng
