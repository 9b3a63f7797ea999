// The engine's one generic term rewriter: a walk that offers sub-terms to a
// rule, builds the result from the replacements the rule gives, and reports
// each replacement as a record var_pair(Old, New).
#pragma once

#include <optional>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// A rule, called as Rule(Extra, Sub, New, Again) with New and Again fresh
// variables; failing rejects Sub, and only the first answer counts.  Again
// is 0 when New is final and 1 when New is to be rewritten again from the
// top; it is read only where a term is offered before its parts.
using RewriteRule =
    FunctionRef<bool(const Term& extra, const Term& sub, const Term& new_term, const Term& again)>;

struct Rewritten {
    Term pairs;   // the var_pair(Old, New) records, in traversal order
    Term result;  // the rewritten term
};

// replace_subexps/7 with the rule given as a C++ callable.  Mode is
// top_down (a term is offered before its parts, and an accepted term's
// parts are not visited), bottom_up (offered after its parts were
// rewritten), unbound (each offer binds it for the attempt; the first
// acceptance fixes it) or anything else (a plain copy, no pairs).
//
// Atomic terms, unbound variables, size/1, size/2 and param/5 are leaves;
// a non-empty list is a sequence of elements (never a tail); in a local
// binding (Name = Value, Rest) the records of Name are dropped; any other
// compound is rewritten argument by argument.  Again 1 (or unbound, which
// counts as 0 when the rewrite of New fails) rewrites New again, its record
// put in front unless one of New's records unifies with it; any other
// Again makes the whole rewrite fail, as does a failed rewrite of New.
//
// An improper list raises tail_not_list(List); more than max_rewrite_depth
// rewrites of replacements inside one another raise rewrite_too_deep(Term)
// for the term whose acceptance went past it (a rule that keeps asking for
// its own output to be rewritten would otherwise never end).  The rule's
// exceptions pass through.  Failure undoes the bindings made.
std::optional<Rewritten> replace_subexps(const Term& expr, RewriteRule rule, const Term& extra,
                                         const Term& mode);

// The top-down rewrite, for callers that need only the result.
std::optional<Term> replace_subexps(const Term& expr, RewriteRule rule, const Term& extra);

inline constexpr int max_rewrite_depth = 1000;

// swap_vars/4, a rule of the rewriting walk: with the rule argument
// switch(Old, New), a bound Sub that unifies with Old is replaced by New,
// not to be rewritten again (Again 0).  An unbound Sub is never replaced.
bool swap_vars(const Term& rule_arg, const Term& sub, const Term& replacement, const Term& again);

// replace_subexps/7: the rule is the goal Module >< Pred(Extra, Sub, New,
// Again), run through the goal table.  Pairs and New are unified with the
// rewrite's records and result.
bool replace_subexps(const Term& expr, const Term& module, const Term& pred, const Term& extra,
                     const Term& mode, const Term& pairs, const Term& result);

// replace_all_subexps/7: each element of Exprs rewritten by replace_subexps/7
// with the same rule and mode, left to right, each committed to its first
// answer; News the results in order, Pairs their records joined in element
// order.  The list mapping of all/3.
bool replace_all_subexps(const Term& exprs, const Term& module, const Term& pred, const Term& extra,
                         const Term& mode, const Term& pairs, const Term& results);

// clobber_local_vars/3: Pairs without every var_pair(Old, _) whose Old
// unifies with Name; the unifications stay.  Fails when Pairs is no proper
// list.
std::optional<Term> clobber_local_vars(const Term& pairs, const Term& name);

}  // namespace eng
