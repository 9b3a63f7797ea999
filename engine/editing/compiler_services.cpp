/*
 * Defines the single hook object behind the header's extern declaration.
 */
#include "editing/compiler_services.h"

namespace eng::hooks {

Hook<bool(const Term& element)> counts_as_outside("counts_as_outside");

}  // namespace eng::hooks
