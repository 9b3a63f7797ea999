// Probe goals over the opening of the equation dialog (the equation texts,
// index names, member-type quoting and default bounds), the check of the
// inputs an equation leaves unused, the change of parameter kind, and the
// small size relations.
#include "dialog/dialog_opening.h"
#include "dialog/dimension_helpers.h"
#include "dialog/equation_texts.h"
#include "dialog/index_names.h"
#include "dialog/input_usage.h"
#include "dialog/parameter_kind_changes.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Lets the functions behind the opening of the equation dialog, and its usage, parameter kind and
// size checks, be run as probe goals. Where a function returns its result, the lambda passes it
// the leading arguments and unifies the result with those that follow; the others get the whole
// goal's arguments. Results made of two parts are taken apart here and fill two arguments. Both
// groups are registered through one function, whose address goes to the static object at the end.
void register_opening_goals() {
    register_probe_goal("do_equation_dialog", 2, [](const Term& g) { return do_equation_dialog(g.arg(0), g.arg(1)); });
    register_probe_goal("pick_equation", 2, [](const Term& g) { return unify_found(g.arg(1), pick_equation(g.arg(0))); });
    register_probe_goal("eqn_for", 2, [](const Term& g) { return unify_found(g.arg(1), eqn_for(g.arg(0))); });
    register_probe_goal("expand_spec", 2, [](const Term& g) { return unify_found(g.arg(1), expand_spec(g.arg(0))); });
    register_probe_goal("list_evt_efct_pairs", 3,
                        [](const Term& g) { return unify(g.arg(2), list_evt_efct_pairs(g.arg(0), g.arg(1))); });
    // One input and two outputs. The test of named comes first because && then stops before the
    // dereference when there is no result, and the goal fails.
    register_probe_goal("index_names_and_sizes", 3, [](const Term& g) {
        const auto named = index_names_and_sizes(g.arg(0));
        return named && unify(g.arg(1), named->first) && unify(g.arg(2), named->second);
    });
    register_probe_goal("single_enquote_et_if_dubious", 2,
                        [](const Term& g) { return unify_found(g.arg(1), single_enquote_et_if_dubious(g.arg(0))); });
    register_probe_goal("get_default_lower_limit", 2,
                        [](const Term& g) { return unify(g.arg(1), get_default_lower_limit(g.arg(0))); });
    register_probe_goal("get_default_upper_limit", 2,
                        [](const Term& g) { return unify(g.arg(1), get_default_upper_limit(g.arg(0))); });
}

void register_usage_and_kind_goals() {
    // Arguments 0 to 2 are inputs, 3 and 4 outputs. The outputs are unified in turn, so if both
    // are the same variable, the outcome must match what remaining has just bound.
    register_probe_goal("check_param_usage", 5, [](const Term& g) {
        const auto usage = check_param_usage(g.arg(0), g.arg(1), g.arg(2));
        return usage && unify(g.arg(3), usage->remaining) && unify(g.arg(4), usage->outcome);
    });
    register_probe_goal("update_parameterhood", 3,
                        [](const Term& g) { return unify_found(g.arg(2), update_parameterhood(g.arg(0), g.arg(1))); });
    register_probe_goal("can_build_with", 1, [](const Term& g) { return can_build_with(g.arg(0)); });
    register_probe_goal("work_out", 3, [](const Term& g) { return unify_found(g.arg(2), work_out(g.arg(0), g.arg(1))); });
    // k is handed to integer_between as a fourth value, which is why this is registered as a
    // relation although its arity is 3.
    register_probe_relation("integer_between", 3,
                            [](const Term& g, Cont k) { return integer_between(g.arg(0), g.arg(1), g.arg(2), k); });
    // The nesting comes back as a plain number and has to be wrapped as an integer term before it
    // can be unified.
    register_probe_goal("get_array_nesting", 2,
                        [](const Term& g) { return unify(g.arg(1), Term::integer(get_array_nesting(g.arg(0)))); });
}

void register_dialog_opening_goals() {
    register_opening_goals();
    register_usage_and_kind_goals();
}

const ProbeArea area(&register_dialog_opening_goals);

}  // namespace
}  // namespace eng::probe
