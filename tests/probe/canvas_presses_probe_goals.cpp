// Probe goals over presses on the canvas: the grid pitch and snapping.
#include "interaction/grid_snapping.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_grid_goals() {
    register_probe_relation("grid_pitch_is", 2,
                            [](const Term& g, Cont k) { return grid_pitch_is(g.arg(0), g.arg(1), k); });
    register_probe_goal("check_snap", 0, [](const Term&) {
        check_snap();
        return true;
    });
    register_probe_goal("set_snap", 0, [](const Term&) {
        set_snap();
        return true;
    });
    register_probe_goal("snap_to_grid", 2, [](const Term& g) { return snap_to_grid(g.arg(0), g.arg(1)); });
}

void register_canvas_presses_probe_goals() { register_grid_goals(); }

const ProbeArea area(&register_canvas_presses_probe_goals);

}  // namespace
}  // namespace eng::probe
