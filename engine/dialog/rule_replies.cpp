// The two replies of a state's rules page.  A rule outcome is the effect
// the user has just edited for one trigger; a rule entry accepts the rules
// with the state's parameter kind, description, comment and bounds.  Rules
// check only their effect and its units: the rest of a rule entry is
// passed on as read, its bounds unchecked.
#include "dialog/accepted_units.h"
#include "dialog/reply_kinds.h"
#include "dialog/trial_compilation.h"

namespace eng {
namespace {

enum Field { effect_text, trigger_text, units_text, kind_text, description_text, comment_text, min_text, max_text };

const Atom empty_a(""), any_a("any");

}  // namespace

std::optional<Term> rule_outcome(const Term& holder, const Term& inputs, const ReplyTexts& texts) {
    const Term trigger = number_or_atom(texts[trigger_text]);
    const std::optional<ExchangeDefaults> defaults = exchange_defaults();
    if (!defaults) return std::nullopt;
    const FieldReading effect = read_field(texts[effect_text]);
    Term value_type = Term::var(), dims = Term::var(), error = Term(atoms::nil);
    if (effect.term.is_atom(empty_a)) {
        value_type = Term(any_a);
        dims = Term(atoms::nil);
    } else if (!effect.read()) {
        error = Term::compound("bad_syntax", {Term::atom("Rule outcome"), effect.message});
    } else {
        const Term compile_error = Term::var();
        if (!test_eqn(effect.term, holder, defaults->index_types, inputs, value_type, dims, Term::var(), compile_error))
            return std::nullopt;
        if (!compile_error.is_var()) error = compile_error.deref();
    }
    Term units = Term::var();
    if (error.is_nil()) {
        // Unreadable units are advised as the reader's message alone.
        const FieldReading typed = read_field(texts[units_text]);
        if (!typed.read()) {
            error = typed.message;
        } else {
            const std::optional<AcceptedUnits> accepted = appropriate_units(typed.term, Term(any_a), value_type, 2);
            if (!accepted) return std::nullopt;
            units = accepted->units;
            error = accepted->error;
        }
    }
    if (!error.is_nil()) return advice(error);
    return Term::compound("new_effect_accepted", {trigger, atom_without_backslashes(texts[effect_text]), effect.term,
                                                  Term::compound("-", {units, dims})});
}

std::optional<Term> rule_entry(const Term& holder, const Term& inputs, const ReplyTexts& texts) {
    const ReplyTexts effect{texts[effect_text], texts[trigger_text], texts[units_text], texts[min_text],
                            texts[max_text]};
    const std::optional<Term> outcome = rule_outcome(holder, inputs, effect);
    if (!outcome || !outcome->is_compound(Atom("new_effect_accepted"), 4)) return outcome;
    const Term& rule = *outcome;
    return Term::compound("rule_list_accepted",
                          {rule.arg(0), rule.arg(1), rule.arg(2), rule.arg(3), number_or_atom(texts[kind_text]),
                           number_or_atom(texts[min_text]), number_or_atom(texts[max_text]),
                           number_or_atom(texts[description_text]), number_or_atom(texts[comment_text]), inputs});
}

}  // namespace eng
