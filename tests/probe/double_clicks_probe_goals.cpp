// Probe goals over the double clicks: the dispatch on canvas and element,
// what an element opens, the model windows, and the propagation of units,
// dimensions and colours that follows an accepted equation.
#include "interaction/double_clicks.h"
#include "interaction/element_double_click.h"
#include "interaction/model_windows.h"
#include "probe.h"
#include "terms/fact_store.h"

namespace eng::probe {
namespace {

void register_dispatch_goals() {
    register_probe_goal("doubleclick", 2, [](const Term& g) { return doubleclick(g.arg(0), g.arg(1)); });
    register_probe_goal("doubleclick_in", 5, [](const Term& g) {
        return doubleclick_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("doubleclick_obj", 3,
                        [](const Term& g) { return doubleclick_obj(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_relation("doing_double_at", 2, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

void register_element_goals() {
    register_probe_goal("doubleclick_on", 1, [](const Term& g) { return doubleclick_on(g.arg(0)); });
    register_probe_goal("role_ref_to_msg", 2, [](const Term& g) { return role_ref_to_msg(g.arg(0), g.arg(1)); });
    register_probe_goal("role_ref_to_stat", 4, [](const Term& g) {
        return role_ref_to_stat(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("get_refinement_or_0", 4, [](const Term& g) {
        return get_refinement_or_0(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("window_size_for", 3,
                        [](const Term& g) { return window_size_for(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_double_clicks_probe_goals() {
    register_dispatch_goals();
    register_element_goals();
}

const ProbeArea area(&register_double_clicks_probe_goals);

}  // namespace
}  // namespace eng::probe
