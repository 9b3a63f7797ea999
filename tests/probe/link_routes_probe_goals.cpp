// Probe goals over drawing forms, link routes and route shapes.  The route
// of a link is reached as model editing reaches it, through its hook
// (registered with the link chain verbs' services).
#include "diagram/drawing_forms.h"
#include "diagram/link_routes.h"
#include "diagram/route_shapes.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Exposes the geometry functions for links as goals, in three groups: route shapes, drawing forms
// with borders, and link ends with bow ties. The lambdas convert nothing: they pass the argument
// terms on in their own order and return the function's result as the goal's outcome. Binding the
// outputs and dealing with unsuitable arguments is therefore left to the functions themselves.
void register_route_shape_goals() {
    register_probe_goal("shape_route", 4,
                        [](const Term& g) { return shape_route(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("kink_route", 3, [](const Term& g) { return kink_route(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("curve_route", 4,
                        [](const Term& g) { return curve_route(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_middle_segment", 5, [](const Term& g) {
        return get_middle_segment(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("tie_middle", 6, [](const Term& g) {
        return tie_middle(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
}

void register_drawing_form_goals() {
    register_probe_goal("get_drawing_form", 3,
                        [](const Term& g) { return get_drawing_form(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("around_border", 4,
                        [](const Term& g) { return around_border(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_link_route_goals() {
    // A relation and not a goal, because get_end_pt takes the continuation k and can offer it more
    // than one answer. The functions registered below return a single bool and so answer at most
    // once.
    register_probe_relation("get_end_pt", 5, [](const Term& g, Cont k) {
        return get_end_pt(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    register_probe_goal("warp_factor_for", 2, [](const Term& g) { return warp_factor_for(g.arg(0), g.arg(1)); });
    register_probe_goal("parallel", 6, [](const Term& g) {
        return parallel(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("get_bowtie", 2, [](const Term& g) { return get_bowtie(g.arg(0), g.arg(1)); });
    register_probe_goal("get_bowtie_size", 2, [](const Term& g) { return get_bowtie_size(g.arg(0), g.arg(1)); });
}

// The area constant knows only this function, so a new group of goals takes effect only once it is
// called from here.
void register_link_routes_probe_goals() {
    register_route_shape_goals();
    register_drawing_form_goals();
    register_link_route_goals();
}

const ProbeArea area(&register_link_routes_probe_goals);

}  // namespace
}  // namespace eng::probe
