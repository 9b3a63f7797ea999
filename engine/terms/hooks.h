// Hooks that other parts of the engine call at fixed points and that do
// nothing in this engine.
#pragma once

#include "terms/term.h"

namespace eng {

// Offered every term before the float writer; no term is wrapped here.
inline bool wrap_fixes(const Term&) { return false; }
// The node and arc store asks for its library when it is emptied; it is
// linked in, so there is nothing to load.
inline bool load_foreign_library(const Term&) { return true; }
inline bool load_foreign_resource(const Term&) { return true; }

}  // namespace eng
