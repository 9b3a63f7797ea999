// The macro facts macro_expansion(Category, Head --> Body): the store the
// equation language's macros live in, its reset, and the storing and
// expansion of macros.
#pragma once

#include <optional>
#include <vector>

#include "terms/atom.h"
#include "terms/fact_store.h"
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

// shed_dummy_args/2: f('') (the reading of f()) gives the atom f; any other
// term is given back as it is, so f() counts as f wherever a head or a call
// is compared.
Term shed_dummy_args(const Term& term);

// free_params/4, the rewrite rule add_macro applies top-down.  Datum is
// switch(HeadArgs, ParamVars), ParamVars an open list of the parameter
// variables by position.  An unbound Sub becomes a fresh variable; a name
// form (get_solo_list_depth/2) becomes the parameter variable of the first
// head argument that is bound and unifies with it, or stays itself when
// there is none; anything else is rejected.  Again is always 0.
bool free_params(const Term& datum, const Term& sub, const Term& new_term, const Term& again);

// add_macro/3: stores Head = Body as macro_expansion(Category, Head2 -->
// Body2), the head's name forms made parameter variables throughout, and
// gives the head's name.  A head without arguments (after shedding) is
// stored as it stands.  A name form that is no head argument is reported
// with the warning unused_macro_param(Head --> Body, Form) (icon warning,
// parent user_defns, button ok) and nothing is stored.  Empty when the
// definition is no Head = Body term or its head is neither an atom nor a
// compound term; tail_not_list passes through.
std::optional<Term> add_macro(const Term& category, const Term& definition);
// The same, adding a hold on the fact stored to `held`, so that the macro
// can be taken away again asking for no memory (FactStore::retract_held).
std::optional<Term> add_macro(const Term& category, const Term& definition, std::vector<HeldFact>& held);

// expand_library/2: the body of the first stored macro whose head unifies
// with the call (f() taken as f), under that unification.  When none does
// but a macro has the call's name and number of arguments, the first such
// raises wrong_format_of_args(Call, Name, Args, HeadArgs).  Empty when no
// macro has that name and number of arguments, and for a number or an
// unbound call.
std::optional<Term> expand_library(const Term& call);

}  // namespace eng
