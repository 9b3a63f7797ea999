// The signature table of the equation language's operators and of a few
// functions the compiler handles itself: operator(Name, ResultType,
// ParamTypes), 49 rows in a fixed order.  It never changes.
#pragma once

#include "terms/atom.h"
#include "terms/trail.h"

namespace eng {

// operator/3: calls k once per answer that unifies with the query, in table
// order.  A row whose types carry the type variable T gives one answer per
// value of T, in the order of T's range (any, int, boolean, a(_), real; for
// choose, uint64_t right after any).  With a bound name only that name's
// rows are visited.
bool operator_(const Term& name, const Term& result, const Term& params, Cont k);

// Whether any row of the table bears this name, whatever its arity.
bool has_operator_row(Atom name);

}  // namespace eng
