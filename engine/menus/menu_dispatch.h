// Menu commands: every (Menu, Item) pair of a window's menus goes through
// one table of rows, tried in order; the first row that matches the pair
// carries out the command and no other row is tried.  A command runs its
// steps in order and ends where a step fails, keeping what it has done.
#pragma once

#include "terms/term.h"

namespace eng {

// menu_handle/3 (Window, Menu, Item): carries out one menu command; the
// result is that of the command's last step.  A pair that no command
// handles succeeds with no effect.  Errors of front-end commands pass on.
bool menu_handle(const Term& window, const Term& menu, const Term& item);

// Start-up: fills the entry goals' menu hook, and every hook the menu
// commands serve (modes, undo and redo, the selection commands).
void provide_menu_commands();

}  // namespace eng
