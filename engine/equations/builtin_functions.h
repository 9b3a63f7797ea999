// The built-in functions of the equation language: builtin(Category, Name,
// ResultType, ParamTypes), 73 rows in four categories ('List handling',
// 'Model properties', 'Arithmetic', 'Trigonometry').  The order of a name's
// rows is the order in which the compiler tries its signatures; the
// categories are shown to users in the equation dialog's function list.
// The table never changes.
#pragma once

#include "terms/trail.h"

namespace eng {

// builtin/4: calls k once per row that unifies with the query, in table
// order.  Row 73 (after) carries the type variable T in its result and
// second parameter and gives one answer per value of T: any, then int,
// boolean, a(_) and real.  With a bound category only that category's rows
// are visited.
bool builtin(const Term& category, const Term& name, const Term& result, const Term& params, Cont k);

}  // namespace eng
