// Probe goals over the term kernel: exceptions, the fact store, the list and
// number helpers and the empty hooks.  Goal arguments (of on_exception/3)
// run through the goal table, as the front end's goals do.
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/goals.h"
#include "terms/hooks.h"
#include "terms/lists.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// A relation held only as facts: its answers are the stored facts that
// unify with the goal, in order; with none it fails, as a dynamic relation
// does.
void fact_relation(const char* name, unsigned arity) {
    register_probe_relation(name, arity, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

void register_terms_probe_goals() {
    register_probe_goal("on_exception", 3, [](const Term& g) {
        return on_exception(g.arg(0), [&] { return call_goal(g.arg(1)); }, [&] { return call_goal(g.arg(2)); });
    });
    register_probe_goal("raise_exception", 1, [](const Term& g) -> bool { raise_exception(g.arg(0)); });
    register_probe_goal("append", 2, [](const Term& g) { return unify(g.arg(1), append_lists(g.arg(0))); });
    register_probe_goal("substitute", 4,
                        [](const Term& g) { return unify(g.arg(3), substitute(g.arg(0), g.arg(1), g.arg(2))); });
    register_probe_goal("all_ground", 1, [](const Term& g) { return all_ground(g.arg(0)); });
    register_probe_goal("gnu_round", 2, [](const Term& g) { return unify(g.arg(1), gnu_round(g.arg(0))); });
    register_probe_goal("wrap_fixes", 1, [](const Term& g) { return wrap_fixes(g.arg(0)); });
    register_probe_goal("load_foreign_library", 1, [](const Term& g) { return load_foreign_library(g.arg(0)); });
    register_probe_goal("load_foreign_resource", 1, [](const Term& g) { return load_foreign_resource(g.arg(0)); });

    // Fact relations: the unique-name counters, the session's halo and
    // window-to-model pairs, the model relations that live in the fact store
    // and the root record of the node and arc store.  The model relations
    // held in that store (is_node/1 and the others) answer here only what the
    // fact store holds, which is nothing; query_model/1 asks the model.
    fact_relation("genint", 2);
    fact_relation("halo_is", 2);
    fact_relation("model_in", 2);
    fact_relation("node_id_for_root_is", 1);
    fact_relation("version_is", 1);
    fact_relation("input_links_were", 1);
    fact_relation("trying_units", 2);
    fact_relation("is_node", 1);
    fact_relation("subsystem", 2);
    fact_relation("node_class", 2);
    fact_relation("node_refinement", 3);
    fact_relation("node_attribute", 3);
    fact_relation("graphical_info", 3);
    fact_relation("is_arc", 1);
    fact_relation("connection", 3);
    fact_relation("arc_type", 2);
    fact_relation("arc_info", 3);
    fact_relation("continues", 2);
}

const ProbeArea area(&register_terms_probe_goals);

}  // namespace
}  // namespace eng::probe
