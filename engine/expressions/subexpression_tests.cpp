/*
 * Answers yes or no about one subterm at a time, and lets contains_something ask the same of a
 * whole expression through the top-down rewriter. The tests build on each other: changeable and
 * individuates_elements fall back on random, and individuates_instances on individuates_elements.
 * The meaning of Extra depends on the test: ignored, a list of intermediates, or a list of names
 * that may grow. Tests that can bind Extra or Sub do so in a trail scope, which is kept only on
 * success.
 */
#include "expressions/subexpression_tests.h"

#include "equations/subexpression_rewrite.h"
#include "expressions/intermediates_index.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom rand_a("rand"), use_rand("use_rand"), sample("sample");
const Atom place_in("place_in"), channel_is("channel_is"), at_phase("at_phase"), index_a("index");
const Atom instance("instance"), internal("internal"), minus("-"), param("param"), arr("arr");

// Fails when Again is already bound to something other than 0, and the calling test then fails
// too.
bool passes(const Term& again) { return unify(again, Term::integer(0)); }

// The name a term is tested by: its functor, or the atom itself.
bool named(const Term& sub, Atom& name) {
    const Term& s = sub.deref();
    // Numbers and unbound variables have no name; the output is left untouched for them.
    if (!s.is_atom() && !s.is_compound()) return false;
    name = s.name();
    return true;
}

bool random_name(Atom name) {
    if (name == rand_a || name == use_rand) return true;
    // The scope is never kept, so the fact lookup leaves no bindings behind.
    TrailScope look;
    return facts().first(Term::compound(sample, {Term(name)}));
}

bool time_name(Atom name) {
    static const Atom names[] = {Atom("time"),     Atom("dt"),    Atom("cur_phase"),  Atom("cur_step"),
                                 Atom("last"),     Atom("loses"), Atom("check_limit")};
    for (Atom n : names)
        if (n == name) return true;
    return false;
}

// Sub unifies with the key of an internal intermediate of the list that
// has dimensions; the unification stays.
bool key_of_dimensioned_intermediate(const Term& list, const Term& sub) {
    // The shape and the dimensions are checked before the unification, so an unsuitable entry
    // binds nothing in Sub.
    return entries_keyed_like(list, sub, [&](const Term& cell) {
        const Term& entry = cell.arg(0).deref();
        if (!entry.is_compound(instance, 5) || !entry.arg(0).is_atom(internal)) return false;
        const Term& units_dims = entry.arg(4).deref();
        if (!units_dims.is_compound(minus, 2) || !units_dims.arg(1).is_cons()) return false;
        return unify(entry.arg(2), sub);
    });
}

// The first element of the list that unifies with Item; at an unbound
// tail, Item is added there.
bool member_or_added(const Term& list, const Term& item) {
    // With b, [a|T] becomes [a, b|T2] and stays open for further names; with a it is unchanged. A
    // closed list that lacks the item makes this fail.
    Term l = list.deref();
    for (; l.is_cons(); l = l.arg(1).deref())
        if (unify(l.arg(0), item)) return true;
    if (!l.is_var()) return false;
    bind(l, Term::cons(item, Term::var()));
    return true;
}

using Test = bool (*)(const Term&, const Term&, const Term&, const Term&);

Test test_named(const Term& name) {
    const Term& n = name.deref();
    if (n.is_atom(Atom("random"))) return random;
    if (n.is_atom(Atom("changeable"))) return changeable;
    if (n.is_atom(Atom("individuates_elements"))) return individuates_elements;
    if (n.is_atom(Atom("individuates_instances"))) return individuates_instances;
    if (n.is_atom(Atom("just_inputs"))) return just_inputs;
    // An unbound name raises an instantiation error; an unknown one such as foo raises an
    // existence error for foo/4.
    if (n.is_var()) throw_instantiation_error();
    throw_existence_error("procedure", Term::compound("/", {n, Term::integer(4)}));
}

}  // namespace

bool random(const Term&, const Term& sub, const Term&, const Term& again) {
    Atom name;
    return named(sub, name) && random_name(name) && passes(again);
}

bool changeable(const Term& extra, const Term& sub, const Term& replacement, const Term& again) {
    Atom name;
    if (!named(sub, name)) return false;
    // The time names are tried first, which spares them the sample/1 lookup. The term dt passes
    // here, while x + dt does not, since its name is +.
    if (time_name(name)) return passes(again);
    return random(extra, sub, replacement, again);
}

bool individuates_elements(const Term& extra, const Term& sub, const Term& replacement, const Term& again) {
    if (random(extra, sub, replacement, again)) return true;
    const Term& s = sub.deref();
    // An unbound Sub would unify with the key of any dimensioned intermediate, so it must be
    // refused before the search.
    if (s.is_var()) return false;
    if (s.is_compound(place_in, 1)) return passes(again);
    TrailScope undo;
    if (!key_of_dimensioned_intermediate(extra, s) || !passes(again)) return false;
    undo.keep();
    return true;
}

bool individuates_instances(const Term& extra, const Term& sub, const Term& replacement, const Term& again) {
    if (individuates_elements(extra, sub, replacement, again)) return true;
    const Term& s = sub.deref();
    if (s.is_var()) return false;
    // The argument count matters as well as the name: index(_) passes, index(_, _) does not.
    const bool per_instance = s.is_compound(channel_is, 1) || s.is_compound(at_phase, 2) || s.is_compound(index_a, 1);
    return per_instance && passes(again);
}

bool just_inputs(const Term& extra, const Term& sub, const Term&, const Term& again) {
    const Term& s = sub.deref();
    if (!s.is_compound(param, 5) || !s.arg(0).is_compound(arr, 3)) return false;
    TrailScope undo;
    // Adding the name comes before binding Again, so if Again refuses 0 the scope takes the added
    // name off the list.
    if (!member_or_added(extra, s.arg(0).arg(1)) || !passes(again)) return false;
    undo.keep();
    return true;
}

bool contains_something(const Term& test, const Term& expr, const Term& extra) {
    // The name is resolved first, so an unknown test raises even if no part of Expr would ever be
    // tried.
    const Test rule = test_named(test);
    TrailScope undo;
    const auto rewritten = replace_subexps(expr, RewriteRule(rule), extra, Term::atom("top_down"));
    // The rewriter records a pair for each accepted part, so an empty list of pairs means that no
    // part passed. On success the bindings stay, including names just_inputs added to an open
    // Extra.
    if (!rewritten || !rewritten->pairs.is_cons()) return false;
    undo.keep();
    return true;
}

}  // namespace eng
