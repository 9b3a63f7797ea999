#include "expressions/element_access.h"

#include <optional>
#include <vector>

#include "equations/value_types.h"
#include "expressions/context_algebra.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom boolean("boolean"), dummy("dummy");

// The index as the check type T takes it, binding T where it is open.
std::optional<Term> index_for(const Term& type, const Term& value, const Term& units) {
    const Term& u = units.deref();
    if (promote_unit(units, type)) return value;
    if (u.is_compound(Atom("n"), 1) && unify(type, Term::compound("a", {u.arg(0)}))) return value;
    if (promote_unit(units, Term::integer(1)) && promote_unit(type, Term::integer(1)))
        return Term::compound("vorela_int", {value});
    return std::nullopt;
}

}  // namespace

bool select_loops_from(const Term& loops, const Term& slots, const Term& dims, const Term& rest, Cont k) {
    const Term nil(atoms::nil);
    {
        TrailScope undo;
        if (unify(slots, nil) && unify(dims, nil) && unify(rest, loops) && k()) {
            undo.keep();
            return true;
        }
    }
    const Term before = Term::var(), loop = Term::var(), after = Term::var();
    return break_at_last_loop(loops, before, loop, after, [&] {
        TrailScope undo;
        const Term slot = Term::var(), dim = Term::var(), slots1 = Term::var(), dims1 = Term::var(),
                   rest1 = Term::var();
        if (!unify(loop, Term::list({Term::compound("set", {slot, Term::compound("loop", {dim, Term::var()})})})) ||
            !unify(slots, Term::cons(slot, slots1)) || !unify(dims, Term::cons(dim, dims1)))
            return false;
        const bool done = select_loops_from(before, slots1, dims1, rest1, [&] {
            TrailScope inner;
            if (!unify(rest, append_lists(Term::list({rest1, after}))) || !k()) return false;
            inner.keep();
            return true;
        });
        if (done) undo.keep();
        return done;
    });
}

bool match_index_units(const Term& dim_type, const Term& index_value, const Term& index_units, const Term& slot,
                       const Term& phase, const Term& array_expr) {
    std::vector<Term> check_types{dim_type};
    if (!phase.deref().is_atom(dummy)) {
        check_types.push_back(Term(boolean));
        check_types.push_back(Term::compound("a", {Term::var()}));
    }
    for (const Term& type : check_types) {
        TrailScope undo;
        const auto value = index_for(type, index_value, index_units);
        if (!value) continue;
        const Term index = type.deref().is_atom(boolean) ? Term::compound("+", {*value, Term::integer(1)}) : *value;
        const Term& s = slot.deref();
        const bool bound = s.is_compound(Atom("glob"), 2) ? unify(s.arg(1), index) : unify(slot, index);
        if (bound) undo.keep();
        return bound;
    }
    raise_exception(Term::compound("needs_index_of_type",
                                   {Term::atom("element"), array_expr, dim_type, index_value, index_units}));
}

}  // namespace eng
