// Aggregates and context functions: sum(A), count(A), least(A),
// with_greatest(A, W), last(A), in_preceding(A), at_phase(P, A),
// make_inter(A, Name) and their kin cannot be one expression of the
// generated program.  Each becomes an intermediate: a variable with its
// own storage name, context, dimensions and make blocks, registered in the
// intermediates list; the form becomes a reference to it.  An aggregate
// runs over the outermost loop its argument brings and keeps the loops
// inside it as its own dimensions; a context function keeps them all.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// Rule 3 of the walk.  Takes the forms above (and exists(A)) unless the
// argument is ''.  count over one plain index loop is that loop's size,
// with no block.  Build errors: needs_array_or_list(Key, A) for an
// aggregate whose argument has no loop, avoid_var_size_inter(A, Dims) for
// a kept dimension of variable size, mismatched_units(Key, Expr, Units,
// Type) when no signature of the combining operator takes the argument
// (the fact trying_units(Type) names the type tried last while the search
// runs), bad_expinter_units(Storage, Units, Listed) when the list holds the
// intermediate already with other units, no_preceding_instance,
// misplaced_progenitor_ref(Expr) outside a population, and
// no_such_function(exists(A), exists) once exists' argument compiles.
// make_inter(A, trigger_magnitude('')) has the units of Comp's trigger
// magnitude, not A's.  sum, least and greatest of values whose units are
// any keep the units any (the values may be reals), where the operator's
// int signature would come first.
RuleOutcome compile_aggregate(const WalkCall& call);

}  // namespace eng
