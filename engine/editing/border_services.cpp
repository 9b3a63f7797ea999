/*
 * Defines the one object behind each hook the header declares, constructed with its predicate's
 * name. No behaviour is supplied here; callers depend on the hooks having been filled first.
 */
#include "editing/border_services.h"

namespace eng::hooks {

Hook<bool(const Term& arc, const Term& route)> get_link_route("get_link_route");
Hook<bool(const Term& element, const Term& key)> clear_shape("clear_shape");
Hook<void(const Term& element)> off("off");
Hook<void(const Term& arc)> move_link("move_link");
Hook<void(const Term& element, const Term& mode)> spread_colour("spread_colour");
Hook<bool(const Term& level, const Term& x, const Term& y, const Term& cls, const Term& node)> insert_variable(
    "insert_variable");
Hook<bool(const Term& element)> delete_by_dlg("delete_by_dlg");

}  // namespace eng::hooks
