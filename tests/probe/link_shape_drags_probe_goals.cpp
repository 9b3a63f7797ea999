// Probe goals over the pointer motions that reshape a link: its bow tie,
// kink and bend, and the border node at one of its ends.
#include "interaction/link_shape_drags.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_link_shape_drags_probe_goals() {
    register_probe_goal("drag_bowtie", 3, [](const Term& g) { return drag_bowtie(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("drag_kink", 3, [](const Term& g) { return drag_kink(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("drag_spline", 3, [](const Term& g) { return drag_spline(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("drag_border_node", 3,
                        [](const Term& g) { return drag_border_node(g.arg(0), g.arg(1), g.arg(2)); });
}

const ProbeArea area(&register_link_shape_drags_probe_goals);

}  // namespace
}  // namespace eng::probe
