// One pointer motion that reshapes a link: its bow tie, kink or bend, or the
// border node where one of its sections crosses a submodel border.
#pragma once

#include "terms/term.h"

namespace eng {

// The bow tie of Link slides to the route point nearest (X, Y); the link is
// redrawn and its attached links follow.  Fails, changing nothing, when the
// link has no bow tie or the point lies too far from the route.
bool drag_bowtie(const Term& link, const Term& x, const Term& y);

// The kink of Link is set from (X, Y); the link is redrawn and its attached
// links follow.  Fails, changing nothing, when the link has no bow tie or its
// two end centres coincide.
bool drag_kink(const Term& link, const Term& x, const Term& y);

// The curve of Link bends by twice (DX, DY) and the link is redrawn.  Fails
// when the link is not curved.
bool drag_spline(const Term& link, const Term& dx, const Term& dy);

// The border node at the start (phase moving_start) or finish
// (moving_finish) of the section Link slides around its submodel to the
// pointer's angle while (X, Y) lies on the border band; the two sections
// meeting there are re-routed and the move is marked.  Fails in any other
// mode or phase, or off the band.
bool drag_border_node(const Term& x, const Term& y, const Term& link);

}  // namespace eng
