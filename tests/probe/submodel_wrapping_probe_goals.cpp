// Probe goals over wrapping components into a submodel, dissolving one,
// and the hand-over of ties between sections that both rely on.
#include "editing/decapsulation.h"
#include "editing/encapsulation.h"
#include "editing/section_handover.h"
#include "interaction/dissolving.h"
#include "probe.h"

namespace eng::probe {
namespace {

// The goals of this group hand their terms straight to the function under test and return its
// bool. There is no unify step here, so bindings that show in the goal's arguments are made inside
// those functions.
void register_handover_goals() {
    register_probe_goal("copy_local_attributes", 2,
                        [](const Term& g) { return copy_local_attributes(g.arg(0), g.arg(1)); });
    register_probe_goal("switch_start_equivalences", 2,
                        [](const Term& g) { return switch_start_equivalences(g.arg(0), g.arg(1)); });
    register_probe_goal("switch_finish_equivalences", 2,
                        [](const Term& g) { return switch_finish_equivalences(g.arg(0), g.arg(1)); });
    register_probe_goal("copy_start_equivalences", 2,
                        [](const Term& g) { return copy_start_equivalences(g.arg(0), g.arg(1)); });
    register_probe_goal("kill_equivalences", 1, [](const Term& g) { return kill_equivalences(g.arg(0)); });
    register_probe_goal("change_references", 3,
                        [](const Term& g) { return change_references(g.arg(0), g.arg(1), g.arg(2)); });
    // The four arguments are passed by position and share one type, so a swapped pair would still
    // compile. Keep the order in step with the function's declaration.
    register_probe_goal("swap_all_refs", 4,
                        [](const Term& g) { return swap_all_refs(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_encapsulation_goals() {
    register_probe_goal("encapsulate", 3, [](const Term& g) { return encapsulate(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("move_components", 3,
                        [](const Term& g) { return move_components(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("make_branch", 2, [](const Term& g) { return make_branch(g.arg(0), g.arg(1)); });
    // The seven terms go through in goal order. The arity given here must match the highest index
    // used, 6, plus one.
    register_probe_goal("add_section", 7, [](const Term& g) {
        return add_section(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
}

// Unlike the other two groups, this one mixes plain goals with a relation.
void register_decapsulation_goals() {
    register_probe_goal("decapsulate", 3, [](const Term& g) { return decapsulate(g.arg(0), g.arg(1), g.arg(2)); });
    // Registered as a relation because it takes a continuation: k is handed on unchanged, so the
    // caller of the goal decides whether an answer is enough. The plain goals here report a single
    // success or failure.
    register_probe_relation("is_output_link", 3,
                            [](const Term& g, Cont k) { return is_output_link(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("extract_nodes", 3, [](const Term& g) { return extract_nodes(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("make_link_spec", 3,
                        [](const Term& g) { return make_link_spec(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("scrap_spare_functions", 1, [](const Term& g) { return scrap_spare_functions(g.arg(0)); });
    register_probe_goal("pick_best_function", 2, [](const Term& g) { return pick_best_function(g.arg(0), g.arg(1)); });
    register_probe_goal("dissolve_component", 1, [](const Term& g) { return dissolve_component(g.arg(0)); });
}

// Each group only adds its own names, so the order of these three calls does not matter as long as
// no name and arity pair is used twice.
void register_submodel_wrapping_probe_goals() {
    register_handover_goals();
    register_encapsulation_goals();
    register_decapsulation_goals();
}

// The object exists for its constructor, which receives the registration function during static
// initialization. Nothing else in the file refers to the function, so removing this line would
// leave the goals unregistered.
const ProbeArea area(&register_submodel_wrapping_probe_goals);

}  // namespace
}  // namespace eng::probe
