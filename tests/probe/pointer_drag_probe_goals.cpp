// Probe goals over the pointer drag: one motion from the window point and
// from the model point, the mark of a gesture that moved something, and
// moving the selection.
#include "interaction/moving_selection.h"
#include "interaction/pointer_drag.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_pointer_drag_probe_goals() {
    register_probe_goal("drag", 2, [](const Term& g) { return drag(g.arg(0), g.arg(1)); });
    register_probe_goal("drag_to", 3, [](const Term& g) { return drag_to(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("move_something", 0, [](const Term&) { return move_something(); });
    register_probe_relation("moves_with_seln", 2,
                            [](const Term& g, Cont k) { return moves_with_seln(g.arg(0), g.arg(1), k); });
    register_probe_goal("reposition", 3, [](const Term& g) { return reposition(g.arg(0), g.arg(1), g.arg(2)); });
}

const ProbeArea area(&register_pointer_drag_probe_goals);

}  // namespace
}  // namespace eng::probe
