// Parameter kinds: whether a component can be a parameter, is computed by
// its equation, or is a parameter of the first or second kind, and the
// set-up each kind needs.  The codes:
//   -1  the component cannot be a parameter
//    0  its value is computed by its equation
//    1  a parameter of the first kind (listed as "Variable parameter")
//    2  a parameter of the second kind (listed as "Fixed parameter")
// A kind is set up by the class refinement param_type of the equation
// holder ('' or file; missing counts as '') and by whether the component
// has an implicit function node (yes or no).
#pragma once

#include "terms/trail.h"

namespace eng {

// is_parameter(E, Code): the kind of E.  E is tried as a host, then as an
// implicit function node; the holder of param_type is the implicit
// function node when there is one, else E.  Fails when the set-up matches
// no row of the table.  E bound; one answer at most.
bool is_parameter(const Term& element, const Term& code);

// paramness_setup(Host, Code, ParamType, HasFn): the rows of the table for
// Host that match the bound arguments.  A host without sort can_be_input
// (also a term that names no node), or a ghost, has the one row Code -1 with ParamType and HasFn left as
// they are.  Otherwise, in table order:
//   discrete:      0 '' yes,  1 file yes,  2 '' no
//   not discrete:  0 '' yes,  1 ''   no,   2 file no
bool paramness_setup(const Term& host, const Term& code, const Term& param_type, const Term& has_fn, Cont k);
bool paramness_setup(const Term& host, const Term& code, const Term& param_type, const Term& has_fn);

}  // namespace eng
