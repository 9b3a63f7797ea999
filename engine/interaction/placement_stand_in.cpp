#include "interaction/placement_stand_in.h"

#include "editing/border_services.h"

namespace eng {

bool move_link(const Term&) { return true; }
bool spread_colour(const Term&, const Term&) { return true; }

void provide_placement_stand_in() {
    hooks::move_link.fill([](const Term& arc) { move_link(arc); });
    hooks::spread_colour.fill([](const Term& element, const Term& mode) { spread_colour(element, mode); });
}

}  // namespace eng
