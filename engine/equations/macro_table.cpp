/*
 * Keeps macros as arrow terms in the shared fact store and expands a call by unifying it with a
 * stored head. Storing sends the definition through replace_subexps with free_params as the rule,
 * so that a name form in the head and the same form in the body become one variable; the expansion
 * is then read straight from the unified fact. The parameter variables travel in a switch term
 * whose open list fills up as the rewrite goes on. reset_macros clears the whole store, so it has
 * to run before other macros are added.
 */
#include "equations/macro_table.h"

#include <algorithm>
#include <vector>

#include "equations/subexpression_rewrite.h"
#include "frontend/messages.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom macro_expansion_atom("macro_expansion");
const Atom arrow("-->");
const Atom equals("=");
const Atom switch_atom("switch");

Term macro_fact(const Term& category, const Term& definition) {
    return Term::compound(macro_expansion_atom, {category, definition});
}

Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

std::vector<Term> arguments(const Term& t) {
    std::vector<Term> args;
    for (unsigned i = 0; i < t.arity(); ++i) args.push_back(t.arg(i));
    return args;
}

// The n-th element (from 1) of an open list, which grows as far as needed.
std::optional<Term> open_list_element(const Term& list, std::size_t n) {
    // With an unbound list and n = 2, the first pass binds it to [A|T], the second binds T to
    // [B|T2] and B is returned. The count starts at 1; a closed list that is too short ends the
    // walk empty.
    const Term* cell = &list.deref();
    for (;;) {
        if (cell->is_var()) bind(*cell, Term::cons(Term::var(), Term::var()));
        if (!cell->is_cons()) return std::nullopt;
        if (--n == 0) return cell->arg(0);
        cell = &cell->arg(1).deref();
    }
}

// The parameter variable for a name form: that of the first bound head
// argument that unifies with it, or the form itself when none does.
std::optional<Term> parameter_for(const Term& head_args, const Term& params, const Term& form) {
    std::vector<Term> args;
    if (!list_to_vector(head_args, args)) return std::nullopt;
    // Unbound head arguments are skipped because they would unify with whatever form comes along
    // and claim it. In f(a, a) both forms find the first position, so both become the same
    // variable and the stored head matches only calls whose two arguments unify.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!args[i].is_var() && unify(args[i], form)) return open_list_element(params, i + 1);
    // Handing the form back leaves a pair with two identical sides, the mark by which add_macro
    // finds it.
    return form;
}

// Stores the macro fact; with `held`, keeps a hold on it, the room for
// the hold taken first.
void store_macro(const Term& fact, std::vector<HeldFact>* held) {
    if (!held) {
        facts().assertz(fact);
        return;
    }
    // Capacity goes from 0 to 4, then doubles. Were the vector to grow after the assert, a failed
    // allocation would leave a stored fact that nobody holds.
    if (held->size() == held->capacity()) held->reserve(std::max<std::size_t>(4, 2 * held->size()));
    held->push_back(facts().assertz_held(fact));
}

void warn_unused_macro_param(const Term& definition, const Term& form) {
    query(Term::compound("unused_macro_param", {definition, form}), "warning", "user_defns",
          Term::list({Term::atom("ok")}));
}

}  // namespace

void reset_macros() {
    facts().retractall(macro_fact(Term::var(), Term::var()));
    const Term built_in = Term::atom("Built-in");
    {
        const Term c = Term::var(), a = Term::var(), b = Term::var();
        facts().assertz(macro_fact(built_in, f("-->", {f("if", {f("then", {c, f("else", {a, b})})}),
                                                      f("choose", {c, a, b})})));
    }
    {
        // The tail goes back under if, so a chain unfolds one link per expansion: if(then(a,
        // elseif(b, then(c, else(d, e))))) gives choose(a, b, if(then(c, else(d, e)))), whose
        // inner if fits the macro above.
        const Term c = Term::var(), a = Term::var(), r = Term::var();
        facts().assertz(macro_fact(built_in, f("-->", {f("if", {f("then", {c, f("elseif", {a, r})})}),
                                                      f("choose", {c, a, f("if", {r})})})));
    }
}

bool macro_expansion(const Term& category, const Term& definition, Cont k) {
    return facts().enumerate(macro_fact(category, definition), k);
}

bool is_macro_head_name(Atom name) {
    const Term head = Term::var();
    return facts().enumerate(macro_fact(Term::var(), Term::compound(arrow, {head, Term::var()})),
                             [&] { return head.name() == name && (head.is_atom() || head.is_compound()); });
}

Term shed_dummy_args(const Term& term) {
    const Term& t = term.deref();
    if (t.arity() == 1 && t.arg(0).is_atom(atoms::empty)) return Term(t.name());
    return t;
}

bool free_params(const Term& datum, const Term& sub, const Term& new_term, const Term& again) {
    const Term& d = datum.deref();
    if (!d.is_compound(switch_atom, 2)) return false;
    const Term& s = sub.deref();
    // Covers the cells added to the open parameter list as well, so a rejected attempt leaves the
    // datum as it was.
    TrailScope scope;
    std::optional<Term> replacement;
    if (s.is_var())
        replacement = Term::var();
    else if (get_solo_list_depth(s))
        replacement = parameter_for(d.arg(0), d.arg(1), s);
    // The 0 for Again makes the rewrite take the replacement as final, so a new parameter variable
    // is not itself offered to the rule.
    if (!replacement || !unify(new_term, *replacement) || !unify(again, Term::integer(0))) return false;
    scope.keep();
    return true;
}

namespace {

std::optional<Term> add_macro(const Term& category, const Term& definition, std::vector<HeldFact>* held) {
    const Term& def = definition.deref();
    if (!def.is_compound(equals, 2)) return std::nullopt;
    const Term bare = shed_dummy_args(def.arg(0));
    if (bare.is_atom()) {
        store_macro(macro_fact(category, Term::compound(arrow, {bare, def.arg(1)})), held);
        return bare;
    }
    // A variable or a number would stand for every call, or for none.
    if (!bare.is_compound()) return std::nullopt;
    const Term stated = Term::compound(arrow, {def.arg(0), def.arg(1)});
    // For f(a, b) = a + b, with a and b name forms, the list is [a, b] and the open tail grows to
    // [P, Q|_], which stores f(P, Q) --> P + Q.
    const Term datum = Term::compound(switch_atom, {Term::list(arguments(bare)), Term::var()});
    std::optional<Term> unused;
    {
        TrailScope scope;
        const std::optional<Rewritten> freed = replace_subexps(stated, free_params, datum, Term::atom("top_down"));
        std::vector<Term> pairs;
        if (freed) list_to_vector(freed->pairs, pairs);
        for (const Term& pair : pairs) {
            // The test must be identity: a parameter variable would unify with the form it
            // replaced, and every used parameter would look unused.
            if (identical(pair.arg(0), pair.arg(1))) {
                unused = pair.arg(0);
                break;
            }
        }
        if (freed && !unused) {
            // The fact is stored while the bindings of the rewrite still hold, since the result
            // refers to them.
            store_macro(macro_fact(category, freed->result), held);
            scope.keep();
        }
    }
    // The warning shows the definition as it was written, names and all.
    if (unused) warn_unused_macro_param(stated, *unused);
    // The name comes back even when the definition was reported and not stored, so a result is no
    // proof that the macro exists.
    return Term(bare.name());
}

}  // namespace

std::optional<Term> add_macro(const Term& category, const Term& definition) {
    return add_macro(category, definition, nullptr);
}

std::optional<Term> add_macro(const Term& category, const Term& definition, std::vector<HeldFact>& held) {
    return add_macro(category, definition, &held);
}

std::optional<Term> expand_library(const Term& call) {
    const Term c = call.deref();
    if (c.is_var() || c.is_number()) return std::nullopt;
    const Term bare = shed_dummy_args(c);
    const Term expansion = Term::var();
    if (facts().first(macro_fact(Term::var(), Term::compound(arrow, {bare, expansion})))) return expansion.deref();
    const Term head = Term::var();
    std::optional<Term> same_shape;
    // Reached only when no head unified. The call if(x) fails against if(then(...)), yet this pass
    // finds a head named if with one argument, and the exception carries [x] beside that head's
    // arguments.
    facts().enumerate(macro_fact(Term::var(), Term::compound(arrow, {head, Term::var()})), [&] {
        const Term& h = head.deref();
        if ((!h.is_atom() && !h.is_compound()) || h.name() != bare.name() || h.arity() != bare.arity()) return false;
        same_shape = h;
        return true;
    });
    if (!same_shape) return std::nullopt;
    raise_exception(Term::compound("wrong_format_of_args", {c, Term(bare.name()), Term::list(arguments(bare)),
                                                            Term::list(arguments(*same_shape))}));
}

}  // namespace eng
