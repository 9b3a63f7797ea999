#include "expression_substitution.h"

#include "support/expression_helpers.h"
#include "equations/subexpression_rewrite.h"

namespace eng {

Term substitute_in_expr(const Term& expr, const Term& old, const Term& replacement) {
    // swap_matches always answers Again = 0, so the rewrite cannot fail.
    return *replace_subexps(expr, swap_matches, Term::compound("=", {old, replacement}));
}

}  // namespace eng
