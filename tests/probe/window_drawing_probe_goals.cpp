// Probe goals over drawing the diagram in windows: the windows of a
// component, drawing a component, a node or a link, taking items off,
// the colours of submodels and windows, and the run clean-up.  The windows
// of a component are also given whole to findall/3.  off/1, redraw_window/1,
// delete_window/1 and scrub_run/2 come with the editing and build goals.
#include "diagram/link_drawing.h"
#include "diagram/node_drawing.h"
#include "diagram/window_drawing.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_window_drawing_goals() {
    register_probe_relation("find_relevant_windows", 4, [](const Term& g, Cont k) {
        return find_relevant_windows(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_goal("display", 5, [](const Term& g) {
        return display(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("display_in", 4,
                        [](const Term& g) { return display_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("display_link_in", 4,
                        [](const Term& g) { return display_link_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("kill_recursive", 2, [](const Term& g) { return kill_recursive(g.arg(0), g.arg(1)); });
    register_probe_goal("get_group_from_gui", 3,
                        [](const Term& g) { return get_group_from_gui(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("kill_helpers", 1, [](const Term& g) { return kill_helpers(g.arg(0)); });
    register_probe_goal("get_colour", 4,
                        [](const Term& g) { return get_colour(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_window_colour", 3,
                        [](const Term& g) { return get_window_colour(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("find_fatness", 2, [](const Term& g) { return find_fatness(g.arg(0), g.arg(1)); });
}

const ProbeArea area(&register_window_drawing_goals);

}  // namespace
}  // namespace eng::probe
