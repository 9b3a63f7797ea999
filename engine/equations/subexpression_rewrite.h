// The generic rewriting walk of the equation language, top-down: a rule is
// tried on a term before its parts.
#pragma once

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// A rule, called as Rule(RuleArg, Sub, New, Again) with New and Again fresh
// variables; its first answer counts.  Succeeding with Again = 0 replaces
// Sub by New, which is not searched further.
using RewriteRule =
    FunctionRef<bool(const Term& rule_arg, const Term& sub, const Term& new_term, const Term& again)>;

// replace_subexps/7, in the top-down order (the one its callers use): expr
// rewritten by `rule`.  Where the rule fails, atoms, numbers, unbound
// variables, size/1, size/2 and param/5 stay as they are; a non-empty proper
// list is rewritten element by element; a local binding (V = E, Rest) in V,
// E and Rest; any other compound argument by argument under the same name.
// A list whose tail is not a proper list raises tail_not_list(List); an
// Again other than 0 raises a domain error; exceptions of the rule pass
// through.  The rule's bindings stay where it succeeds.
Term replace_subexps(const Term& expr, RewriteRule rule, const Term& rule_arg);

}  // namespace eng
