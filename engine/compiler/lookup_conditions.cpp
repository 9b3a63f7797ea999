/*
 * Turns a conjunction of index tests into the nested chain of its index values. Both entry points
 * go through value_chain, which recurses down the right side of the conjunction while the expected
 * number falls by one, and both undo their bindings when the shape does not fit.
 */
#include "compiler/lookup_conditions.h"

#include <optional>

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom any("any");
const Atom and_op("and");
const Atom is_op("is");
const Atom index_atom("index");
const Atom choose("choose");
const Atom soloarr("soloarr");
const Atom quoted_true("\"true\"");

// The number K and value V of a test index(K) is V.
struct IndexTest {
    Term number, value;
};
std::optional<IndexTest> index_test(const Term& t) {
    const Term d = t.deref();
    if (!d.is_compound(is_op, 2) || !d.arg(0).is_compound(index_atom, 1)) return std::nullopt;
    return IndexTest{d.arg(0).deref().arg(0), d.arg(1)};
}

// The value chain, built from the top; the chain's tests must count down
// from `length` to 1.
std::optional<Term> value_chain(const Term& chain, const Term& length) {
    const Term c = chain.deref();
    if (const auto test = index_test(c)) {
        // The last test must be number 1 at exactly the length left, so a chain that stops early
        // or skips a number fails.
        if (!unify(length, Term::integer(1)) || !unify(test->number, Term::integer(1))) return std::nullopt;
        return test->value;
    }
    if (!c.is_compound(and_op, 2)) return std::nullopt;
    const auto test = index_test(c.arg(0));
    // An unbound length takes the first test's number here, so the integer check has to come after
    // the unification; further down the length is bound and the number must match it.
    if (!test || !unify(length, test->number) || !length.deref().is_int()) return std::nullopt;
    const auto rest = value_chain(c.arg(1), Term::integer(length.deref().as_int() - 1));
    if (!rest) return std::nullopt;
    return Term::compound(choose, {Term(quoted_true), test->value, *rest});
}

}  // namespace

bool havify(const Term& chain, const Term& length, const Term& values) {
    TrailScope undo;
    const auto made = value_chain(chain, length);
    if (!made || !unify(values, *made)) return false;
    undo.keep();
    return true;
}

bool is_lookup_cond(const Term& cond, const Term& lookup) {
    const Term c = cond.deref();
    if (c.is_compound(any, 1)) return havify(c.arg(0), Term::var(), lookup);
    // havify keeps its own bindings, so this scope is needed to drop them when the lookup does not
    // match soloarr.
    TrailScope undo;
    const Term values = Term::var();
    if (!havify(c, Term::var(), values) || !unify(lookup, Term::compound(soloarr, {values}))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
