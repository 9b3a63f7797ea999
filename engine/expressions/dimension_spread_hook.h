// The diagram's spreading of a component's dimensions, which lives in a
// later folder: the argument walk asks for it after it gives a fragment's
// parameter new units.  Until the diagram fills the hook it does nothing.
#pragma once

#include "terms/hooks.h"

namespace eng {

// spread_colour/2 (Component, Mode): with Mode dims, rechecks the
// component's completeness and spreads its dimensions to the components
// whose status depends on it.
extern Hook<void(const Term& component, const Term& mode)> spread_colour;

}  // namespace eng
