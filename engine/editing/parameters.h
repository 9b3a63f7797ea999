// Node and arc properties at the three attribute levels, as the editing
// verbs set them.  This holds the one verb the model files need now; the
// editing subsystem's properties work completes it.
#pragma once

#include "terms/term.h"

namespace eng {

// add_parameter/4 (Node, Level, Key, Value): replaces the property Key of
// Node at Level (0 class refinement, 1 model refinement, 2 arc attribute):
// every value Key has there is removed, then Key of Value is added unless
// Value is the empty atom.  With Key the empty atom nothing changes.  Each
// change goes through the logged model vocabulary.  Fails when Level is
// none of 0, 1, 2 or when the store refuses the new value (a node outside
// the tree, an arc without ends).
bool add_parameter(const Term& node, const Term& level, const Term& key, const Term& value);

}  // namespace eng
