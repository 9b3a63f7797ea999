// Stand-ins for the services of the pointer drag that the presses call,
// until the drags provide them.  Each is replaced in place by its real
// version.
#pragma once

#include "terms/term.h"

namespace eng {

// drag/2 (X, Y): the pointer drag; fails until the drags are built.
bool drag(const Term& x, const Term& y);

// The services a press on an object calls.
// drag_to/3 (X, Y, Target): one drag step over Target; fails until the
// drags are built.
bool drag_to(const Term& x, const Term& y, const Term& target);

// moves_with_seln/2 (Model, Component): Component, drawn in Model, is at
// level 0 and is a box, or a link whose source and destination host both
// move with the selection.  Component bound.
bool moves_with_seln(const Term& model, const Term& component);

}  // namespace eng
