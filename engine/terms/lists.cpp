/*
 * List services, and a rounding one, over terms. Most of the list work copies the elements into a
 * vector through elements_of, which raises the errors for bad lists, while unify_some_tail walks
 * the cells itself.
 */
#include "terms/lists.h"

#include <cmath>

#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

std::vector<Term> elements_of(const Term& list) {
    std::vector<Term> items;
    if (list.is_var()) throw_instantiation_error();
    if (!list_to_vector(list, items)) throw_type_error("list", list);
    return items;
}

}  // namespace

Term append_lists(const Term& lists) {
    std::vector<Term> all;
    for (const Term& part : elements_of(lists)) {
        std::vector<Term> items = elements_of(part);
        all.insert(all.end(), items.begin(), items.end());
    }
    return Term::list(all);
}

// Bindings made by a match stay: with x unbound, [a, b, a] binds x to a at the first item and
// becomes [y, b, y].
Term substitute(const Term& x, const Term& list, const Term& y) {
    std::vector<Term> items = elements_of(list);
    for (Term& item : items)
        if (unify(item, x)) item = y;
    return Term::list(items);
}

bool all_ground(const Term& list) {
    for (const Term& item : elements_of(list))
        if (!is_ground(item)) return false;
    return true;
}

Term gnu_round(const Term& x) {
    const Term& d = x.deref();
    if (d.is_int()) return d;
    if (d.is_var()) throw_instantiation_error();
    if (!d.is_float()) throw_type_error("evaluable", d);
    // std::nearbyint rounds half to even in the default rounding mode.
    const double r = std::nearbyint(d.as_float());
    // The bounds are -2^63, which still fits, and 2^63, the first double past the largest int64_t;
    // casting anything outside them would be undefined behaviour.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        throw_evaluation_error("undefined");
    return Term::integer(static_cast<int64_t>(r));
}

// Longest tail first, the list itself included: [a, b] offers [a, b], [b], then []. Each failed
// attempt's bindings are undone before the next.
bool unify_some_tail(const Term& list, const Term& tail) {
    for (Term p = list.deref();; p = p.arg(1).deref()) {
        {
            TrailScope attempt;
            if (unify(p, tail)) {
                attempt.keep();
                return true;
            }
        }
        if (!p.is_cons()) return false;
    }
}

}  // namespace eng
