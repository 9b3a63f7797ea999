// Literal constants of an equation: numbers, the grid counts, double-quoted
// members, index type names and unit names, and lists of them nested to any
// depth.  A literal is decoded into its compiled value and its value type
// or unit; a list constant also into its dimension sizes, outermost first.
// Each relation commits to its first answer and leaves no binding behind
// when it fails.  Errors are raised as build error terms:
// not_in_grid(Literal), not_single_fixed_dimension(Literal, Sizes),
// bad_array_size(Constant, N), cannot_combine_argument_dimensions(List) and
// mismatched_units(list_parts, [[First], Rest], [Type1, Type2], compatible),
// besides those of the dimension look-up.
#pragma once

#include "terms/term.h"

namespace eng {

// decode_number/5 (Literal, Component, Phase, Value, Type): row_count('')
// and column_count('') from the nearest grid submodel around Component;
// otherwise a literal the dimension look-up reads as one fixed dimension
// (quoted mode).  A zero takes the type real where Component's equations
// carry units.  Under Phase dummy a quoted index type name stands for its
// enumeration and any other literal for itself; in a build the value is
// the resolved number.  Fails for anything that is no literal.
bool decode_number(const Term& literal, const Term& component, const Term& phase, const Term& value,
                   const Term& type);

// add_zeros/6 (Constant, Component, Phase, Values, Sizes, Type): a list
// constant's element values, its sizes and the common type of its
// elements; every list level must hold at least two elements.  A scalar
// literal gives the sizes [].  Fails for anything else.
bool add_zeros(const Term& constant, const Term& component, const Term& phase, const Term& values,
               const Term& sizes, const Term& type);

// add_zeros_all/6: the same for the elements of one list level; [] gives
// [], [0|_] and any.  The elements are decoded first to last; the
// comparisons of their inner sizes and types then run from the last
// element back to the first, the most general type winning (the earlier
// element's when both promote to each other).
bool add_zeros_all(const Term& list, const Term& component, const Term& phase, const Term& values,
                   const Term& sizes, const Term& type);

// remove_physical_units_if_disabled/3 (Component, Units, Result): 1 for a
// bound physical unit where Component's equations carry no units, else the
// standard name of Units.  Fails only when Result does not unify.
bool remove_physical_units_if_disabled(const Term& component, const Term& units, const Term& result);

}  // namespace eng
