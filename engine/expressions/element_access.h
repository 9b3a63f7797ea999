// Selecting elements of an array value.  An array is compiled with one
// set(Index, loop(Dim, Type)) entry per dimension in its context; taking an
// element removes the outermost of those loops and binds each removed
// loop's index variable to the compiled index.
#pragma once

#include "expressions/expression_walk.h"
#include "terms/trail.h"

namespace eng {

// select_loops_from/4 (Loops, Slots, Dims, Rest): in turn, the selections
// of 0, 1, 2 ... loops, outermost looping entry first, each a set/2 entry:
// each slot the selected loop's index variable, each dim its dimension,
// Rest the loops not selected, in their order.  Selection stops at a
// looping entry that is no set/2 entry.
bool select_loops_from(const Term& loops, const Term& slots, const Term& dims, const Term& rest, Cont k);

// match_index_units/6 (DimType, IndexValue, IndexUnits, Slot, Phase,
// ArrayExpr): Slot (or X of a glob(Name, X) slot) bound to the index: the
// value where its units promote to the dimension's type (n(E) fitting
// a(E)), vorela_int(Value) where both are real-valued; outside a trial
// compile a boolean or member type fits any dimension.  A boolean index is
// the value plus 1.  Raises needs_index_of_type(element, ArrayExpr,
// DimType, IndexValue, IndexUnits) when nothing fits; fails when the slot
// does not take the index.
bool match_index_units(const Term& dim_type, const Term& index_value, const Term& index_units, const Term& slot,
                       const Term& phase, const Term& array_expr);

// The walk's rule for element(Array, Index1, ..., IndexN): the indices and
// the array compiled, the array's outermost N plain loops bound to the
// indices and dropped, the indices' own loops merged with those left.
// Where the outermost loop is one loop over a population's instances or a
// grid cell's neighbours, it becomes vm_retrieve(Source, N, Indices), the
// retrieval of the instance the indices pick (Source the population, or
// nbrs), and a population loop stays in the context for its start only.
// Raises wrong_no_of_args(Expr, built - in, element, N, Types) when the
// population has another number of index types (or N is not 1 for a
// neighbour), only_works_on_array(element, Array) when the array has too
// few plain loops or a loop's index is taken already, and
// cannot_combine_argument_dimensions(Expr) when the loops do not merge.
RuleOutcome compile_element(const WalkCall& call);

}  // namespace eng
