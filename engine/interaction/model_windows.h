// Opening model windows.  Stands in for the interaction's window opening
// until that subsystem provides it: the window is named and recorded, and
// the front end is not asked to open it yet.
#pragma once

#include "terms/term.h"

namespace eng {

// new_window_for/5 (Model, TopModel, Window, Depths, Flag): names the window
// by the next number of the prefix .mswindow (five digits, one number used
// up per call), fails when Model has no internal_extent, else binds Window,
// records that it shows Model and makes it the current window.
bool new_window_for(const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag);

// Start-up: model editing reaches it through its hook.
void provide_model_windows();

}  // namespace eng
