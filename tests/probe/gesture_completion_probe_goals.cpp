// Probe goals over the completion of gestures at the release and the
// wrapping of a dragged-out box into a new submodel.
#include "interaction/gesture_completion.h"
#include "interaction/submodel_wrapping.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_gesture_completion_probe_goals() {
    register_probe_goal("unclick_obj", 0, [](const Term&) { return unclick_obj(); });
    register_probe_goal("attempt_new_component", 2,
                        [](const Term& g) { return attempt_new_component(g.arg(0), g.arg(1)); });
    register_probe_goal("relate_graphics", 2, [](const Term& g) { return relate_graphics(g.arg(0), g.arg(1)); });
}

const ProbeArea area(&register_gesture_completion_probe_goals);

}  // namespace
}  // namespace eng::probe
