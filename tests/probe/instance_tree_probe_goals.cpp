// Probe goals over the instance tree, the dispatch of components and the
// readers of a component's settings.
#include "compiler/component_dispatch.h"
#include "compiler/component_settings.h"
#include "compiler/instance_tree.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes the instance tree, unit conversion and component setting functions callable as goals.
// Argument terms pass through unchanged, so the called functions bind any results themselves and
// their bool becomes the goal's outcome. Only contents and generate_input_pair are relations,
// which take the continuation k and can give several answers.
void register_instance_tree_probe_goals() {
    register_probe_goal("instantiate_all", 2, [](const Term& g) { return instantiate_all(g.arg(0), g.arg(1)); });
    register_probe_goal("instance_of", 5, [](const Term& g) {
        return instance_of(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_relation("contents", 2, [](const Term& g, Cont k) { return contents(g.arg(0), g.arg(1), k); });
    register_probe_goal("get_units", 3, [](const Term& g) { return get_units(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("try_conversion", 4,
                        [](const Term& g) { return try_conversion(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // Three goal arguments plus k make the four parameters; the arity counts only the goal's own
    // arguments.
    register_probe_relation("generate_input_pair", 3, [](const Term& g, Cont k) {
        return generate_input_pair(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_goal("apply_minmax", 3, [](const Term& g) { return apply_minmax(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("choose_default_value", 4, [](const Term& g) {
        return choose_default_value(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
}

// Its construction during static initialization hands over the registration function.
const ProbeArea area(&register_instance_tree_probe_goals);

}  // namespace
}  // namespace eng::probe
