// Probe goals over links that follow and links drawn across submodel
// levels: the pending link, its chain, and the routes a new link takes.
// move_link/1 and make_links_follow/1 are reached through the hooks of
// model editing and the drawing, registered with those areas.
#include "interaction/drawn_routes.h"
#include "interaction/links_follow.h"
#include "interaction/new_links.h"
#include "interaction/pending_chains.h"
#include "interaction/pending_links.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_links_follow_probe_goals() {
    register_probe_goal("make_any_links_follow", 1, [](const Term& g) { return make_any_links_follow(g.arg(0)); });
    register_probe_goal("sort_for_finish", 4,
                        [](const Term& g) { return sort_for_finish(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_nearest_equivalent_link", 4, [](const Term& g) {
        return get_nearest_equivalent_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("draw_line_to", 3, [](const Term& g) { return draw_line_to(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("extend_line_to", 4,
                        [](const Term& g) { return extend_line_to(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("make_chain", 6, [](const Term& g) {
        return make_chain(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("tie_ends", 3, [](const Term& g) { return tie_ends(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("reuse_route", 2, [](const Term& g) { return reuse_route(g.arg(0), g.arg(1)); });
}

const ProbeArea area(&register_links_follow_probe_goals);

}  // namespace
}  // namespace eng::probe
