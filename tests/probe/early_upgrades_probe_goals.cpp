// Probe goals over the rewrite rules and helpers of the upgrade steps for
// model text of program versions before 5.0.  The steps themselves are
// reached through the model text reader's probe goals.
#include "modelfiles/early_upgrades.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

using Rule = bool (*)(const Term&, const Term&, const Term&, const Term&);

void register_rule(std::string_view name, Rule rule) {
    register_probe_goal(name, 4, [rule](const Term& g) { return rule(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_early_upgrades_probe_goals() {
    register_rule("shuffle_graph_args", shuffle_graph_args);
    register_rule("arr_ind", arr_ind);
    register_rule("tabulate_graph_args", tabulate_graph_args);
    register_rule("update_old_booleans", update_old_booleans);
    register_rule("separate_table_args", separate_table_args);
    register_rule("lose_excs", lose_excs);
    register_probe_goal("inds_to_places", 2, [](const Term& g) { return inds_to_places(g.arg(0), g.arg(1)); });
    register_probe_goal("trim_heads", 2, [](const Term& g) { return unify(g.arg(1), trim_heads(g.arg(0))); });
}

const ProbeArea area(&register_early_upgrades_probe_goals);

}  // namespace
}  // namespace eng::probe
