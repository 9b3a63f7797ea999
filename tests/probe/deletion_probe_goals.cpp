// Probe goals over deletion, ghost ties and the session records they use.
#include "editing/deletion.h"
#include "editing/ghost_ties.h"
#include "editing/session_services.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_deletion_goals() {
    register_probe_goal("do_delete", 1, [](const Term& g) { return do_delete(g.arg(0)); });
    register_probe_goal("fast_delete", 1, [](const Term& g) { return fast_delete(g.arg(0)); });
    register_probe_goal("delete_implicit_node", 1, [](const Term& g) { return delete_implicit_node(g.arg(0)); });
}

void register_ghost_tie_goals() {
    register_probe_relation("exists_for", 3,
                            [](const Term& g, Cont k) { return exists_for(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("remove_connection", 2,
                        [](const Term& g) { return remove_connection_between(g.arg(0), g.arg(1)); });
    register_probe_goal("make_ghost", 3, [](const Term& g) { return make_ghost(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("unmake_ghost", 1, [](const Term& g) { return unmake_ghost(g.arg(0)); });
    register_probe_goal("unghost", 1, [](const Term& g) { return unghost(g.arg(0)); });
}

// The window closing that deletion reaches through editing's hook (the
// session records are registered with the session state).
void register_session_goals() {
    register_probe_goal("delete_window", 1, [](const Term& g) {
        hooks::delete_window(g.arg(0));
        return true;
    });
}

void register_deletion_probe_goals() {
    register_deletion_goals();
    register_ghost_tie_goals();
    register_session_goals();
}

const ProbeArea area(&register_deletion_probe_goals);

}  // namespace
}  // namespace eng::probe
