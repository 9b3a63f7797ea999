// What the session start asks of the menu commands, which come later in
// the layering: setting the first editing mode with its cursor, and
// loading the file named at start as File > Open loads one.  The menu
// commands fill both at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// update_mode/1 (Mode): the editing mode becomes Mode, with its cursor.
extern Hook<void(const Term& mode)> update_mode;

// stick_model_in/4 (Window, Model, File, How): loads File into Model,
// shown in Window, as File > Open does for How `open_toplevel`; false when
// it cannot be loaded (the loader withdraws what a failed load changed).
extern Hook<bool(const Term& window, const Term& model, const Term& file, const Term& how)> stick_model_in;

}  // namespace eng::hooks
