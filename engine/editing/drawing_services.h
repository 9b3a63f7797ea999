// What model editing asks of the diagram drawing, a later folder: the
// completeness test.  The drawing (or its stand-in) fills the hook at
// start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// Whether an element's base, and each implicit function node of it, is
// complete.
extern Hook<bool(const Term& element)> draws_complete;

}  // namespace eng::hooks

namespace eng {

// draws_complete/1 (Element): the element's base is complete, and so is its
// implicit function node when it has one.
bool draws_complete(const Term& element);

}  // namespace eng
