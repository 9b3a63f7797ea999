// Probe goals over presses on objects: the press and its caption press,
// the cloud turned into a compartment, and the facts a press leaves for
// the drag and the release.
#include "interaction/object_press.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_press_goals() {
    register_probe_goal("click_obj", 4,
                        [](const Term& g) { return click_obj(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("click_text", 4,
                        [](const Term& g) { return click_text(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("click_on", 3, [](const Term& g) { return click_on(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("cloud_to_comp", 1, [](const Term& g) { return cloud_to_comp(g.arg(0)); });
    register_probe_goal("deselectable", 1, [](const Term& g) { return deselectable(g.arg(0)); });
    register_probe_relation("clicked_obj_is", 1, [](const Term& g, Cont k) { return clicked_obj_is(g.arg(0), k); });
    register_probe_relation("currently_moving_set", 1,
                            [](const Term& g, Cont k) { return currently_moving_set(g.arg(0), k); });
    register_probe_relation("ghostly_move", 2,
                            [](const Term& g, Cont k) { return ghostly_move(g.arg(0), g.arg(1), k); });
}

void register_object_presses_probe_goals() {
    register_press_goals();
}

const ProbeArea area(&register_object_presses_probe_goals);

}  // namespace
}  // namespace eng::probe
