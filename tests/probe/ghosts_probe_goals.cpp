// Probe goals over ghosts made with the pointer: the classes a ghost of
// the pressed component may have, making a ghost and its follow-up.
#include "interaction/ghosts.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_ghosts_probe_goals() {
    register_probe_relation("ghost_type", 3,
                            [](const Term& g, Cont k) { return ghost_type(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("reghost", 2, [](const Term& g) { return reghost(g.arg(0), g.arg(1)); });
    register_probe_goal("change_ghosthood", 1, [](const Term& g) { return change_ghosthood(g.arg(0)); });
}

const ProbeArea area(&register_ghosts_probe_goals);

}  // namespace
}  // namespace eng::probe
