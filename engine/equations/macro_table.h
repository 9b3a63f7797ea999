// The macro facts macro_expansion(Category, Head --> Body): the store the
// equation language's macros live in, and its reset.
#pragma once

#include "terms/atom.h"
#include "terms/trail.h"

namespace eng {

// Removes every macro_expansion/2 fact and adds the two built-in macros,
// category 'Built-in', in this order:
//   if(then(C, else(A, B))) --> choose(C, A, B)
//   if(then(C, elseif(A, R))) --> choose(C, A, if(R))
// The start-up and the function library loader both begin with it.
void reset_macros();

// macro_expansion/2: calls k once per macro fact that unifies with
// (category, definition), in store order.
bool macro_expansion(const Term& category, const Term& definition, Cont k);

// Whether a stored macro's head bears this name (an atom head is its own
// name, a compound head its functor's).
bool is_macro_head_name(Atom name);

}  // namespace eng
