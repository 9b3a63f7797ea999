// The pending link: while a new link is dragged out, the object under the
// pointer is tried as its finish by the connection rules, coloured, and
// the link drawn to it from its origin through every submodel border in
// between.  Nothing is added to the model here; the drawn routes are kept
// as the session's incomplete/1 records for the release.
#pragma once

#include "terms/term.h"

namespace eng {

// sort_for_finish/4 (Object, Kind, X, Y): every highlight cleared; over
// the start while the phase is still action_choice nothing more; else the
// phase becomes dragging, the link origin is found, and over a submodel
// that holds a component that could end the link (or for a flow or squirt)
// the pending link runs into it up to (X, Y), stored as the current
// coordinates; Object accepted (can_finish/3) becomes the line finish
// object at level 2, the start at level 1, and the link is drawn to it
// unless it ran in already; refused, the line finish object is `none` and
// Object is at level 0.  Fails when the origin has no host, and when a
// component inside the submodel accepts the link but the run into it
// cannot be drawn.
bool sort_for_finish(const Term& object, const Term& kind, const Term& x, const Term& y);

// abandon_pending_link/0: the link being added is given up before it is
// tied (its second press or its finish refused, or a press in another
// top-level model): what it lit at levels 1 and 2 gets its normal colour
// back, its drawn routes go from the canvas and the session gives the link
// up (give_up_link/0: the start cloud its press made leaves the canvas and
// the model, while the rest of the unfinished move stays pending; phase
// peruse).
void abandon_pending_link();

// get_nearest_equivalent_link/4 (Kind, Start, Target, Origin): for an
// influence or ghost link from a start that is no submodel, the first
// drawn influence section of Start's chains that may carry the new link
// to Target or to a component of it: those ending on the way up from
// Target first, then those drawn in the containers of Start from the
// outermost in.  Start otherwise.  Never fails.
bool get_nearest_equivalent_link(const Term& kind, const Term& start, const Term& target, const Term& origin);

// draw_line_to/3 (Origin, Kind, Finish): the pending link from Origin to
// Finish; when no chain can be made nothing is drawn and it succeeds.
// Fails when the chain is made but cannot be drawn.
bool draw_line_to(const Term& origin, const Term& kind, const Term& finish);

// extend_line_to/4 (Origin, Kind, Finish, Point): the pending link from
// Origin into Finish, ending at Point as a loose end.  Fails when no chain
// can be made or drawn.
bool extend_line_to(const Term& origin, const Term& kind, const Term& finish, const Term& point);

}  // namespace eng
