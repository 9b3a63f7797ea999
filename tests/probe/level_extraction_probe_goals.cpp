// Probe goals over the level extraction and the swaps and waits between
// levels.
#include "compiler/external_code.h"
#include "compiler/level_extraction.h"
#include "compiler/loop_names.h"
#include "compiler/submodel_extraction.h"
#include "compiler/swaps_and_waits.h"
#include "probe.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Makes compiler functions callable as named goals. The area constant at the end hands over the
// registration function, and each lambda in it turns a goal's argument terms into a call and the
// result into success or failure. Functions that work on vectors get their lists through items,
// which raises an instantiation error for an unbound variable and a type error for any other term
// it cannot convert. Where a function returns an optional, an empty one makes the goal fail; a
// value is unified with the output arguments, so a goal can also check a given answer.
std::vector<Term> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) {
        if (list.is_var()) throw_instantiation_error();
        throw_type_error("list", list.deref());
    }
    return out;
}

// An empty extraction fails before any field is read, because && stops at the first false. The
// three vectors become list terms, so a bound argument must match them in order and length.
bool unify_extraction(const std::optional<LevelExtraction>& out, const Term& phase_count, const Term& includes,
                      const Term& new_instances, const Term& blocks) {
    return out && unify(phase_count, out->phase_count) && unify(includes, Term::list(out->includes)) &&
           unify(new_instances, Term::list(out->new_instances)) && unify(blocks, Term::list(out->blocks));
}

void register_level_extraction_probe_goals() {
    register_probe_goal("extract_assignments", 11, [](const Term& g) {
        return extract_assignments(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7),
                                   g.arg(8), g.arg(9), g.arg(10));
    });
    // Inputs and outputs are interleaved: argument 7 receives the phase count while argument 8 is
    // still an input, so the call passes 6 and then 8.
    register_probe_goal("extract_submodel_assignment", 12, [](const Term& g) {
        const auto out = extract_submodel_assignment(g.arg(0), items(g.arg(1)), items(g.arg(2)), g.arg(3), g.arg(4),
                                                     g.arg(5), g.arg(6), g.arg(8));
        return unify_extraction(out, g.arg(7), g.arg(9), g.arg(10), g.arg(11));
    });
    register_probe_goal("extract_action", 2, [](const Term& g) { return unify(g.arg(1), extract_action(g.arg(0))); });
    register_probe_goal("biggest", 3, [](const Term& g) { return unify_found(g.arg(2), biggest(g.arg(0), g.arg(1))); });
    register_probe_goal("merge_inters", 4, [](const Term& g) {
        const auto m = merge_inters(g.arg(0), g.arg(1));
        return m && unify(g.arg(2), m->model) && unify(g.arg(3), m->constants);
    });
    register_probe_goal("get_swaps_and_waits", 5, [](const Term& g) {
        return get_swaps_and_waits(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("make_branch", 4, [](const Term& g) {
        const auto branch = make_branch(items(g.arg(0)), g.arg(1));
        return branch && unify(g.arg(2), Term::list(branch->up)) && unify(g.arg(3), Term::list(branch->down));
    });
    register_probe_goal("levels_to_path", 4,
                        [](const Term& g) { return levels_to_path(items(g.arg(0)), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_base_side", 3, [](const Term& g) { return get_base_side(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("convert_base_specs", 2,
                        [](const Term& g) { return convert_base_specs(g.arg(0), g.arg(1)); });
    register_probe_goal("list_params_from", 4, [](const Term& g) {
        return unify(g.arg(3), Term::list(list_params_from(text_arg(g.arg(0)), int_arg(g.arg(1)), items(g.arg(2)))));
    });
    register_probe_goal("delay_params_out_made", 6, [](const Term& g) {
        const auto d = delay_params_out_made(g.arg(0), items(g.arg(1)), items(g.arg(2)));
        return d && unify(g.arg(3), Term::list(d->blocks)) && unify(g.arg(4), Term::list(d->defaults)) &&
               unify(g.arg(5), Term::list(d->arguments));
    });
    register_probe_goal("name_loop_vars", 2, [](const Term& g) { return name_loop_vars(g.arg(0), g.arg(1)); });
    register_probe_relation("cond_test_in", 2, [](const Term& g, Cont k) {
        for (const Term& name : cond_test_in(items(g.arg(1)))) {
            // A fresh scope for each name drops the bindings of a failed try. With names a and b
            // and a continuation that rejects a, the goal's variable is free again when b is
            // tried.
            TrailScope undo;
            if (unify(g.arg(0), name) && k()) {
                // Without this the scope would also undo the answer that k has just accepted.
                undo.keep();
                return true;
            }
        }
        return false;
    });
}

const ProbeArea area(&register_level_extraction_probe_goals);

}  // namespace
}  // namespace eng::probe
