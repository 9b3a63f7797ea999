// The geometry of elements as the drawing sets it.  Stands in for the
// diagram's shape operations until that subsystem provides them.
#pragma once

#include "terms/term.h"

namespace eng {

// set_shape/3 (Element, Key, Value): adds the graphical attribute, its
// numbers rounded, as a logged change; fails, changing nothing, when the
// element has a value under Key already.
bool set_shape(const Term& element, const Term& key, const Term& value);

// Start-up: model editing reaches it through its hook.
void provide_shapes();

}  // namespace eng
