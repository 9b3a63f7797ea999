// The walk's rule for applications: every term no earlier rule takes is a
// call of a built-in function, library procedure, operator or fragment
// function, one of four special forms, or a bare name (a call without
// arguments).  Its arguments are walked and their contexts combined; the
// units of the result come from fixed rules for products, quotients,
// powers, square roots and a few names, else from the first signature row
// of the name whose parameter types the arguments' units fit (user
// functions, then built-in functions, then operators), converted
// arguments being scaled.  A value that changes every step waits for
// `time`.  The fact trying_units(Name, ArgTypes) keeps the row last tried.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// Rule 12 of the walk.  Takes every bound term once the last element of
// Targets has a position in NameGen (added at an open end).  Build errors:
// mismatched_units(Name, Expr, ArgUnits, ArgTypes), wrong_no_of_args(Expr,
// Kind, Name, N, K), lost_user_defined_fn(Expr, Name, N),
// no_such_function(Expr, Name), missing_graph_or_table_data(Expr),
// no_nth_root_for_units(Units, D), besides those of the arguments' walks.
RuleOutcome compile_application(const WalkCall& call);

// dissociate/3 (Mark, Prereq, Marked): made_at(T, S) becomes
// made_at(Mark(T), S) unless T already has that form; enumerate(X) stays;
// fails for any other prerequisite.
bool dissociate(const Term& mark, const Term& prereq, const Term& marked);

}  // namespace eng
