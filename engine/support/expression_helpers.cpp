/*
 * Filters, maps, repeats and evaluates terms, copying list elements into a vector and building a
 * new list, so the argument terms change only by variable bindings. The functions that filter or
 * map take their lists through proper_list, which raises on a bad one, while the relations fail on
 * a mismatch. Those that bind several terms open a TrailScope and call keep only on success, so a
 * failure leaves none of their bindings behind.
 */
#include "support/expression_helpers.h"

#include <set>
#include <vector>

#include "support/arithmetic.h"
#include "terms/error.h"
#include "text/format.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// An unbound argument is told apart first: it raises an instantiation error, not the type error of
// other terms.
std::vector<Term> proper_list(const Term& list) {
    std::vector<Term> items;
    if (list.is_var()) throw_instantiation_error();
    if (!list_to_vector(list, items)) throw_type_error("list", list);
    return items;
}

// Removes the first element that unifies with the earliest element of
// `remove` that unifies with any; false when none does.
bool remove_one(std::vector<Term>& items, const std::vector<Term>& remove) {
    // The order of Remove decides, not that of the items. With items [X, b] and Remove [b, c], the
    // first pass binds X to b and removes it, the second removes b, and the third finds nothing.
    for (const Term& r : remove) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (unify(r, *it)) {
                items.erase(it);
                return true;
            }
        }
    }
    return false;
}

Term map_codes(const Term& codes, int first, int last, int shift) {
    std::vector<Term> items = proper_list(codes);
    for (Term& item : items) {
        const Term& c = item.deref();
        if (c.is_var()) throw_instantiation_error();
        if (!c.is_int()) throw_type_error("integer", c);
        // Lowering 'Q' (81) adds 32 and gives 'q' (113); codes outside first to last keep their
        // value.
        if (c.as_int() >= first && c.as_int() <= last) item = Term::integer(c.as_int() + shift);
    }
    return Term::list(items);
}

}  // namespace

Term purge(const Term& list, const Term& remove) {
    std::vector<Term> items = proper_list(list);
    const std::vector<Term> removing = proper_list(remove);
    if (is_ground(list) && is_ground(remove)) {
        // Ground terms unify only when identical, and no removal binds
        // anything: every element equal to one of Remove goes.
        const std::set<Term, TermLess> gone(removing.begin(), removing.end());
        std::erase_if(items, [&](const Term& t) { return gone.count(t) > 0; });
        return Term::list(items);
    }
    // Bindings made in one pass would narrow the next. With Remove [f(Y)] and items f(1) and f(2),
    // the first copy's Y becomes 1, and only a new copy still matches f(2).
    const bool fresh_each_pass = !is_ground(remove);
    std::vector<Term> pass = removing;
    for (;;) {
        if (fresh_each_pass) pass = proper_list(copy_term(remove));
        if (!remove_one(items, pass)) return Term::list(items);
    }
}

bool swap_matches(const Term& pair, const Term& sub, const Term& replacement, const Term& again) {
    const Term& p = pair.deref();
    if (!p.is_compound(Atom("="), 2)) return false;
    TrailScope scope;
    if (!unify(sub, p.arg(0)) || !unify(replacement, p.arg(1)) || !unify(again, Term::integer(0))) return false;
    scope.keep();
    return true;
}

Term list_of(const Term& value, std::size_t n) {
    const std::vector<Term> items(n, value);
    return Term::list(items);
}

bool list_of(const Term& value, const Term& n, const Term& list) {
    const Term& count = n.deref();
    TrailScope scope;
    if (count.is_var()) {
        std::vector<Term> items;
        const Term* cell = &list.deref();
        while (cell->is_cons()) {
            items.push_back(cell->arg(0));
            cell = &cell->arg(1).deref();
        }
        if (cell->is_var()) {
            bind(*cell, Term(atoms::nil));
        } else if (!cell->is_nil()) {
            return false;
        }
        for (const Term& item : items)
            if (!unify(item, value)) return false;
        // Unified, not bound, because N may have received a value above if it also occurs in List:
        // Value 3 with List [N] makes N 3, which then fails against the length 1.
        if (!unify(count, Term::integer(static_cast<int64_t>(items.size())))) return false;
    } else {
        if (!count.is_int()) throw_type_error("integer", count);
        // Must come before the cast below, which would turn -1 into a huge count.
        if (count.as_int() < 0) return false;
        if (!unify(list, list_of(value, static_cast<std::size_t>(count.as_int())))) return false;
    }
    scope.keep();
    return true;
}

Term lower(const Term& codes) { return map_codes(codes, 'A', 'Z', 'a' - 'A'); }

Term upper(const Term& codes) { return map_codes(codes, 'a', 'z', 'A' - 'a'); }

bool sp_is(const Term& x, const Term& expr) {
    Term value;
    try {
        value = evaluate(expr);
    } catch (const EngineError& e) {
        const Term args[] = {e.term(), Term::compound("is", {x, expr})};
        raise_exception(Term::atom_from_internal(format_to_chars("~w while evaluating ~w", args)));
    }
    return unify(x, value);
}

}  // namespace eng
