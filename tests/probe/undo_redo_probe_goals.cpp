// Probe goals over undo and redo: the two steps, the cancelling of a
// two-click operation, and the lists of elements a step erases and draws
// again.
#include "probe.h"
#include "session/undo_redo.h"

namespace eng::probe {
namespace {

void register_undo_redo_probe_goals() {
    register_probe_goal("go_back", 1, [](const Term& g) { return go_back(g.arg(0)); });
    register_probe_goal("go_forward", 1, [](const Term& g) { return go_forward(g.arg(0)); });
    register_probe_goal("exit_two_click_op", 0, [](const Term&) { return exit_two_click_op(); });
    register_probe_goal("purge_graphics", 4,
                        [](const Term& g) { return purge_graphics(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("synchronize_graphics", 2, [](const Term& g) {
        synchronize_graphics(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("internal_extent_jiggered", 3,
                        [](const Term& g) { return internal_extent_jiggered(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_relation("get_extent_change", 3,
                            [](const Term& g, Cont k) { return get_extent_change(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("appearance_changes", 4,
                        [](const Term& g) { return appearance_changes(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_relation("mentions_graphics", 2,
                            [](const Term& g, Cont k) { return mentions_graphics(g.arg(0), g.arg(1), k); });
}

const ProbeArea area(&register_undo_redo_probe_goals);

}  // namespace
}  // namespace eng::probe
