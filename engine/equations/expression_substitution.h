// Substituting one sub-expression for another throughout an expression.
#pragma once

#include "terms/term.h"

namespace eng {

// substitute_in_expr/4: Expr with every sub-expression that unifies with Old
// replaced by New, outermost first (a replaced part is not searched again).
// The unifications stay in force, so a variable of Old is bound by the first
// match and later matches must agree with it, and an unbound variable of
// Expr is replaced.  A partial list inside Expr raises tail_not_list(List).
Term substitute_in_expr(const Term& expr, const Term& old, const Term& replacement);

}  // namespace eng
