// Probe goals over the compile entry of an equation: the final assignment
// and its error report, context-path insertion, the expression walk and
// the literal constants.
#include "expressions/build_error_report.h"
#include "expressions/collapse_params.h"
#include "expressions/expression_walk.h"
#include "expressions/final_assignment.h"
#include "expressions/number_literals.h"
#include "expressions/path_insertion.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Exposes steps of compiling an equation as goals that pass their argument terms on by position.
// Nothing is unified here: apart from report, what a function returns becomes the goal's success
// or failure, and any result must reach the caller through bindings made in the argument terms.
// One registration function takes the compile entry, the other the expression walk with its
// literals.
void register_entry_goals() {
    register_probe_goal("final_assignment", 13, [](const Term& g) {
        return final_assignment(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7),
                                g.arg(8), g.arg(9), g.arg(10), g.arg(11), g.arg(12));
    });
    // The body has no return statement, so the result type is spelled out to fit a goal that
    // returns bool. It relies on report not coming back, since running off the end of such a body
    // is undefined.
    register_probe_goal("report", 2, [](const Term& g) -> bool { report(g.arg(0), g.arg(1)); });
    register_probe_goal("assigned_in_vm_subloop", 3,
                        [](const Term& g) { return assigned_in_vm_subloop(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("insert_paths", 4,
                        [](const Term& g) { return insert_paths(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("collapse_params", 4,
                        [](const Term& g) { return collapse_params(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_walk_goals() {
    // The twelve terms fill WalkCall by position, so a change in its member order must be repeated
    // here; two swapped terms would still compile.
    register_probe_goal("make_intermediates", 12, [](const Term& g) {
        return make_intermediates(WalkCall{g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6),
                                           g.arg(7), g.arg(8), g.arg(9), g.arg(10), g.arg(11)});
    });
    register_probe_goal("decode_number", 5,
                        [](const Term& g) { return decode_number(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_goal("add_zeros", 6, [](const Term& g) {
        return add_zeros(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("add_zeros_all", 6, [](const Term& g) {
        return add_zeros_all(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("remove_physical_units_if_disabled", 3, [](const Term& g) {
        return remove_physical_units_if_disabled(g.arg(0), g.arg(1), g.arg(2));
    });
}

void register_equation_compile_probe_goals() {
    register_entry_goals();
    register_walk_goals();
}

const ProbeArea area(&register_equation_compile_probe_goals);

}  // namespace
}  // namespace eng::probe
