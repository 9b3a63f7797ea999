// General relations on terms and lists: removing elements, the rewrite step
// that substitutes one sub-expression for another, repeated values, ASCII
// case mapping of code lists, and arithmetic with readable errors.
#pragma once

#include <cstddef>

#include "terms/term.h"

namespace eng {

// purge/3: List without the elements that unify with an element of Remove,
// the rest in order.  Pass by pass, the first element of Remove that unifies
// with some element removes the first such element, the unification staying
// in force; each pass sees Remove with fresh variables.  A List or Remove
// that is no proper list raises a type error.
Term purge(const Term& list, const Term& remove);

// swap_matches/4: the rewrite step of substitute_in_expr; Pair is Old = New.
// Succeeds when Sub unifies with Old, binding Replacement to New and Again
// to 0.
bool swap_matches(const Term& pair, const Term& sub, const Term& replacement, const Term& again);

// list_of/3: List has N elements, each Value itself (not a copy).  With N
// unbound, N is List's length after every element unified with Value; an
// unbound List (or tail) gives the shortest list.  Fails for a negative N.
bool list_of(const Term& value, const Term& n, const Term& list);
// The list of n elements, each Value.
Term list_of(const Term& value, std::size_t n);

// lower/2 and upper/2: the ASCII letters of a code list mapped to lower or
// upper case; every other code unchanged.  A non-integer element raises a
// type error.
Term lower(const Term& codes);
Term upper(const Term& codes);

// sp_is/2: X is the value of Expr.  An evaluation error E is raised again as
// the atom of "~w while evaluating ~w" filled with E and the goal X is Expr.
// Fails when X is bound to another value.
bool sp_is(const Term& x, const Term& expr);

}  // namespace eng
