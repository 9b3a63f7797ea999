// Probe goals over the menu commands: the dispatch table, the editing
// modes, undo and redo of a window, the selection commands and the Window
// menu's items.  set_cursor_for/1 and select_all_in/2 are reached through
// their hooks where the presses and the build register them.
#include "menus/editing_modes.h"
#include "menus/menu_dispatch.h"
#include "menus/select_all.h"
#include "menus/undo_steps.h"
#include "menus/window_menu.h"
#include "probe.h"
#include "session/session_windows.h"

namespace eng::probe {
namespace {

void register_mode_goals() {
    register_probe_goal("menu_select", 1, [](const Term& g) { return menu_select(g.arg(0)); });
    register_probe_goal("mode_select", 1, [](const Term& g) { return mode_select(g.arg(0)); });
    register_probe_goal("update_mode", 1, effect([](const Term& g) { update_mode(g.arg(0)); }));
}

void register_undo_goals() {
    register_probe_goal("undo_edit", 2, [](const Term& g) { return undo_edit(g.arg(0), g.arg(1)); });
    register_probe_goal("redo_edit", 2, [](const Term& g) { return redo_edit(g.arg(0), g.arg(1)); });
    register_probe_goal("check_exist", 1, [](const Term& g) { return check_exist(g.arg(0)); });
}

// The Window menu's item terms act on the window whose menu was used; as
// goals of their own they act on the current window, and fail without one.
void register_window_menu_goals() {
    register_probe_goal("detail", 3, [](const Term& g) {
        const Term window = Term::var();
        if (!find_current(window)) return false;
        window_detail(window, g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    register_probe_goal("halo", 2, [](const Term& g) {
        const Term window = Term::var();
        if (!find_current(window)) return false;
        window_halo(window, g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("window_menu", 2, effect([](const Term& g) { window_menu(g.arg(0), g.arg(1)); }));
}

void register_menu_commands_probe_goals() {
    register_probe_goal("menu_handle", 3, [](const Term& g) { return menu_handle(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("invert_seln_in", 1, effect([](const Term& g) { invert_seln_in(g.arg(0)); }));
    register_mode_goals();
    register_undo_goals();
    register_window_menu_goals();
}

const ProbeArea area(&register_menu_commands_probe_goals);

}  // namespace
}  // namespace eng::probe
