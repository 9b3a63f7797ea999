/*
 * Fills the editing hook `off` with a function that ignores its element and succeeds.
 */
#include "diagram/drawn_items_stand_in.h"

#include "editing/border_services.h"

namespace eng {

bool off(const Term&) { return true; }

void provide_drawn_items_stand_in() {
    hooks::off.fill([](const Term& element) { off(element); });
}

}  // namespace eng
