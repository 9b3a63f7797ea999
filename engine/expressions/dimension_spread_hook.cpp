/*
 * Defines the hook object, starting it with an empty handler.
 */
#include "expressions/dimension_spread_hook.h"

namespace eng {

Hook<void(const Term& component, const Term& mode)> spread_colour("spread_colour", [](const Term&, const Term&) {});

}  // namespace eng
