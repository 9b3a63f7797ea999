#include "interaction/placement_stand_in.h"

#include "editing/border_services.h"

namespace eng {

bool spread_colour(const Term&, const Term&) { return true; }

void provide_placement_stand_in() {
    hooks::spread_colour.fill([](const Term& element, const Term& mode) { spread_colour(element, mode); });
}

}  // namespace eng
