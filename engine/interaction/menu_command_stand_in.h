// Stand-ins for the menu commands that the entry goals reach, until the
// menus fill the hooks with their own: the tool box's class and mode
// choices, a menu command (none is handled yet), and the undo and redo
// steps without the refitting of the listed windows.
#pragma once

#include "terms/term.h"

namespace eng {

// menu_select/1 (Class): mode `add`, Class the class to add, phase peruse;
// fails for a Class that is no atom.
bool menu_select_stand_in(const Term& cls);
// mode_select/1 (Mode): Mode the editing mode, phase peruse; fails for a
// Mode that is no atom.
bool mode_select_stand_in(const Term& mode);
// menu_handle/3: fails for every pair.
bool menu_handle_stand_in(const Term& window, const Term& menu, const Term& item);
// undo_edit/2, redo_edit/2 (Window, Windows): go_back/1 or go_forward/1
// on the top-level model of the model Window shows; fails when Window
// shows none.  The windows of the list are left as they are.
bool undo_edit_stand_in(const Term& window, const Term& windows);
bool redo_edit_stand_in(const Term& window, const Term& windows);

// Start-up: fills the menu hooks above.
void provide_menu_command_stand_in();

}  // namespace eng
