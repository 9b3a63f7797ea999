// Stand-in for the drawing's marking of what a move carries, until the
// drawing provides it.  The later version replaces this function in place.
#pragma once

#include "terms/term.h"

namespace eng {

// tag_movable/1 (Element): in every window where the element's container
// is shown, the element and everything inside it, to any depth, get the
// canvas tag /moving/.  Always succeeds.
void tag_movable(const Term& element);

}  // namespace eng
