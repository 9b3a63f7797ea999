// Conditions that pick out one member of a submodel by its index values.
//
// A test chain of length N is index(1) is V1 for N = 1, and
// index(N) is VN and Rest for N > 1, Rest a chain of length N - 1 (the
// conjunction nests to the right).  Its value chain is V1, or
// choose("true", VN, C) with C the value chain of Rest: the index values,
// highest number first, each link's condition the constant "true".
#pragma once

#include "terms/term.h"

namespace eng {

// is_lookup_cond/2 (Cond, Lookup): any(Chain) gives the value chain of
// Chain; a bare chain gives soloarr(ValueChain).  Fails, binding nothing,
// for anything else.
bool is_lookup_cond(const Term& cond, const Term& lookup);

// havify/3 (Chain, N, Values): the value chain of a test chain of length
// N; an unbound N takes the first test's number.  Fails, binding nothing,
// when Chain is no test chain of that length.
bool havify(const Term& chain, const Term& length, const Term& values);

}  // namespace eng
