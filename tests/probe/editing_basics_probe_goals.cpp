// Probe goals over the editing basics: properties at the three attribute
// levels, array types, unit checks and the units at the ends of flows.
#include "editing/bracketed_names.h"
#include "editing/flow_units.h"
#include "editing/parameters.h"
#include "editing/unit_checks.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes the editing functions callable as goals: arguments arrive as terms, are converted where a
// function wants something else, and results go back by unification. Three registration functions
// add the goals by subject, and the area object at the end is given the one function that runs
// them. A list argument is checked strictly: an unbound one raises an instantiation error and any
// other non-list a type error, so bad input can be told apart from a goal that merely fails.
std::vector<Term> list_arg(const Term& t) {
    const Term& list = t.deref();
    if (list.is_var()) throw_instantiation_error();
    std::vector<Term> items;
    if (!list_to_vector(list, items)) throw_type_error("list", list);
    return items;
}

void register_property_goals() {
    register_probe_goal("add_parameter", 4,
                        [](const Term& g) { return add_parameter(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("clear_av_pair", 3, [](const Term& g) {
        clear_av_pair(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    register_probe_goal("add_av_pair", 4,
                        [](const Term& g) { return add_av_pair(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_relation("get_av_pair", 4, [](const Term& g, Cont k) {
        return get_av_pair(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
}

void register_array_type_goals() {
    register_probe_goal("build_array", 3, [](const Term& g) { return unify_found(g.arg(2), build_array(g.arg(0), g.arg(1))); });
    // Both outputs must unify: the base type with the second argument, then the sizes, as a list,
    // with the third.
    register_probe_goal("analyze_array", 3, [](const Term& g) {
        const ArrayLayers layers = analyze_array(g.arg(0));
        return unify(g.arg(1), layers.base) && unify(g.arg(2), Term::list(layers.sizes));
    });
}

void register_unit_check_goals() {
    register_probe_goal("check_unit", 4,
                        [](const Term& g) { return unify(g.arg(3), check_unit(g.arg(0), g.arg(1), int_arg(g.arg(2)))); });
    // Runs in either direction. With the second argument unbound, the third is stripped and
    // unified with the first, and the second stays unbound; otherwise the first two build the
    // third.
    register_probe_goal("add_brackets", 3, [](const Term& g) {
        if (g.arg(1).deref().is_var()) return unify(g.arg(0), remove_brackets(g.arg(2)));
        return unify(g.arg(2), add_brackets(g.arg(0), g.arg(1)));
    });
    register_probe_relation("need_same_dims", 2,
                            [](const Term& g, Cont k) { return need_same_dims(g.arg(0), g.arg(1), k); });
    register_probe_relation("end_with_units", 2,
                            [](const Term& g, Cont k) { return end_with_units(g.arg(0), g.arg(1), k); });
    register_probe_goal("match_all_units", 2,
                        [](const Term& g) { return unify_found(g.arg(1), match_all_units(list_arg(g.arg(0)))); });
    // A missing first unit does not fail the goal: the second argument is then left as it was, and
    // the outcome rests on the error term alone.
    register_probe_goal("endpoint_units", 3, [](const Term& g) {
        const EndpointUnits found = endpoint_units(g.arg(0));
        return (!found.first || unify(g.arg(1), *found.first)) && unify(g.arg(2), found.error);
    });
}

void register_editing_basics_probe_goals() {
    register_property_goals();
    register_array_type_goals();
    register_unit_check_goals();
}

const ProbeArea area(&register_editing_basics_probe_goals);

}  // namespace
}  // namespace eng::probe
