// Small helpers the expression compiler types operands with: integer powers
// of units, scale factors, index types of dimensions, choice chains, and
// the signatures a function or operator name stands for.
#pragma once

#include "terms/trail.h"

namespace eng {

// raise_units/3: Units to the power Exponent as a product or quotient term
// built from the integer 1: 2 gives (1*U)*U, -1 gives 1/U, 0 gives 1.  The
// exponent is evaluated; one that is not an integer raises the type error
// of integer arithmetic.
bool raise_units(const Term& units, const Term& exponent, const Term& result);

// apply_scale_factor/3: Value itself for the integer factor 1, else the
// term Factor*Value (the float 1.0 included).
bool apply_scale_factor(const Term& factor, const Term& value, const Term& scaled);

// inherently_bound/1: the type unifies with boolean or a(_), the value types
// bounded by their kind.  An unbound type holds and is bound to boolean, so
// a caller that must not bind one tests for it first.
bool inherently_bound(const Term& type);

// members_of_type/2: n(boolean) gives boolean, n(E) gives a(E), anything
// else int.
bool members_of_type(const Term& dimension_type, const Term& member_type);

// type_ind/2: the index type of a dimension as written in a size: int for an
// integer size, glob(_, _), _ + 0, pop, records and pra_bound(_, _);
// boolean for boolean; a(E) for any other E; nothing for an unbound one.
bool type_ind(const Term& spec, const Term& index_type);

// make_choose_form/4: a chain choose(Selector == First, V1, choose(Selector
// == First+1, V2, ...)) whose last value has no test; a single value is
// itself; fails for [].
bool make_choose_form(const Term& values, const Term& selector, const Term& first, const Term& form);

// fn_or_op/4: in turn, each user function (function/4 facts), built-in
// function (builtin/4 facts) and operator row, in that order and each in
// its own order, whose name with its capital letters A-Z lowered is Name;
// Canonical is the row's own name.  An unbound Name gives itself as
// Canonical and binds nothing else.
bool fn_or_op(const Term& name, const Term& canonical, const Term& result_type, const Term& arg_types, Cont k);

}  // namespace eng
