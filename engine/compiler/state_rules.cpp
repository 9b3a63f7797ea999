/*
 * Folds a state's rules into one nested choose term. The rules are first flattened and checked for
 * form, then the term is built from the inside out, and only then is it unified with the caller's
 * value.
 */
#include "compiler/state_rules.h"

#include <vector>

#include "compiler/compartment_rates.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom comma(",");
const Atom on("on");
const Atom reset("reset...");
const Atom choose("choose");
const Atom happens("happens");
const Atom prev("prev");

// The rules in their written order; false when one is no on/2.
bool rule_list(const Term& rules, std::vector<Term>& out) {
    Term rest = rules.deref();
    while (rest.is_compound(comma, 2)) {
        out.push_back(rest.arg(0).deref());
        rest = rest.arg(1).deref();
    }
    out.push_back(rest);
    for (const Term& r : out)
        if (!r.is_compound(on, 2)) return false;
    return true;
}

}  // namespace

bool choosify(const Term& rules, const Term& /*ignored*/, const Term& value, const Term& initial) {
    std::vector<Term> list;
    if (!rule_list(rules, list)) return false;
    // Takes back the bindings made on the way, such as that of the initial value, unless keep is
    // reached.
    TrailScope undo;
    Term chain = Term::compound(prev, {Term::integer(0)});
    // Going backwards puts the first rule outermost: on(1,a),on(2,b) gives
    // choose(happens(Sa),1,choose(happens(Sb),2,prev(0))).
    for (auto rule = list.rbegin(); rule != list.rend(); ++rule) {
        const Term& v = rule->arg(0);
        const Term& event = rule->arg(1);
        if (event.is_atom(reset)) {
            if (!unify(initial, v)) return false;
            continue;
        }
        const Term sum = Term::var();
        if (!sum_over_dims(event, Term(atoms::nil), sum)) return false;
        chain = Term::compound(choose, {Term::compound(happens, {sum}), v, chain});
    }
    if (!unify(value, chain)) return false;
    undo.keep();
    return true;
}

}  // namespace eng
