/*
 * Runs the exchange with the user over one holder's equation or rules, reply by reply, and stores
 * the accepted result in the model. interactively_parse prepares the inputs, table data and rule
 * forms; handle_eqn_interaction then loops, having each reply judged and acting on the outcome
 * term. Changes to inputs, table and rules are kept in the loop's own variables until
 * store_equation or store_rules writes an accepted outcome. The defaults fact must stand during
 * the whole loop, the table fact only while a reply is judged. tk_interactively_parse wraps this
 * and closes the move if no caller will.
 */
#include "dialog/equation_exchange.h"

#include <optional>
#include <string>
#include <vector>

#include "compiler/build_services.h"
#include "dialog/dialog_opening.h"
#include "dialog/exchange_facts.h"
#include "dialog/parameter_kind_changes.h"
#include "dialog/reply_kinds.h"
#include "dialog/reply_validation.h"
#include "dialog/rule_forms.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/parameter_names.h"
#include "editing/parameters.h"
#include "editing/stored_roles.h"
#include "expressions/path_sections.h"
#include "frontend/equation_dialog.h"
#include "frontend/messages.h"
#include "model/class_catalogue.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom empty_a(""), minus_a("-"), state_a("state"), box_a("box"), eqn_accepted_a("eqn_accepted"),
    rule_list_accepted_a("rule_list_accepted"), new_effect_accepted_a("new_effect_accepted"),
    input_list_changed_a("input_list_changed_to"), table_spec_changed_a("table_spec_changed_to"),
    advice_a("user_advice_generated");

Term pair(const Term& a, const Term& b) { return Term::compound(minus_a, {a, b}); }

// The exchange's defaults fact: the host's default units and dimensions,
// and the index types of the holder's index meanings.
std::optional<Term> defaults_fact(const Term& holder, const Term& host) {
    const Term units = Term::var(), dims = Term::var();
    {
        // When default_units fails, bindings it may have made are undone and both variables go
        // into the fact unbound; only success keeps them.
        TrailScope undo;
        if (default_units(host, units, dims)) undo.keep();
    }
    const std::optional<std::vector<Term>> types = index_types_around(holder);
    if (!types) return std::nullopt;
    return Term::compound("def_unit_and_index_type_list_are", {pair(units, dims), Term::list(*types)});
}

// The judgement of one reply; a raise becomes advice.  The table data is
// on hand for the trial compiles while the reply is judged.
std::optional<Term> judged(const Term& holder, const Term& inputs, const Term& table_data,
                           const std::vector<std::string>& reply) {
    // The optional owns the fact until this method returns, so each reply is judged against the
    // table data of that moment. With '' there is no table and no fact is put up.
    std::optional<OwnedFact> table;
    if (!table_data.deref().is_atom(empty_a)) table.emplace(Term::compound("table_data_is", {table_data}));
    std::optional<Term> outcome;
    const Term raised = Term::var();
    on_exception(
        raised,
        [&] {
            outcome = update_equation(holder, inputs, reply);
            return true;
        },
        [&] {
            // A raise thus leads to a message and another turn of the loop. An empty outcome from
            // update_equation is different: it makes handle_eqn_interaction end with false.
            outcome = advice(Term::compound("bad_syntax", {Term::atom("Equation"), copy_term(raised)}));
            return true;
        });
    return outcome;
}

bool set_property(const Term& node, int64_t level, const char* key, const Term& value) {
    return add_parameter(node, Term::integer(level), Term::atom(key), value);
}

// The input links whose influence is still there: a changed parameter
// kind that deletes the implicit function node takes its inputs along.
Term standing_inputs(const Term& inputs) {
    std::vector<Term> links, standing;
    // Inputs that are no proper list are passed on unfiltered.
    if (!list_to_vector(inputs, links)) return inputs;
    for (const Term& link : links) {
        const Term& l = link.deref();
        // The arc is reached through up to two first arguments: from f(g(arc7), x) the id is
        // g(arc7) and the arc is arc7. A plain atom stands for itself at either step.
        const Term& id = l.is_compound() && l.arity() > 0 ? l.arg(0).deref() : l;
        const Term& arc = id.is_compound() && id.arity() > 0 ? id.arg(0).deref() : id;
        // Only an atom without ends is dropped; a link whose innermost term is no atom is kept.
        if (arc.is_atom() && !graph::ends(arc.as_atom())) continue;
        standing.push_back(link);
    }
    return Term::list(standing);
}

// What every accepted outcome stores: units and bounds on the node, the
// description and comment on its host (a line's as arc attributes), and
// the roles of the inputs that still stand.
bool store_common(const Term& node, const Term& units, const Term& min, const Term& max, const Term& description,
                  const Term& comment, const Term& inputs) {
    if (!set_property(node, 0, "units", units) || !set_property(node, 0, "min_val", min) ||
        !set_property(node, 0, "max_val", max))
        return false;
    const Term host = Term::var();
    if (!get_host(node, host)) return false;
    // A box has its description and comment at level 0, a host of any other sort at level 2.
    const int64_t level = is_of_sort(host, Term(box_a)) ? 0 : 2;
    return set_property(host, level, "description", description) && set_property(host, level, "comment", comment) &&
           update_links_and_vars(standing_inputs(inputs));
}

// eqn_accepted(Kind, Value, LocalFns, Spec, Units, TableMark, Min, Max,
// Description, Comment, Inputs).
bool store_equation(const Term& holder, const Term& accepted, const Term& table_data) {
    return as_one_edit([&] {
        // This step comes first because it returns the node on which all the values below are
        // stored, and that need not be the holder.
        const std::optional<Term> node = update_parameterhood(holder, accepted.arg(0));
        if (!node) return false;
        const Term& mark = accepted.arg(5).deref();
        // An unbound mark or the integer 0 means that the equation uses no table. In that case ''
        // is stored, so table data from an earlier equation does not stay on the node.
        const bool uses_table = !mark.is_var() && !(mark.is_int() && mark.as_int() == 0);
        return set_property(*node, 0, "value", accepted.arg(1)) && set_property(*node, 0, "spec", accepted.arg(3)) &&
               set_property(*node, 0, "table_data", uses_table ? table_data : Term(empty_a)) &&
               set_property(*node, 0, "uses_local_fns", accepted.arg(2)) &&
               store_common(*node, accepted.arg(4), accepted.arg(6), accepted.arg(7), accepted.arg(8),
                            accepted.arg(9), accepted.arg(10));
    });
}

// rule_list_accepted(_, _, _, _, Kind, Min, Max, Description, Comment,
// Inputs).  Rules that cannot be stored are found out before the node is
// settled.
bool store_rules(const Term& holder, const Term& accepted, const Term& rule_forms) {
    // Only whether the dimensions combine matters here; the combined value itself is not used.
    if (!combine_dims(rules_with_effects(rule_forms))) return false;
    return as_one_edit([&] {
        const std::optional<Term> node = update_parameterhood(holder, accepted.arg(4));
        if (!node) return false;
        // Unlike for an equation, the units are not in the accepted term: they result from storing
        // the rules, so this must come before store_common.
        const std::optional<Term> units = add_rule_specs_and_vals(*node, rule_forms);
        return units && store_common(*node, *units, accepted.arg(5), accepted.arg(6), accepted.arg(7),
                                     accepted.arg(8), accepted.arg(9));
    });
}

}  // namespace

// Returns true when an outcome has been stored or the reply is empty, and false when there is no
// reply or no judgement. Any other outcome goes round the loop again with the updated inputs,
// table data and rule forms.
bool handle_eqn_interaction(const Term& holder, const Term& first_inputs, const Term& first_table_data,
                            const Term& first_rule_forms) {
    Term inputs = first_inputs, table_data = first_table_data, rule_forms = first_rule_forms;
    for (;;) {
        const std::optional<std::vector<std::string>> reply = interact_equation();
        if (!reply) return false;
        // An empty reply ends the exchange as a success without storing the pending changes held
        // in the local variables.
        if (reply->empty()) return true;
        const std::optional<Term> judgement = judged(holder, inputs, table_data, *reply);
        if (!judgement) return false;
        const Term outcome = judgement->deref();
        const bool edited_effect = outcome.is_compound(new_effect_accepted_a, 4);
        const bool rules_accepted = outcome.is_compound(rule_list_accepted_a, 10);
        if (edited_effect) {
            const Term& units_dims = outcome.arg(3).deref();
            // Units and dimensions may come joined: metre-[3] is split into metre and [3], while
            // metre alone is passed with [] as its dimensions.
            const bool split = units_dims.is_compound(minus_a, 2);
            redo_change_of_cause(split ? units_dims.arg(0) : units_dims, split ? units_dims.arg(1) : Term(atoms::nil));
        }
        // Both outcomes have the rule in their first four arguments, packed here as ((A-B)-C)-D.
        // This has to run before store_rules below, which would otherwise store the rule forms
        // without the last edit.
        if (edited_effect || rules_accepted)
            rule_forms = update_rules(
                rule_forms, pair(pair(pair(outcome.arg(0), outcome.arg(1)), outcome.arg(2)), outcome.arg(3)));
        if (outcome.is_compound(input_list_changed_a, 1)) {
            // The new list is kept for judging later replies as well as shown, so the dialog and
            // the judgement work from the same inputs.
            inputs = outcome.arg(0);
            fill_inputs(inputs);
        }
        // The new table data is only remembered here; it reaches the model when an equation that
        // uses a table is accepted.
        if (outcome.is_compound(table_spec_changed_a, 1)) table_data = outcome.arg(0);
        if (outcome.is_compound(advice_a, 1))
            query(outcome.arg(0), "warning", "fill_equation", Term::list({Term::atom("ok")}));
        // If storing fails, the exchange is not ended: the loop waits for the next reply, with the
        // local state kept. The same holds for the rules below.
        if (outcome.is_compound(eqn_accepted_a, 11) && store_equation(holder, outcome, table_data)) return true;
        if (rules_accepted && store_rules(holder, outcome, rule_forms)) return true;
    }
}

bool interactively_parse(const Term& holder) {
    const Term inputs = Term::var();
    if (!get_input_info(holder, inputs)) return false;
    fill_inputs(inputs);
    const std::optional<Term> host = lookups::first_value([&](const Term& h) { return get_host(holder, h); });
    if (!host) return false;
    const std::optional<Term> defaults = defaults_fact(holder, *host);
    if (!defaults) return false;
    // Held in a local variable so that the fact stands until this method returns, on whichever
    // path, and covers every turn of the loop.
    const OwnedFact exchange(*defaults);
    // The default '' is the value that judged takes to mean no table.
    const Term table_data = lookups::first_value([&](const Term& t) { return get_av_pair(holder, Term::integer(0), Term::atom("table_data"), t); })
                                .value_or(Term(empty_a));
    Term rule_forms = Term(atoms::nil);
    // Only a state starts with rule forms read from the model, and it cannot go on without them;
    // any other host starts with the empty list.
    if (find_type(*host, Term(state_a))) {
        const std::optional<Term> forms = extract_rule_forms(holder, inputs);
        if (!forms) return false;
        rule_forms = *forms;
    }
    return handle_eqn_interaction(holder, inputs, table_data, rule_forms);
}

bool tk_interactively_parse(const Term& holder) {
    static int running = 0;
    // A nested exchange, or one started while a dialog's commands are running, must not close the
    // move, because its caller does so.
    if (running > 0 || equation_dialog_commands_running()) return interactively_parse(holder);
    // Started after the dialog's commands had ended, and not nested in
    // another exchange, the exchange has no caller to close its move: it
    // closes it itself.
    bool answered;
    {
        // The inner block lowers the count before finish_move is called, and the destructor does
        // so on a raise too. A count left standing would make every later exchange count as
        // nested.
        struct Running {
            Running() { ++running; }
            ~Running() { --running; }
        } exchange;
        answered = interactively_parse(holder);
    }
    const std::optional<Term> host = lookups::first_value([&](const Term& h) { return get_host(holder, h); });
    // The move is closed whether the exchange gave true or false. It is skipped only when the
    // holder has no host or drawn_in finds no model for it.
    if (const std::optional<Term> model = host ? lookups::drawn_in(*host) : std::nullopt)
        hooks::finish_move(*model, Term::integer(1));
    return answered;
}

void provide_equation_exchange() {
    register_goal("tk_interactively_parse", 1, [](const Term& g) { return tk_interactively_parse(g.arg(0)); });
}

}  // namespace eng
