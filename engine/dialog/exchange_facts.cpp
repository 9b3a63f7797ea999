#include "dialog/exchange_facts.h"

#include <vector>

#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// True when a and b are the same term up to the names of their variables.
bool variant(const Term& a, const Term& b) {
    TrailScope undo;
    std::vector<Term> vars_a, vars_b;
    term_variables(a, vars_a);
    term_variables(b, vars_b);
    if (vars_a.size() != vars_b.size()) return false;
    for (std::size_t i = 0; i < vars_a.size(); ++i) {
        const Term mark = Term::compound("$VAR", {Term::integer(static_cast<int64_t>(i))});
        bind(vars_a[i], mark);
        bind(vars_b[i], mark);
    }
    return identical(a, b);
}

Term any_fact_of(const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_atom()) return f;
    std::vector<Term> args(f.arity());
    for (Term& arg : args) arg = Term::var();
    return Term::compound(f.name(), args);
}

}  // namespace

OwnedFact::OwnedFact(const Term& fact) : fact_(copy_term(fact)) { facts().asserta(fact_); }

OwnedFact::~OwnedFact() {
    const Term pattern = any_fact_of(fact_);
    std::vector<Term> kept;
    bool found = false;
    facts().enumerate(pattern, [&] {
        const Term stored = copy_term(pattern);
        if (!found && variant(stored, fact_))
            found = true;
        else
            kept.push_back(stored);
        return false;
    });
    if (!found) return;
    const Term& f = fact_.deref();
    facts().clear(f.name(), f.is_atom() ? 0 : f.arity());
    for (const Term& stored : kept) facts().assertz(stored);
}

}  // namespace eng
