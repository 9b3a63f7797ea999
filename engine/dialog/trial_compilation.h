// The trial compilation of one equation: compiled the way the model
// compiler would, only to learn the units and array dimensions of its
// value, or the first error in it.  The equation dialog judges every
// equation and rule outcome the user types with it, and the diagram
// works out a component's dimensions from its inputs with it.  Nothing of
// the equation is stored.
//
// First the names are expanded into parameter references against the
// inputs and the destination input, the component's own value (see
// parameter_expansion.h); then the expression compiler compiles the result
// in a context path of one entry that stands for the component's own
// instance, sm(_, _, _, fm_loop(R, R, _, _)), R the index types reversed.
#pragma once

#include "terms/term.h"

namespace eng {

// test_eqn/8 (Equation, Holder, IndexTypes, Inputs, Units, Dims, Used,
// Error).  Holder is the equation holder (the component's implicit
// function node, or the component itself), IndexTypes one index type per
// array dimension of the submodels around it, Inputs the dialog's
// input_link/5 records with their names decided.
//   Used   the names of the inputs the equation refers to, each once, in
//          order of first reference (bound once the expansion succeeds);
//   Units  the units of the value (bound once the compile succeeds);
//   Dims   the sizes of the value's array dimensions, outermost first
//          (bound unless Error is another error than expr_denotes_list or
//          expr_denotes_per_record_array);
//   Error  unbound when there is no error, callers test it against [].
// An expansion error is Error as raised, every binding undone; a compile
// error is Error with each parameter reference put back as the name the
// user wrote, Units and Dims unbound.  After the compile, a local
// definition with a dimension of unknown size gives
// cannot_set_dims(Position, Name), units cond_spec without a lookup
// condition bad_cond_spec_form, a value that loops over a list
// expr_denotes_list (an unknown size counts as var, and Dims shows var
// there) and one sized by records expr_denotes_per_record_array.
//
// Before compiling, the holder's own parts (the fragment levels that
// earlier compiles hung below it) are removed and the windows that show
// them closed; nothing else of the model is touched, and the levels this
// compile makes stay.  Fails only when the compile fails without an error.
bool test_eqn(const Term& equation, const Term& holder, const Term& index_types, const Term& inputs,
              const Term& units, const Term& dims, const Term& used, const Term& error);

// The holder's own parts removed, each emptied first, and the windows that
// show them closed.  Arcs at the holder and what lies on them stay.
void clear_holder_parts(const Term& holder);

}  // namespace eng
