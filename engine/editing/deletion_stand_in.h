// Stand-in for the emptying of an element until deletion is built: every
// part inside it removed, depth first, through the logged model vocabulary.
// The windows that show a removed part and the highlight records of the
// element belong to later folders and are left to the real verb.
#pragma once

#include "terms/term.h"

namespace eng {

// superfast_delete/1 (Element): for each direct part of Element, then each
// part of an arc that starts at it, then of an arc that ends at it: the
// part's own contents first, then the part itself (oblitterfry/1); a part
// that cannot be removed stays.  Element itself stays.  Always succeeds.
bool superfast_delete(const Term& element);

}  // namespace eng
