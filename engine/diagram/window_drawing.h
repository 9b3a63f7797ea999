// Drawing whole windows.  Stands in for the diagram's drawing until that
// subsystem provides it: nothing is drawn yet.
#pragma once

#include "terms/term.h"

namespace eng {

// redraw_window/1 (Window): would clear the window and draw its model
// again; draws nothing yet.  Always succeeds.
bool redraw_window(const Term& window);

// Start-up: model editing reaches it through its hook.
void provide_window_drawing();

}  // namespace eng
