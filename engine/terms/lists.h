// List and number helpers used all over the engine.
#pragma once

#include "terms/term.h"

namespace eng {

// append/2: the concatenation of a proper list of lists, in order.  Raises a
// type error when lists is not a proper list of proper lists.
Term append_lists(const Term& lists);

// substitute/4: list with every element that unifies with x replaced by y;
// the unifications stay in force, as for the relation.
Term substitute(const Term& x, const Term& list, const Term& y);

// Some tail of list, the list itself first and the empty tail last,
// unifies with tail; the bindings of the first that does stay.  An unbound
// tail of list unifies as it stands.
bool unify_some_tail(const Term& list, const Term& tail);

// all_ground/1: no element of the proper list holds an unbound variable.
bool all_ground(const Term& list);

// gnu_round/2: an integer gives itself; a float the nearest integer, a value
// halfway between two integers giving the even one.
Term gnu_round(const Term& x);

}  // namespace eng
