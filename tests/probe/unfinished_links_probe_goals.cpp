// Probe goals over links and boxes being drawn: the routing of each section
// across submodel borders and the drawing in progress.  remove_old_incomplete/0
// is reached as model editing reaches it, through its hook (registered
// with the interface records' services).
#include "diagram/link_termination.h"
#include "diagram/unfinished_links.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_section_route_goals() {
    register_probe_goal("get_termination_zone", 6, [](const Term& g) {
        return get_termination_zone(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("constrain_inside", 3,
                        [](const Term& g) { return constrain_inside(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("route_link", 4,
                        [](const Term& g) { return route_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("route_part_link", 5, [](const Term& g) {
        return route_part_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("route_parent_child_link", 5, [](const Term& g) {
        return route_parent_child_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("route_interior_part_link", 5, [](const Term& g) {
        return route_interior_part_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

void register_drawing_in_progress_goals() {
    register_probe_goal("draw_links", 4,
                        [](const Term& g) { return draw_links(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("draw_up_links", 6, [](const Term& g) {
        return draw_up_links(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("draw_incomplete", 1, [](const Term& g) { return draw_incomplete(g.arg(0)); });
    register_probe_goal("draw_rubberband", 1, [](const Term& g) { return draw_rubberband(g.arg(0)); });
    register_probe_goal("remove_old_rubberband", 0, [](const Term&) { return remove_old_rubberband(); });
}

void register_unfinished_links_probe_goals() {
    register_section_route_goals();
    register_drawing_in_progress_goals();
}

const ProbeArea area(&register_unfinished_links_probe_goals);

}  // namespace
}  // namespace eng::probe
