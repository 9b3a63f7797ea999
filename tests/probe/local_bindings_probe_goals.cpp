// Probe goals over the units of trigger magnitudes.
#include "expressions/trigger_magnitudes.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes two unit functions callable as goals with their argument terms unchanged, the first as a
// relation that can offer several answers to its continuation, the second answering at most once.
void register_local_bindings_probe_goals() {
    register_probe_relation("units_for_evt_antecedents", 2,
                            [](const Term& g, Cont k) { return units_for_evt_antecedents(g.arg(0), g.arg(1), k); });
    register_probe_goal("units_for_trigger_mag", 2,
                        [](const Term& g) { return units_for_trigger_mag(g.arg(0), g.arg(1)); });
}

const ProbeArea area(&register_local_bindings_probe_goals);

}  // namespace
}  // namespace eng::probe
