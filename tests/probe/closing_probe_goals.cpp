// Probe goals over closing windows, emptying models and quitting.
#include "menus/closing.h"
#include "probe.h"

namespace eng::probe {
namespace {

// The commands here, such as kill_everything and close_exec, report a truth value just as the
// checks do, so none is wrapped in effect and a query can see a refusal as failure. With no
// continuation passed, each goal gives at most one answer per call.
void register_closing_goals() {
    register_probe_goal("check_deletable", 2, [](const Term& g) { return check_deletable(g.arg(0), g.arg(1)); });
    register_probe_goal("ok_to_delete", 2, [](const Term& g) { return ok_to_delete(g.arg(0), g.arg(1)); });
    register_probe_goal("off_window", 2, [](const Term& g) { return off_window(g.arg(0), g.arg(1)); });
    register_probe_goal("not_last_toplevel", 1, [](const Term& g) { return not_last_toplevel(g.arg(0)); });
    register_probe_goal("kill_everything", 1, [](const Term& g) { return kill_everything(g.arg(0)); });
    register_probe_goal("certain_death_node", 1, [](const Term& g) { return certain_death_node(g.arg(0)); });
    register_probe_goal("remove_model", 2, [](const Term& g) { return remove_model(g.arg(0), g.arg(1)); });
    register_probe_goal("close_exec", 1, [](const Term& g) { return close_exec(g.arg(0)); });
    register_probe_goal("cutoff", 1, [](const Term& g) { return cutoff(g.arg(0)); });
    register_probe_goal("change_size", 2, [](const Term& g) { return change_size(g.arg(0), g.arg(1)); });
}

// The area has a single group, so that group is passed here directly, without a function that
// gathers several.
const ProbeArea area(&register_closing_goals);

}  // namespace
}  // namespace eng::probe
