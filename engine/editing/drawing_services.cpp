/*
 * Defines the hook for the completeness test and forwards draws_complete/1 to it.
 */
#include "editing/drawing_services.h"

namespace eng::hooks {

Hook<bool(const Term& element)> draws_complete("draws_complete");

}  // namespace eng::hooks

namespace eng {

bool draws_complete(const Term& element) { return hooks::draws_complete(element); }

}  // namespace eng
