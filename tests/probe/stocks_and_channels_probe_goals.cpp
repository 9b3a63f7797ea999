// Probe goals over lookup conditions and the rules of states; the
// instances of stocks, channels and trigger-driven function nodes show
// through instance_of/5 and instantiate_all/2.
#include "compiler/lookup_conditions.h"
#include "compiler/state_rules.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_stocks_and_channels_probe_goals() {
    register_probe_goal("is_lookup_cond", 2, [](const Term& g) { return is_lookup_cond(g.arg(0), g.arg(1)); });
    register_probe_goal("havify", 3, [](const Term& g) { return havify(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("choosify", 4,
                        [](const Term& g) { return choosify(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

const ProbeArea area(&register_stocks_and_channels_probe_goals);

}  // namespace
}  // namespace eng::probe
