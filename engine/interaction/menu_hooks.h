// The menu commands that the entry goals hand on to.  The menu commands
// come later in the build order, so the entry goals reach them through
// these hooks, which the menus fill at start-up.  A hook that nothing has
// filled raises existence_error(hook, Name).
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng::hooks {

// menu_select/1 (Class): mode add with Class as the class to add.
extern Hook<bool(const Term& cls)> menu_select;
// mode_select/1 (Mode): switches the editing mode.
extern Hook<bool(const Term& mode)> mode_select;
// menu_handle/3 (Window, Menu, Item): carries out one menu command; a pair
// that no command handles succeeds with no effect.
extern Hook<bool(const Term& window, const Term& menu, const Term& item)> menu_handle;
// undo_edit/2, redo_edit/2 (Window, Windows): one step back or forward in
// the top-level model of Window's model, then the listed windows refitted.
extern Hook<bool(const Term& window, const Term& windows)> undo_edit;
extern Hook<bool(const Term& window, const Term& windows)> redo_edit;
// off_window/2 (Window, Flag): closes Window.
extern Hook<bool(const Term& window, const Term& flag)> off_window;
// not_last_toplevel/1 (Window): another window shows a top-level model.
extern Hook<bool(const Term& window)> not_last_toplevel;
// kill_everything/1 (Any): closes every window and ends the engine.
extern Hook<bool(const Term& any)> kill_everything;
// certain_death_node/1 (Window): removes Window's model without asking.
extern Hook<bool(const Term& window)> certain_death_node;
// change_size/2 (Model, Kind): redraws Model's components drawn as Kind.
extern Hook<bool(const Term& model, const Term& kind)> change_size;
// change_enum_type/2 (Model, Text): replaces one enumerated type.
extern Hook<bool(const Term& model, const Term& text)> change_enum_type;
// set_cursor_for/1 (Mode): the canvas cursor for an editing mode.
extern Hook<void(const Term& mode)> set_cursor_for;

}  // namespace eng::hooks
