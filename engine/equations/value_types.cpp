/*
 * Decides which units may stand in for others by walking a table of direct promotions, and matches
 * a call's argument units against its signature. Answers are handed to a continuation: true from
 * it ends the search with the bindings kept, false asks for the next answer. promote_unit chains
 * the rows given by uses_as, promote_arg tries the types so reached against one parameter, and
 * try_units runs that over whole argument lists that share one unit variable. Bindings live on the
 * trail, so a step that may fail opens a TrailScope and keeps it on success.
 */
#include "equations/value_types.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "equations/units.h"
#include "support/relation_mapping.h"
#include "terms/unify.h"

namespace eng {
namespace {

struct Names {
    Atom any{"any"}, boolean{"boolean"}, cond_spec{"cond_spec"}, a{"a"}, n{"n"}, const_int{"const_int"},
        int_{"int"}, const_ratio{"const_ratio"}, uint64{"uint64_t"}, real{"real"}, all{"all"},
        ordinal{"ordinal"}, promotion{"uses_as"};
};

const Names& names() {
    static const Names instance;
    return instance;
}

Term one() { return Term::integer(1); }

// A member of some enumeration, or an index over one: the Enum is open.
Term open_enum(Atom kind) { return Term::compound(kind, {Term::var()}); }

// The direct promotions as uses_as(From, To) terms, row 1 split into its
// five answers.
const std::vector<Term>& promotion_rows() {
    static const std::vector<Term> rows = [] {
        const Names& x = names();
        const auto pair = [&](Term from, Term to) { return Term::compound(x.promotion, {from, to}); };
        return std::vector<Term>{
            pair(Term(x.any), Term(x.boolean)),
            pair(Term(x.any), open_enum(x.a)),
            pair(Term(x.any), open_enum(x.n)),
            pair(Term(x.any), Term(x.uint64)),
            pair(Term(x.any), Term(x.real)),
            pair(Term(x.boolean), Term(x.cond_spec)),
            pair(open_enum(x.n), Term(x.const_int)),
            pair(Term(x.const_int), Term(x.int_)),
            pair(Term(x.const_int), Term(x.const_ratio)),
            pair(Term(x.const_ratio), one()),
            pair(Term(x.int_), one()),
        };
    }();
    return rows;
}

// P fits a real parameter: Wanted (real or open) becomes real, and P either
// unifies with Shared and converts into it, or converts into a Shared it
// does not unify with.  Only the wildcard leaves Shared unbound, with Scale
// 1.  Everything is undone when P does not fit.
bool fits_as_real(const Term& p, const Term& wanted, const Term& shared, const Term& scale) {
    TrailScope scope;
    // Binding Wanted first means that an int or boolean parameter fails here, before Shared is
    // touched.
    if (!unify(wanted, Term(names().real))) return false;
    const Term unit = one();
    const bool joined = unify(p, shared);
    // An int argument with Shared open first binds Shared to int, but int is no physical unit and
    // has no conversion, so the scope frees Shared again. The next promotion, 1, then fits and
    // fixes Shared to 1 with scale 1.
    const std::optional<Term> factor = joined && shared.is_var() ? unit : get_conversion(unit, p, shared);
    if (!factor || !unify(scale, *factor)) return false;
    scope.keep();
    return true;
}

// What trying one promotion came to.
enum class Outcome { satisfied, final_fit, no_fit };

Outcome try_promotion(const Term& p, const Term& wanted, const Term& shared, const Term& scale, Cont k) {
    // fits_as_real keeps its bindings on success, so the mark has to be taken before it for them
    // to be undone when the caller rejects the answer.
    const TrailMark mark = trail().mark();
    if (fits_as_real(p, wanted, shared, scale)) {
        if (k()) return Outcome::satisfied;
        trail().undo_to(mark);
        return Outcome::final_fit;
    }
    // Reached when P cannot be real. With Wanted open and P int, the attempt as a real has already
    // been undone and Wanted becomes int here, with scale 1.
    if (offer([&] { return unify(p, wanted) && unify(scale, one()); }, k)) return Outcome::satisfied;
    return Outcome::no_fit;
}

}  // namespace

bool uses_as(const Term& from, const Term& to, Cont k) {
    const Term query = Term::compound(names().promotion, {from, to});
    for (const Term& row : promotion_rows()) {
        // A row with an open Enum is copied, as unifying it directly would bind a variable of the
        // static table and restrict later queries.
        if (offer([&] { return unify(row.known_ground() ? row : copy_term(row), query); }, k)) return true;
    }
    return false;
}

// The recursion ends because the rows form no cycle. From const_int with To open the answers are
// const_int, int, 1, const_ratio and 1 again.
bool promote_unit(const Term& from, const Term& to, Cont k) {
    if (offer([&] { return unify(from, to); }, k)) return true;
    const Term next = Term::var();
    return uses_as(from, next, [&] { return promote_unit(next, to, k); });
}

bool promote_unit(const Term& from, const Term& to) {
    return promote_unit(from, to, [] { return true; });
}

bool value(const Term& type, Cont k) {
    const Names& x = names();
    for (const Term& candidate : {Term(x.int_), Term(x.boolean), open_enum(x.a), Term(x.real)})
        if (offer([&] { return unify(type, candidate); }, k)) return true;
    return false;
}

bool promote_arg(const Term& arg_units, const Term& wanted, const Term& shared, const Term& scale, Cont k) {
    // Wanted is not consulted. If Shared is still open the two variables become one, so a later
    // argument that fixes Shared fixes these units too.
    if (arg_units.is_var()) return offer([&] { return unify(arg_units, shared) && unify(scale, one()); }, k);
    TrailScope scope;
    bool satisfied = false;
    // True when the search ends: an answer satisfied the caller, or a fit
    // as a real left no promotion to try after it.
    const auto ends_search = [&](const Term& p) {
        const Outcome outcome = try_promotion(p, wanted, shared, scale, k);
        satisfied = outcome == Outcome::satisfied;
        return outcome != Outcome::no_fit;
    };
    // A wildcard fits every parameter type and fixes no shared unit.
    const bool ended = arg_units.is_atom(names().any) && ends_search(Term::var());
    if (!ended) {
        const Term p = Term::var();
        promote_unit(arg_units, p, [&] { return ends_search(p); });
    }
    // The search also stops with true after a real fit that the caller rejected, and p may then
    // still be bound. The separate flag lets the scope drop that binding.
    if (satisfied) scope.keep();
    return satisfied;
}

bool promote_arg(const Term& arg_units, const Term& wanted, const Term& shared, const Term& scale) {
    return promote_arg(arg_units, wanted, shared, scale, [] { return true; });
}

bool physical_if_defined(const Term& result_type, const Term& shared, const Term& result_units) {
    const Term real(names().real);
    TrailScope scope;
    if (result_type.is_var()) bind(result_type, real);
    bool holds;
    if (result_type.is_atom(names().real)) {
        // The order matters for open ResultUnits: they become m when Shared is m, and 1 when
        // Shared is open. The last choice is reached only with bound units.
        holds = (!shared.is_var() && unify(result_units, shared)) || unify(result_units, one()) ||
                unify(result_units, real);
    } else {
        holds = unify(result_units, result_type);
    }
    if (holds) scope.keep();
    return holds;
}

bool try_units(const Term& result_type, const Term& arg_types, const Term& arg_units, const Term& result_units,
               const Term& scales) {
    TrailScope scope;
    const Term shared = Term::var();
    // No earlier argument is retried when a later one fails. Units [any, m] for two real
    // parameters fit, since the wildcard leaves Shared open for m; [m, int] do not, since neither
    // int nor 1 converts into m.
    const bool matched = all(
        [](std::span<const Term> arg) { return promote_arg(arg[0], arg[1], arg[2], arg[3]); },
        {ArgSpec::build(arg_units), ArgSpec::build(arg_types), ArgSpec::unify(shared), ArgSpec::build(scales)});
    if (!matched || !physical_if_defined(result_type, shared, result_units)) return false;
    scope.keep();
    return true;
}

bool describes_unit(const Term& descriptor, const Term& units, Cont k) {
    const Names& x = names();
    if (descriptor.is_atom(x.all)) return k();
    if (offer([&] { return unify(descriptor, Term(x.all)); }, k)) return true;
    const Term promoted = Term::var();
    return promote_unit(units, promoted, [&] {
        if (offer([&] { return unify(promoted, descriptor); }, k)) return true;
        // Units n(E) fit ordinal twice, as n(_) and again as int; units 1 never do, since 1
        // promotes to nothing further.
        for (const Term& kind : {Term(x.boolean), open_enum(x.a), open_enum(x.n), Term(x.int_)})
            if (offer([&] { return unify(descriptor, Term(x.ordinal)) && unify(promoted, kind); }, k)) return true;
        return false;
    });
}

bool describes_unit(const Term& descriptor, const Term& units) {
    return describes_unit(descriptor, units, [] { return true; });
}

}  // namespace eng
