// Probe goals over cut, copy and paste: the commands themselves (also
// reached through menu_handle/3) and the noting of ghosts taken without
// their base.
#include "menus/clipboard_commands.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_clipboard_probe_goals() {
    register_probe_goal("record_lost_ghosts", 1, effect([](const Term& g) { record_lost_ghosts(g.arg(0)); }));
    register_probe_goal("edit_cut_or_copy", 2, [](const Term& g) { return edit_cut_or_copy(g.arg(0), g.arg(1)); });
    register_probe_goal("edit_paste", 1, [](const Term& g) { return edit_paste(g.arg(0)); });
}

const ProbeArea area(&register_clipboard_probe_goals);

}  // namespace
}  // namespace eng::probe
