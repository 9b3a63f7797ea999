// Undo and Redo of a window: one step of the undo ring of the top-level
// model that the window's model lies in, then a check of the windows the
// front end lists, which the step may have resized or emptied.
#pragma once

#include "terms/term.h"

namespace eng {

// undo_edit/2 (Window, Windows): go_back/1 on the top-level model of
// Window's model, then check_exist/1 on each window of Windows in order,
// stopping at the first that fails; then every window, listed or not,
// whose model no top-level model holds any more is closed, as check_exist
// would close it.  At the ring's first slot the step is refused: go_back/1
// still ends a waiting two-click operation (it steps nothing there), then
// undo_edit fails with the model unchanged.  Fails before any change when
// Window shows no model (also while the display is suspended) or that
// model lies in no top-level model.
bool undo_edit(const Term& window, const Term& windows);

// redo_edit/2 (Window, Windows): the same with go_forward/1; refused at
// the ring's last slot unless a session file is being replayed into the
// model.
bool redo_edit(const Term& window, const Term& windows);

// check_exist/1 (Window): ChangeRegion with the internal_extent of the
// model Window shows; when that model has none (its node is gone), the
// window is forgotten and closed (ZapWindow).  Fails only when Window
// shows no model.
bool check_exist(const Term& window);

// Start-up: fills the entry goals' undo and redo hooks.
void provide_undo_steps();

}  // namespace eng
