// Arithmetic evaluation of terms, as the standard's is/2 does it, over
// 64-bit integers and doubles.  Integers stay integers where the function
// allows (+, -, *, //, mod, rem, div, ^, min, max, abs, sign, the bit
// functions); / and ** always give a float; rounding to an integer is half
// to even.
//
// Errors, in the standard error(Formal, Context) form: an unbound variable
// instantiation_error; an atom or compound that names no function
// type_error(evaluable, Name/Arity); an integer function given a float
// type_error(integer, X); a division by zero evaluation_error(zero_divisor);
// a result outside 64 bits evaluation_error(int_overflow); a float result
// that overflows evaluation_error(float_overflow); a value outside a
// function's domain (sqrt(-1), log(0), asin(2)) evaluation_error(undefined).
#pragma once

#include "terms/term.h"

namespace eng {

// The value of expr: an integer or a float term.  The evaluable atoms are
// pi, e, inf, nan, epsilon, max_integer and min_integer; a one-element list
// [X] evaluates X.  Deep expressions use no machine stack.
Term evaluate(const Term& expr);

}  // namespace eng
