/*
 * Sorts each term the rewriting walk offers into a table or graph call, a call of a user's library
 * function, or neither. The library check asks three sources in turn and stops at the first that
 * fits. Results gather over the whole walk in the mark and the open list inside got, while the
 * replacement and the repeat flag steer the walk's next step.
 */
#include "dialog/table_references.h"

#include <vector>

#include "equations/macro_table.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom table_a("table"), graph_a("graph"), built_in("Built-in"), function_a("function");
const Atom fragment_expansion_a("fragment_expansion"), macro_arrow("-->"), slash("/"), marker("userfnsubbedhere");

bool list_of_length(const Term& list, std::size_t n) {
    std::vector<Term> items;
    return list_to_vector(list, items) && items.size() == n;
}

bool user_category(const Term& category) { return !category.deref().is_atom(built_in); }

bool user_function(Atom name, std::size_t arity) {
    const Term category = Term::var(), params = Term::var();
    bool found = false;
    // found is overwritten for each candidate, so the enumeration is told to end at the first fit;
    // a later misfit would reset it.
    const auto fits = [&] {
        found = user_category(category) && list_of_length(params, arity);
        return found;
    };
    facts().enumerate(Term::compound(function_a, {category, Term(name), Term::var(), params}), fits);
    return found;
}

bool user_macro(Atom name, std::size_t arity) {
    const Term category = Term::var(), head = Term::var();
    bool found = false;
    macro_expansion(category, Term::compound(macro_arrow, {head, Term::var()}), [&] {
        const Term h = head.deref();
        // The pattern leaves the head open, so the name is compared here, after the test that the
        // head is a term with a name.
        found = user_category(category) && (h.is_atom() || h.is_compound()) && h.name() == name &&
                h.arity() == arity;
        return found;
    });
    return found;
}

bool user_fragment(Atom name, std::size_t arity) {
    const Term category = Term::var(), params = Term::var();
    bool found = false;
    facts().enumerate(Term::compound(fragment_expansion_a, {category, Term::var(), Term(name), Term::var(), params}),
                      [&] {
                          found = user_category(category) && list_of_length(params, arity);
                          return found;
                      });
    return found;
}

// Adds Entry at the open end of List unless it stands there already.
void add_once(const Term& list, const Term& entry) {
    Term rest = list;
    while (true) {
        const Term r = rest.deref();
        if (r.is_var()) {
            bind(r, Term::cons(entry, Term::var()));
            return;
        }
        // An entry already present keeps its place, and a list closed with [] takes no new one.
        if (!r.is_cons() || identical(r.arg(0), entry)) return;
        rest = r.arg(1);
    }
}

}  // namespace

bool table_ref(const Term& got, const Term& sub, const Term& new_term, const Term& again) {
    const Term s = sub.deref();
    if (!s.is_atom() && !s.is_compound()) return false;
    const Atom name = s.name();
    const Term g = got.deref();
    if (!g.is_compound(Atom("got"), 2)) return false;
    // Tested before the library, so a user function named table is not recorded. A second table
    // call unifies 1 with 1 and succeeds too.
    if (name == table_a || name == graph_a) return unify(g.arg(1), Term::integer(1)) && unify(again, Term::integer(0));
    const std::size_t arity = s.arity();
    if (!user_function(name, arity) && !user_macro(name, arity) && !user_fragment(name, arity)) return false;
    const bool no_arguments = arity == 1 && s.arg(0).is_atom(Atom(""));
    add_once(g.arg(0), Term::compound(slash, {Term(name), Term::integer(no_arguments ? 0 : arity)}));
    std::vector<Term> args;
    for (unsigned i = 0; i < arity; ++i) args.push_back(s.arg(i));
    // The changed name keeps the second walk from taking the same call again, while nested calls
    // are still met: for library functions f and g, f(g(x)) records f/1, then g/1.
    return unify(new_term, args.empty() ? Term(marker) : Term::compound(marker, args)) &&
           unify(again, Term::integer(1));
}

}  // namespace eng
