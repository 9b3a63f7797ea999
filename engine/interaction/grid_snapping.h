// The diagram's grid: the pitch read from the front end's preferences at
// every press, kept as the grid_pitch_is(H, V) fact until the next press,
// and the snapping of coordinate lists to it.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// grid_pitch_is/2 (H, V): the pitch of the last press, (1, 1) with
// snapping off; no answer before the first press.
bool grid_pitch_is(const Term& h, const Term& v, Cont k);
bool grid_pitch_is(const Term& h, const Term& v);  // the first answer, its bindings kept

// check_snap/0: replaces the pitch from the preferences: gridSnap 0 turns
// snapping off, anything else reads the pitch through set_snap/0.
void check_snap();

// set_snap/0: adds the pitch (gridH, gridV) from the preferences, without
// removing one already there.  A pitch that is not a positive number (0,
// or an empty reply) would stop every press in the arithmetic: it counts as
// snapping off, (1, 1).
void set_snap();

// snap_to_grid/2 (In, Out): the flat list In of X, Y pairs snapped to the
// pitch, each coordinate to the nearest multiple (halves to even); an
// integer pitch gives integers.  With no pitch the list is returned as it
// is from the first pair on.  A one-element list [E] snaps E itself as a
// list.  Fails for a list of one number, and for one of odd length while a
// pitch is present.  A coordinate that is not a number is a type error.
std::optional<Term> snap_to_grid(const Term& in);
bool snap_to_grid(const Term& in, const Term& out);

}  // namespace eng
