// One pointer motion with the button held: the drag that moves, stretches,
// reshapes or carries what the press began.
#pragma once

#include "terms/term.h"

namespace eng {

// drag/2 (X, Y): one motion at window point (X, Y), resolved into the model
// frame of the gesture, snapped or rounded, and handed to drag_to/3.
bool drag(const Term& x, const Term& y);

// drag_to/3 (X, Y, Object): one motion at model point (X, Y) over the drag
// object, by the first case of the editing mode and phase that accepts it.
// An object gone from the model counts as `none`: the cases that need no
// object (a rubber band, a submodel's box) go on, the others refuse.
// The release also calls it to put a quick drag down.
bool drag_to(const Term& x, const Term& y, const Term& object);

// move_something/0: marks the gesture as having moved something
// (moved_something/0); always succeeds.
bool move_something();

}  // namespace eng
