// Opening model windows: every window the engine opens, for a new
// top-level model and for a submodel, is opened here.
#pragma once

#include "terms/term.h"

namespace eng {

// window_size_for/3 (Model, Extent, One): Extent the model's
// internal_extent, One the constant 1.  Fails without a drawing area.
bool window_size_for(const Term& model, const Term& extent, const Term& one);

// new_window_for/5 (Model, TopModel, Window, Depths, Flag): proposes the
// next name of the prefix .mswindow (five digits, one number used up per
// call), fails when Model has no internal_extent, else opens the window
// (add_window/9 with the drawing area, the model's background, 1, Depths
// and Flag) and binds Window to the front end's path, records that it
// shows Model, makes it current and marks Model saved.
bool new_window_for(const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag);

// Start-up: model editing reaches it through its hook.
void provide_model_windows();

}  // namespace eng
