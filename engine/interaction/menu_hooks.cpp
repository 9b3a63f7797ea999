/*
 * Defines the hook objects through which the menu commands are called. Each is built with only its
 * name, the one an unfilled hook reports in its error, and gets its function later, at start-up.
 */
#include "interaction/menu_hooks.h"

namespace eng::hooks {

Hook<bool(const Term& cls)> menu_select("menu_select");
Hook<bool(const Term& mode)> mode_select("mode_select");
Hook<bool(const Term& window, const Term& menu, const Term& item)> menu_handle("menu_handle");
Hook<bool(const Term& window, const Term& windows)> undo_edit("undo_edit");
Hook<bool(const Term& window, const Term& windows)> redo_edit("redo_edit");
Hook<bool(const Term& window, const Term& flag)> off_window("off_window");
Hook<bool(const Term& window)> not_last_toplevel("not_last_toplevel");
Hook<bool(const Term& any)> kill_everything("kill_everything");
Hook<bool(const Term& window)> certain_death_node("certain_death_node");
Hook<bool(const Term& model, const Term& kind)> change_size("change_size");
Hook<bool(const Term& model, const Term& text)> change_enum_type("change_enum_type");
// Returns nothing, unlike the hooks above, so a caller cannot tell whether the cursor changed.
Hook<void(const Term& mode)> set_cursor_for("set_cursor_for");

}  // namespace eng::hooks
