// Probe goals over the make blocks of each component and the connection of
// made-at prerequisites.
#include "compiler/component_blocks.h"
#include "compiler/made_at_links.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

void register_component_blocks_probe_goals() {
    register_probe_goal("connect_params", 2,
                        [](const Term& g) { return unify(g.arg(1), connect_params(g.arg(0))); });
    register_probe_goal("get_assignment", 8, [](const Term& g) {
        return get_assignment(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
    register_probe_goal("vars_only", 2, [](const Term& g) { return unify(g.arg(1), vars_only(g.arg(0))); });
}

const ProbeArea area(&register_component_blocks_probe_goals);

}  // namespace
}  // namespace eng::probe
