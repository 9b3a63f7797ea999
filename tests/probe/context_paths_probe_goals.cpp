// Probe goals over context paths, their algebra, the operand type helpers,
// the path helpers and submodel path sections.
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "expressions/path_helpers.h"
#include "expressions/path_sections.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Exposes functions over context paths, operands and path sections as probe goals. Each entry
// pairs a name and an argument count with a captureless lambda, which reads the goal term by
// zero-based position and passes the arguments on untouched, so results can reach the caller only
// through those terms and the returned value. Plain goals return the function's own result;
// relations also pass on the continuation k. One function runs the four groups, and the static
// object at the end hands its address to ProbeArea.
void register_path_goals() {
    register_probe_goal("loops", 1, [](const Term& g) { return loops(g.arg(0)); });
    register_probe_goal("pointer_from", 2, [](const Term& g) { return pointer_from(g.arg(0), g.arg(1)); });
    register_probe_goal("pointer_to", 2, [](const Term& g) { return pointer_to(g.arg(0), g.arg(1)); });
    register_probe_goal("make_inds_for", 4,
                        [](const Term& g) { return make_inds_for(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_dims_from_loops", 3,
                        [](const Term& g) { return get_dims_from_loops(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("get_model", 2, [](const Term& g) { return get_model(g.arg(0), g.arg(1)); });
    register_probe_goal("get_model_and_loops", 4,
                        [](const Term& g) { return get_model_and_loops(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // Registered as a relation because has_extras takes k as a fourth parameter. The arity stays
    // 3, since k is not part of the goal term.
    register_probe_relation("has_extras", 3, [](const Term& g, Cont k) {
        return has_extras(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_goal("wait_for_submodels", 2,
                        [](const Term& g) { return wait_for_submodels(g.arg(0), g.arg(1)); });
    register_probe_goal("add_extra_dependencies", 4, [](const Term& g) {
        return add_extra_dependencies(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
}

// The count beside a name must cover the highest index its lambda reads: merge_contexts has arity
// 3 and reads arguments 0 to 2. A change to a function's parameter list has to change both
// together.
void register_algebra_goals() {
    register_probe_goal("same_context", 2, [](const Term& g) { return same_context(g.arg(0), g.arg(1)); });
    register_probe_goal("merge_contexts", 3,
                        [](const Term& g) { return merge_contexts(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("combine_paths", 3,
                        [](const Term& g) { return combine_paths(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("longest_path", 2, [](const Term& g) { return longest_path(g.arg(0), g.arg(1)); });
    register_probe_goal("combine_contexts", 4,
                        [](const Term& g) { return combine_contexts(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // Five values are passed although the arity is 4: the fifth is k, which comes from the caller
    // and not from the goal.
    register_probe_relation("break_at_last_loop", 4, [](const Term& g, Cont k) {
        return break_at_last_loop(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_goal("special_combine_paths", 4, [](const Term& g) {
        return special_combine_paths(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("add_condition_to_context", 3,
                        [](const Term& g) { return add_condition_to_context(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_operand_goals() {
    register_probe_goal("raise_units", 3, [](const Term& g) { return raise_units(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("apply_scale_factor", 3,
                        [](const Term& g) { return apply_scale_factor(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("inherently_bound", 1, [](const Term& g) { return inherently_bound(g.arg(0)); });
    register_probe_goal("members_of_type", 2, [](const Term& g) { return members_of_type(g.arg(0), g.arg(1)); });
    register_probe_goal("type_ind", 2, [](const Term& g) { return type_ind(g.arg(0), g.arg(1)); });
    register_probe_goal("make_choose_form", 4,
                        [](const Term& g) { return make_choose_form(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // The lambda does not call k itself; it leaves that to fn_or_op and returns what fn_or_op
    // returns.
    register_probe_relation("fn_or_op", 4, [](const Term& g, Cont k) {
        return fn_or_op(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
}

void register_helper_goals() {
    register_probe_goal("swap_vars", 4,
                        [](const Term& g) { return swap_vars(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("swap_back", 4,
                        [](const Term& g) { return swap_back(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("trim_one_multi_instance", 2,
                        [](const Term& g) { return trim_one_multi_instance(g.arg(0), g.arg(1)); });
    register_probe_goal("indices_for", 3, [](const Term& g) { return indices_for(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("with_capt", 4,
                        [](const Term& g) { return with_capt(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("index_types", 2, [](const Term& g) { return index_types(g.arg(0), g.arg(1)); });
    // Six terms are read, at indices 0 to 5, and keep their order in the call.
    register_probe_goal("path_section_for", 6, [](const Term& g) {
        return path_section_for(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
}

// A new group has to be called here, or its goals stay unregistered. The order is free, as no name
// and arity pair occurs twice and no group relies on another.
void register_context_path_probe_goals() {
    register_path_goals();
    register_algebra_goals();
    register_operand_goals();
    register_helper_goals();
}

// Built during static initialisation. Nothing else here refers to
// register_context_path_probe_goals, so without this object none of the goals above would be
// registered.
const ProbeArea area(&register_context_path_probe_goals);

}  // namespace
}  // namespace eng::probe
