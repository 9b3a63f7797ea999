// Probe goals over the model compiler's linking of make blocks, looping
// entries, antecedent search and step assignment.
#include "compiler/antecedent_search.h"
#include "compiler/dependency_linking.h"
#include "compiler/enumeration_steps.h"
#include "compiler/looping_entries.h"
#include "compiler/step_assignment.h"
#include "probe.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Exposes the compiler's linking steps as goals called by name and argument count. Each handler
// gets the goal as one term, passes some of its arguments on as inputs, and gives back the
// function's verdict or unifies its results with the remaining arguments. An output argument that
// is already bound is therefore compared with the result, so a goal can check an expected answer
// as well as ask for one.
void register_block_linking_probe_goals() {
    // Unification, so that a goal can name a block of a list it gets back
    // and set a field of it (a kind, a step) as later stages of a build do.
    register_probe_goal("=", 2, [](const Term& g) { return unify(g.arg(0), g.arg(1)); });
    // The optional result is tested before it is read, so a failed conversion fails the goal and
    // leaves the third argument alone.
    register_probe_goal("set_free_phases", 3, [](const Term& g) {
        const auto converted = set_free_phases(g.arg(0), g.arg(1));
        return converted && unify(g.arg(2), *converted);
    });
    register_probe_goal("convert_form", 4, [](const Term& g) {
        const ConvertedForm form = convert_form(g.arg(0), g.arg(1));
        return unify(g.arg(2), form.block) && unify(g.arg(3), Term::list(form.keys));
    });
    register_probe_goal("handle_key_functors", 3, [](const Term& g) {
        const LinkedPrerequisite linked = handle_key_functors(g.arg(0));
        // The optional key becomes a list of one key or the empty list, so a goal can tell a
        // missing key from a present one.
        const Term keys = linked.key ? Term::list({*linked.key}) : Term(atoms::nil);
        return unify(g.arg(1), linked.dependency) && unify(g.arg(2), keys);
    });
    register_probe_goal("unfinished_in", 2, [](const Term& g) { return unfinished_in(g.arg(0), g.arg(1)); });
    register_probe_goal("insert_enum_phases", 2,
                        [](const Term& g) { return insert_enum_phases(g.arg(0), g.arg(1)); });
    register_probe_goal("open_separately", 1, [](const Term& g) { return open_separately(g.arg(0)); });
    register_probe_goal("remove_non_loopers", 2,
                        [](const Term& g) { return unify(g.arg(1), remove_non_loopers(g.arg(0))); });
    register_probe_goal("outside_loop", 2, [](const Term& g) {
        // The second argument must be a pair: outside_loop(B, X-Y) passes B, X and Y. An unbound
        // argument or any other term raises an error here, before the two halves are read.
        const Term nest = g.arg(1).deref();
        if (nest.is_var()) throw_instantiation_error();
        if (!nest.is_compound(atoms::minus, 2)) throw_type_error("pair", nest);
        return outside_loop(g.arg(0), nest.arg(0), nest.arg(1));
    });
    register_probe_relation("find_antecedent", 5, [](const Term& g, Cont k) {
        return find_antecedent(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    // The call gives no verdict, so the goal succeeds whenever it returns.
    register_probe_goal("sort_assignments", 3, [](const Term& g) {
        sort_assignments(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    register_probe_goal("goes_this_step", 3,
                        [](const Term& g) { return goes_this_step(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("check_this_step", 3, [](const Term& g) {
        check_this_step(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
}

const ProbeArea area(&register_block_linking_probe_goals);

}  // namespace
}  // namespace eng::probe
