/*
 * Finds the equation text to show for a component. pick_equation goes from the component to the
 * atom of its equation holder, reads the spec or value kept there at level 0, and returns either
 * rule pairs or one plain text. Both lookups bind variables under a TrailScope, so their bindings
 * are gone once they return.
 */
#include "dialog/equation_texts.h"

#include <vector>

#include "editing/input_links.h"
#include "editing/parameters.h"
#include "model/class_catalogue.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom state_a("state"), has_function_a("has_function"), on_a("on"), comma_a(","), spec_a("spec"),
    value_a("value");

// A class refinement of the holder, copied out of the store.
std::optional<Term> level0(const Term& holder, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!get_av_pair(holder, Term::integer(0), Term(key), value)) return std::nullopt;
    // The copy must be made while value is still bound; undo clears the binding on return.
    return copy_term(value);
}

std::optional<Atom> equation_holder(const Term& component) {
    const Term base = Term::var(), holder = Term::var();
    TrailScope undo;
    if (!find_node_with_data(component, base, holder) || !holder.deref().is_atom()) return std::nullopt;
    return holder.deref().as_atom();
}

// Swaps each on(Effect, Event) into [Event, Effect]. The left arm of a comma must be a single
// on/2: on(a, e1), on(b, e2) gives [e1, a] then [e2, b], while a left-nested conjunction fails. On
// failure pairs may already be partly filled, so the caller must drop it.
bool append_pairs(const Term& rules, std::vector<Term>& pairs) {
    const Term& r = rules.deref();
    if (r.is_compound(on_a, 2)) {
        pairs.push_back(Term::list({r.arg(1), r.arg(0)}));
        return true;
    }
    if (!r.is_compound(comma_a, 2) || !r.arg(0).deref().is_compound(on_a, 2)) return false;
    return append_pairs(r.arg(0), pairs) && append_pairs(r.arg(1), pairs);
}

}  // namespace

std::optional<Term> eqn_for(const Term& holder) {
    // A compound spec, such as a rule term, is passed over here just as [] is, and the value is
    // tried next.
    if (const auto spec = level0(holder, spec_a); spec && spec->is_atom() && !spec->is_nil()) return spec;
    if (const auto value = level0(holder, value_a)) return name_to_term(sys_write_to_chars(*value));
    return std::nullopt;
}

std::optional<Term> expand_spec(const Term& rules) {
    std::vector<Term> pairs;
    if (!append_pairs(rules, pairs)) return std::nullopt;
    return Term::list(pairs);
}

Term list_evt_efct_pairs(const Term& pairs, const Term& event) {
    for (Term p = pairs.deref(); p.is_cons(); p = p.arg(1).deref()) {
        const Term& pair = p.arg(0).deref();
        // Only a list of exactly two elements counts as a pair; identical compares without binding
        // variables in either event.
        if (pair.is_cons() && identical(pair.arg(0), event) && pair.arg(1).deref().is_cons() &&
            pair.arg(1).deref().arg(1).deref().is_nil())
            return Term::list({event, pair.arg(1).deref().arg(0)});
    }
    return Term::list({event, Term::atom("")});
}

std::optional<Term> pick_equation(const Term& component) {
    const Term c = component.deref();
    if (!c.is_atom()) return std::nullopt;
    const std::optional<Atom> holder = equation_holder(c);
    if (!holder) return std::nullopt;
    // A state with a spec is settled here, even when expand_spec finds no pairs; only a state
    // without one goes on to the has_function test.
    if (kind_of(c.as_atom()) == state_a)
        if (const auto spec = level0(Term(*holder), spec_a)) return expand_spec(*spec);
    if (!element_has_sort(c.as_atom(), has_function_a)) return std::nullopt;
    return eqn_for(Term(*holder)).value_or(Term::atom(""));
}

}  // namespace eng
