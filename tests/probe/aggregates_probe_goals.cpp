// Probe goals over intermediates: the reference to one and its reuse scope.
#include "expressions/intermediate_references.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_aggregates_probe_goals() {
    register_probe_goal("refer_inter", 7, [](const Term& g) {
        return refer_inter(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    register_probe_goal("keep_name_in_context", 2,
                        [](const Term& g) { return keep_name_in_context(g.arg(0), g.arg(1)); });
    register_probe_goal("prevent_inappropriate_reuse", 1,
                        [](const Term& g) { return prevent_inappropriate_reuse(g.arg(0)); });
}

const ProbeArea area(&register_aggregates_probe_goals);

}  // namespace
}  // namespace eng::probe
