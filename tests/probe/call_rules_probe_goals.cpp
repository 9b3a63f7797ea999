// Probe goals over the walk's application rule: the argument walk, the
// subexpression tests, the marking of sofar's prerequisites and the
// emptying of a fragment's level.
#include "editing/deletion.h"
#include "expressions/argument_walk.h"
#include "expressions/call_rules.h"
#include "expressions/subexpression_tests.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Offers the argument walk and the tests on subexpressions as probe goals. Arguments are handed
// over as terms without being checked or converted here, and the called function's verdict is the
// goal's. Any bindings it makes in those terms are the goal's only other result.
void register_argument_goals() {
    register_probe_goal("make_subexps", 17, [](const Term& g) {
        // The seventeen goal arguments fill ArgumentWalk by position. All the initialisers have
        // the same type, so swapping two of them would still compile and silently change the walk.
        return make_subexps(ArgumentWalk{g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6),
                                         g.arg(7), g.arg(8), g.arg(9), g.arg(10), g.arg(11), g.arg(12), g.arg(13),
                                         g.arg(14), g.arg(15), g.arg(16)});
    });
    register_probe_goal("dissociate", 3, [](const Term& g) { return dissociate(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("superfast_delete", 1, [](const Term& g) { return superfast_delete(g.arg(0)); });
}

// Five of the tests take four arguments; contains_something takes three, and its registered count
// has to match the highest argument it reads.
void register_test_goals() {
    register_probe_goal("random", 4, [](const Term& g) { return random(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("changeable", 4,
                        [](const Term& g) { return changeable(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("individuates_elements", 4,
                        [](const Term& g) { return individuates_elements(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("individuates_instances", 4,
                        [](const Term& g) { return individuates_instances(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("just_inputs", 4,
                        [](const Term& g) { return just_inputs(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("contains_something", 3,
                        [](const Term& g) { return contains_something(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_call_rules_probe_goals() {
    register_argument_goals();
    register_test_goals();
}

const ProbeArea area(&register_call_rules_probe_goals);

}  // namespace
}  // namespace eng::probe
