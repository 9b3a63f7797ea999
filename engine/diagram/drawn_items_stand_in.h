// Stand-in for taking a component's drawn items off the windows, as the
// link chain verbs use it, until the drawing provides it: nothing is drawn
// yet, so there is nothing to take off.
#pragma once

#include "terms/term.h"

namespace eng {

// off/1 (Element): would take the element's drawn items off every window.
// Always succeeds.
bool off(const Term& element);

// Start-up: model editing reaches off/1 through its hook.
void provide_drawn_items_stand_in();

}  // namespace eng
