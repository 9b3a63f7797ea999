// Probe goals over the equation dialog exchange and the rules of a state:
// the exchange from any state of its turns, and the rule forms read,
// edited, combined and stored.
#include "dialog/equation_exchange.h"
#include "dialog/rule_forms.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Offers the equation dialog's exchange and its rule-form functions as probe goals. The exchange
// entries pass the goal's terms straight through, while most rule entries pass the leading
// arguments and unify the returned value with the last one. One function runs both groups, and the
// static object at the end passes on its address.
void register_exchange_goals() {
    register_probe_goal("interactively_parse", 1, [](const Term& g) { return interactively_parse(g.arg(0)); });
    register_probe_goal("handle_eqn_interaction", 4, [](const Term& g) {
        return handle_eqn_interaction(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
}

void register_rule_form_goals() {
    // unify_found is given the result just as extract_rule_forms returns it, with no test in the
    // lambda; the entries that use plain unify have a term to compare directly.
    register_probe_goal("extract_rule_forms", 3,
                        [](const Term& g) { return unify_found(g.arg(2), extract_rule_forms(g.arg(0), g.arg(1))); });
    // The third argument goes into the call and is not unified afterwards, so any binding of it is
    // left to convert_rule_format.
    register_probe_goal("convert_rule_format", 3,
                        [](const Term& g) { return convert_rule_format(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("initialize_dims", 3,
                        [](const Term& g) { return initialize_dims(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("select_current_triggers", 3,
                        [](const Term& g) { return unify(g.arg(2), select_current_triggers(g.arg(0), g.arg(1))); });
    register_probe_goal("update_rules", 3,
                        [](const Term& g) { return unify(g.arg(2), update_rules(g.arg(0), g.arg(1))); });
    register_probe_goal("add_rule_specs_and_vals", 3, [](const Term& g) {
        return unify_found(g.arg(2), add_rule_specs_and_vals(g.arg(0), g.arg(1)));
    });
    register_probe_goal("combine_dims", 2, [](const Term& g) { return unify_found(g.arg(1), combine_dims(g.arg(0))); });
}

void register_dialog_exchange_goals() {
    register_exchange_goals();
    register_rule_form_goals();
}

const ProbeArea area(&register_dialog_exchange_goals);

}  // namespace
}  // namespace eng::probe
