// Constant arrays of an equation: a table typed into the equation dialog
// (table_const(1)) or a written list of numbers.  Either becomes a named
// array of the program, initialised once and never recomputed, recorded
// in front of the intermediates list as
//   instance(constant, Targets, Values, Storage, Units - Dims)
// and read as arr('', Storage, Indices) inside one fresh loop per
// dimension, first dimension outermost, with open index types.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// table_constant_data/5 (Comp, Phase, Values, Dims, Units): the values,
// dimensions and units of a table constant: the dialog's current table
// under Phase dummy, else Comp's table_data.  Units boolean, real and 1
// stay; any other becomes int.  Raises
// missing_graph_or_table_data(table_const(1)) without table data; fails
// when the data lacks dims, current or units.
bool table_constant_data(const Term& comp, const Term& phase, const Term& values, const Term& dims,
                         const Term& units);

// The walk's rule for table_const(1) and list constants.
RuleOutcome compile_array_constant(const WalkCall& call);

}  // namespace eng
