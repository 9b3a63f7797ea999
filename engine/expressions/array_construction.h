// Arrays built element by element: makearray(E, Size), soloarr(E) and a
// written list of expressions.  No intermediate is made: the array is a
// loop added to the value's context, outside every loop the element adds
// itself, and the element is compiled inside it.  makearray and soloarr
// name their loop glob(arraybuildK, _), K the number of such loops open
// around them; a list loops over a fresh variable and chooses its element
// by position.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// makearray with other than two arguments: wrong_no_of_args(Expr,
// built - in, makearray, N, 2).
RuleOutcome refuse_makearray_arity(const WalkCall& call);

// makearray/2, soloarr/1 and lists that are no constants.  Raises
// bad_index_number(Size, makearray, 16777215) for a size that is neither an
// integral number nor a plain value of a type promoting to const_int, and
// bad_array_size(Expr, Size) for a constant size below 2 outside soloarr.
RuleOutcome compile_array_construction(const WalkCall& call);

}  // namespace eng
