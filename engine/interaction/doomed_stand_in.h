// Stand-in for the test of what a deletion of the selection would take,
// until the selection colours provide it.  The later version replaces
// these functions in place.
#pragma once

#include "terms/trail.h"

namespace eng {

// doomed/1 (Element): Element is highlighted at level 0 (select) or 1
// (highlight); with Element unbound, one answer per such highlight in the
// order the highlights were set.
bool doomed(const Term& element, Cont k);
bool doomed(const Term& element);  // the first answer, its bindings kept

}  // namespace eng
