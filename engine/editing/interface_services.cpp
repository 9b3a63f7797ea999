/*
 * Defines two hook objects, each naming itself, that other folders fill.
 */
#include "editing/interface_services.h"

namespace eng::hooks {

Hook<bool(const Term& sections)> reroute_sections("reroute_sections");
Hook<bool()> remove_old_incomplete("remove_old_incomplete");

}  // namespace eng::hooks
