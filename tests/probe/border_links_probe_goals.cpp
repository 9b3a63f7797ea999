// Probe goals over links across submodel borders, severed links and their
// replacement ends, and the drawing and interaction services they reach
// through hooks.
#include "editing/border_links.h"
#include "editing/border_services.h"
#include "editing/severed_links.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes the link-editing verbs and the services behind them callable as probe goals, in three
// groups that one function registers together. The verbs for borders and severed links are called
// directly and their verdict becomes the goal's. The services go through the hooks, so what such a
// goal does depends on the provider filled in when it runs.
void register_border_link_goals() {
    register_probe_goal("add_new_line_between", 4, [](const Term& g) {
        return add_new_line_between(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("link_forwards", 4,
                        [](const Term& g) { return link_forwards(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("link_backwards", 4,
                        [](const Term& g) { return link_backwards(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("add_equivalence", 3,
                        [](const Term& g) { return add_equivalence(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("link_ends", 4,
                        [](const Term& g) { return link_ends(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

// These verbs return their own verdict, so a goal fails exactly when its verb does. New ends come
// back, if at all, through the terms passed in, since nothing is unified here.
void register_severed_link_goals() {
    register_probe_goal("sever_links", 2, [](const Term& g) { return sever_links(g.arg(0), g.arg(1)); });
    register_probe_goal("make_new_end_node", 5, [](const Term& g) {
        return make_new_end_node(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("swap_pairs", 2, [](const Term& g) { return swap_pairs(g.arg(0), g.arg(1)); });
    register_probe_goal("remove_floater", 1, [](const Term& g) { return remove_floater(g.arg(0)); });
}

// The drawing and interaction services as the verbs reach them: through
// editing's hooks, whichever provider fills them.
void register_service_goals() {
    register_probe_goal("get_link_route", 2, [](const Term& g) { return hooks::get_link_route(g.arg(0), g.arg(1)); });
    // The handler returns true by itself because this hook's result is not used; move_link and
    // spread_colour are handled the same way.
    register_probe_goal("off", 1, [](const Term& g) {
        hooks::off(g.arg(0));
        return true;
    });
    register_probe_goal("move_link", 1, [](const Term& g) {
        hooks::move_link(g.arg(0));
        return true;
    });
    register_probe_goal("spread_colour", 2, [](const Term& g) {
        hooks::spread_colour(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("insert_variable", 5, [](const Term& g) {
        return hooks::insert_variable(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    // Unlike the hooks wrapped with a fixed true, this one decides whether the goal succeeds.
    register_probe_goal("delete_by_dlg", 1, [](const Term& g) { return hooks::delete_by_dlg(g.arg(0)); });
}

void register_border_links_probe_goals() {
    register_border_link_goals();
    register_severed_link_goals();
    register_service_goals();
}

// The registering function is local to this file, so the pointer given here is the only way to
// reach it from outside.
const ProbeArea area(&register_border_links_probe_goals);

}  // namespace
}  // namespace eng::probe
