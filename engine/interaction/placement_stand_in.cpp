#include "interaction/placement_stand_in.h"

#include "editing/border_services.h"
#include "interaction/placement.h"

namespace eng {

bool move_link(const Term&) { return true; }
bool spread_colour(const Term&, const Term&) { return true; }

void provide_placement_stand_in() {
    hooks::insert_variable.fill([](const Term& level, const Term& x, const Term& y, const Term& cls,
                                   const Term& node) { return insert_variable(level, x, y, cls, node); });
    hooks::move_link.fill([](const Term& arc) { move_link(arc); });
    hooks::spread_colour.fill([](const Term& element, const Term& mode) { spread_colour(element, mode); });
}

}  // namespace eng
