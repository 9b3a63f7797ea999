// The marker that stands, as the `value` class refinement of a fragment's
// formal parameter's implicit function node, in place of an equation:
//
//   formal_parameter(ExtraLoops, SharedLoops)
//
// ExtraLoops are the loops of the argument's context that did not become
// array dimensions of the parameter, innermost first; SharedLoops are the
// element loops of the call, the same list for every parameter of one call.
// The compilation of a fragment call writes it; the instantiation of the
// model reads it to hand the call's argument to the parameter.
#pragma once

#include "terms/term.h"

namespace eng {

// The marker term.
Term formal_parameter(const Term& extra_loops, const Term& shared_loops);

// Whether a stored value is the marker.
bool is_formal_parameter(const Term& value);

}  // namespace eng
