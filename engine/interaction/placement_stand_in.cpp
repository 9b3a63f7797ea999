/*
 * Fills the link redrawing hook with a verb that succeeds without drawing.
 */
#include "interaction/placement_stand_in.h"

#include "editing/border_services.h"

namespace eng {

bool move_link(const Term&) { return true; }

void provide_placement_stand_in() {
    hooks::move_link.fill([](const Term& arc) { move_link(arc); });
}

}  // namespace eng
