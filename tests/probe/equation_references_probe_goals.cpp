// Probe goals over the rewriting of equations against the instance tree,
// the flow terms and rates of compartments and the sums of inputs.
#include "compiler/compartment_rates.h"
#include "compiler/equation_references.h"
#include "compiler/flow_terms.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Registers the equation rewriting, flow and summing functions as goals, in three shapes.
// Functions that bind their own argument terms have their bool passed on; functions that return a
// term have it unified with an output argument, and the goal fails if an optional term is absent;
// flows gets the continuation and hands its solutions to that. The arity given must cover the
// highest index the lambda reads.
void register_equation_references_probe_goals() {
    register_probe_goal("process_expr", 4,
                        [](const Term& g) { return process_expr(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // The output is not the last argument: 0, 1 and 3 go in, and the result is unified with
    // argument 2.
    register_probe_goal("pick_elt_from", 4, [](const Term& g) {
        return unify_found(g.arg(2), pick_elt_from(g.arg(0), g.arg(1), g.arg(3)));
    });
    register_probe_goal("regenerate_makearrays", 3, [](const Term& g) {
        return unify_found(g.arg(2), regenerate_makearrays(g.arg(0), g.arg(1)));
    });
    register_probe_goal("build_table_ref", 3,
                        [](const Term& g) { return unify_found(g.arg(2), build_table_ref(g.arg(0), g.arg(1))); });
    // This result is not optional, so only the unification decides whether the goal succeeds.
    register_probe_goal("list_fragments_for_use", 2,
                        [](const Term& g) { return unify(g.arg(1), list_fragments_for_use(g.arg(0))); });
    register_probe_goal("bind_and_build_term", 6, [](const Term& g) {
        return bind_and_build_term(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("sum_dims", 3, [](const Term& g) { return unify_found(g.arg(2), sum_dims(g.arg(0), g.arg(1))); });
    register_probe_relation("flows", 4,
                            [](const Term& g, Cont k) { return flows(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k); });
    register_probe_goal("change_due_to", 6, [](const Term& g) {
        return change_due_to(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("sum_over_dims", 3,
                        [](const Term& g) { return sum_over_dims(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("build_sum", 2, [](const Term& g) { return unify_found(g.arg(1), build_sum(g.arg(0))); });
}

const ProbeArea area(&register_equation_references_probe_goals);

}  // namespace
}  // namespace eng::probe
