/*
 * Converts a state's rules between two parallel chains of on/2 terms and one list of forms, and
 * edits, selects and combines those forms. Opening the dialog splits the stored chains, compiles
 * each effect on trial and picks forms by trigger. Storing runs the other way: forms without
 * effect are dropped, the chains are built, units and dimensions combined, and then both chains
 * are written. Forms are taken apart by unifying them with fresh variables, so binding a part also
 * fills in the form it came from.
 */
#include "dialog/rule_forms.h"

#include <vector>

#include "dialog/reply_kinds.h"
#include "dialog/trial_compilation.h"
#include "editing/input_links.h"
#include "editing/parameters.h"
#include "equations/value_types.h"
#include "expressions/context_algebra.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom minus_a("-"), on_a("on"), comma_a(","), empty_a(""), any_a("any"), spec_a("spec"), value_a("value");

// The parts of one rule form; a form that is a variable, or partly one,
// is filled in with the parts' variables.
struct FormParts {
    Term trigger = Term::var(), text = Term::var(), value = Term::var(), units_dims = Term::var();
    Term form() const {
        return Term::compound(minus_a, {Term::compound(minus_a, {Term::compound(minus_a, {trigger, text}), value}),
                                        units_dims});
    }
};

// The parts share the form's variables: initialize_dims relies on this when it unifies units_dims
// to complete a form. An unbound form matches as well and becomes a form of four fresh variables.
std::optional<FormParts> parts_of(const Term& form) {
    FormParts parts;
    if (!unify(form, parts.form())) return std::nullopt;
    return parts;
}

Term pair(const Term& a, const Term& b) { return Term::compound(minus_a, {a, b}); }

Term no_units() { return pair(Term(any_a), Term(atoms::nil)); }

Term blank_form(const Term& trigger) {
    return pair(pair(pair(trigger, Term(atoms::nil)), Term(empty_a)), no_units());
}

std::optional<Term> property(const Term& element, const char* key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!get_av_pair(element, Term::integer(0), Term::atom(key), value)) return std::nullopt;
    // The copy is made before undo takes back the bindings of the lookup, so the value outlives
    // the scope.
    return copy_term(value);
}

// One form of an on/2 pair of the same trigger.
std::optional<Term> form_of_rule(const Term& spec_rule, const Term& value_rule) {
    const Term& s = spec_rule.deref();
    const Term& v = value_rule.deref();
    if (!s.is_compound(on_a, 2) || !v.is_compound(on_a, 2) || !unify(s.arg(1), v.arg(1))) return std::nullopt;
    // The text comes from the spec side and the value from the value side; the open variable is
    // left for initialize_dims to bind.
    return pair(pair(pair(s.arg(1), s.arg(0)), v.arg(0)), Term::var());
}

std::optional<std::vector<Term>> split_rules(const Term& spec, const Term& value) {
    std::vector<Term> forms;
    Term s = spec.deref(), v = value.deref();
    if (s.is_atom(empty_a) && v.is_atom(empty_a)) return forms;
    // Both chains must go on for another round. If one ends first, the call after the loop meets a
    // conjunction where it needs an on/2 term and fails: spec (a on t1, b on t2) with value 1 on
    // t1 gives no forms.
    while (s.is_compound(comma_a, 2) && v.is_compound(comma_a, 2)) {
        const std::optional<Term> form = form_of_rule(s.arg(0), v.arg(0));
        if (!form) return std::nullopt;
        forms.push_back(*form);
        s = s.arg(1).deref();
        v = v.arg(1).deref();
    }
    const std::optional<Term> last = form_of_rule(s, v);
    if (!last) return std::nullopt;
    forms.push_back(*last);
    return forms;
}

struct RuleChains {
    Term spec, value;
};

std::optional<RuleChains> build_rules(const Term& forms) {
    std::vector<Term> items;
    if (!list_to_vector(forms, items)) return std::nullopt;
    if (items.empty()) return RuleChains{Term(empty_a), Term(empty_a)};
    std::optional<RuleChains> chains;
    // Conjunctions nest to the right, so the chains grow from the last form: three forms give r3,
    // then (r2, r3), then (r1, (r2, r3)). A single form stays a bare on/2 term, as split_rules
    // expects.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const std::optional<FormParts> parts = parts_of(*it);
        if (!parts) return std::nullopt;
        const Term spec_rule = Term::compound(on_a, {parts->text, parts->trigger});
        const Term value_rule = Term::compound(on_a, {parts->value, parts->trigger});
        chains = chains ? RuleChains{Term::compound(comma_a, {spec_rule, chains->spec}),
                                     Term::compound(comma_a, {value_rule, chains->value})}
                        : RuleChains{spec_rule, value_rule};
    }
    return chains;
}

// The units of both sides as the first value type that takes them both.
std::optional<Term> common_value_type(const Term& units0, const Term& units1) {
    std::optional<Term> found;
    const Term type = Term::var();
    value(type, [&] {
        const Term result = Term::var();
        // The same type variable stands for both operands, so one type has to take both units; a
        // refusal moves on to the next type.
        if (!try_units(type, Term::list({type, type}), Term::list({units0, units1}), result, Term::var()))
            return false;
        found = copy_term(result);
        return true;
    });
    return found;
}

}  // namespace

bool convert_rule_format(const Term& spec, const Term& value, const Term& forms) {
    // Spec may already be bound when value fails to unify, so bindings are kept only once the
    // whole conversion has succeeded.
    TrailScope undo;
    if (!spec.deref().is_var() || !value.deref().is_var()) {
        const std::optional<std::vector<Term>> split = split_rules(spec, value);
        if (!split || !unify(forms, Term::list(*split))) return false;
    } else {
        const std::optional<RuleChains> built = build_rules(forms);
        if (!built || !unify(spec, built->spec) || !unify(value, built->value)) return false;
    }
    undo.keep();
    return true;
}

bool initialize_dims(const Term& form, const Term& holder, const Term& inputs) {
    const std::optional<ExchangeDefaults> defaults = exchange_defaults();
    const std::optional<FormParts> parts = parts_of(form);
    if (!defaults || !parts) return false;
    if (parts->value.deref().is_atom(empty_a)) return unify(parts->units_dims, no_units());
    const Term units = Term::var(), dims = Term::var(), error = Term::var();
    const bool compiled = test_eqn(parts->value, holder, defaults->index_types, inputs, units, dims, Term::var(), error);
    const Term& e = error.deref();
    if (compiled && (e.is_var() || e.is_nil())) return unify(parts->units_dims, pair(units, dims));
    // A failed compile still counts as success here. extract_rule_forms gives up the whole list on
    // false, so a rule that no longer compiles has to come through with any-[] for the user to see
    // and correct it.
    return unify(parts->units_dims, no_units());
}

Term select_current_triggers(const Term& forms, const Term& triggers) {
    std::vector<Term> candidates, wanted, selected;
    list_to_vector(forms, candidates);
    list_to_vector(triggers, wanted);
    for (const Term& trigger : wanted) {
        Term chosen = blank_form(trigger);
        for (const Term& form : candidates) {
            const std::optional<FormParts> parts = parts_of(form);
            // Triggers are compared without binding, so a variable in a form cannot be captured by
            // the trigger sought.
            if (parts && identical(parts->trigger, trigger)) {
                chosen = form;
                break;
            }
        }
        selected.push_back(chosen);
    }
    return Term::list(selected);
}

Term update_rules(const Term& rule_forms, const Term& new_form) {
    std::vector<Term> forms, updated{new_form};
    list_to_vector(rule_forms, forms);
    const std::optional<FormParts> edited = parts_of(new_form);
    bool replaced = false;
    for (const Term& form : forms) {
        const std::optional<FormParts> parts = parts_of(form);
        // Just the first form of the trigger is dropped, and the edited one moves to the front:
        // t1, t2, t3 with a new t2 gives t2, t1, t3.
        if (!replaced && edited && parts && identical(parts->trigger, edited->trigger)) {
            replaced = true;
            continue;
        }
        updated.push_back(form);
    }
    return Term::list(updated);
}

std::optional<Term> combine_dims(const Term& forms) {
    std::vector<Term> items;
    if (!list_to_vector(forms, items)) return std::nullopt;
    // This scope is not kept: the trial bindings go when the function returns, and the forms stay
    // as they were. The running units and dims survive because they are copies.
    TrailScope undo;
    Term units = Term(any_a), dims = Term(atoms::nil);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const std::optional<FormParts> parts = parts_of(*it);
        const Term units0 = Term::var(), dims0 = Term::var();
        if (!parts || !unify(parts->units_dims, pair(units0, dims0))) return std::nullopt;
        // The running pair starts at any-[] and takes in one form per round, from the last to the
        // first. Dimensions [2] and then [3,2] give [3,2], since the shorter list is a tail of the
        // longer.
        const std::optional<Term> common = common_value_type(units0, units);
        const Term longest = Term::var();
        if (!common || !longest_path(Term::list({dims0, dims}), longest)) return std::nullopt;
        units = *common;
        dims = copy_term(longest);
    }
    return pair(units, dims);
}

Term rules_with_effects(const Term& rule_forms) {
    std::vector<Term> forms, effective;
    list_to_vector(rule_forms, forms);
    for (const Term& form : forms) {
        const std::optional<FormParts> parts = parts_of(form);
        // The value decides, not the text. A term that is no rule form is let through on purpose
        // of failing later: convert_rule_format then rejects the list instead of a rule vanishing
        // silently.
        if (!parts || !parts->value.deref().is_atom(empty_a)) effective.push_back(form);
    }
    return Term::list(effective);
}

std::optional<Term> add_rule_specs_and_vals(const Term& node, const Term& rule_forms) {
    const Term effective = rules_with_effects(rule_forms);
    const Term spec = Term::var(), value = Term::var();
    if (!convert_rule_format(spec, value, effective)) return std::nullopt;
    // Combining and building the array units come before the two stores, so rules that do not fit
    // together leave the node untouched.
    const std::optional<Term> combined = combine_dims(effective);
    if (!combined) return std::nullopt;
    const std::optional<Term> array_units = build_array(combined->arg(0), combined->arg(1));
    if (!array_units) return std::nullopt;
    if (!add_parameter(node, Term::integer(0), Term(value_a), value) ||
        !add_parameter(node, Term::integer(0), Term(spec_a), spec))
        return std::nullopt;
    return array_units;
}

std::optional<Term> extract_rule_forms(const Term& holder, const Term& inputs) {
    const std::optional<Term> spec = property(holder, "spec"), value = property(holder, "value");
    const Term forms = Term::var();
    // Both properties are needed; with either one absent, every current trigger gets its blank
    // form.
    if (spec && value) {
        if (!convert_rule_format(*spec, *value, forms)) return std::nullopt;
        std::vector<Term> items;
        list_to_vector(forms, items);
        // The items share their variables with forms, so the units bound here show up in the list
        // that select_current_triggers reads.
        for (const Term& form : items)
            if (!initialize_dims(form, holder, inputs)) return std::nullopt;
    } else {
        unify(forms, Term(atoms::nil));
    }
    const Term triggers = Term::var();
    list_evt_captions(holder, triggers);
    return select_current_triggers(forms, triggers);
}

}  // namespace eng
