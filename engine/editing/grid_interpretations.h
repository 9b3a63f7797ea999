// How the instances of a submodel are laid out: the interpretation setting
// of its multiplication_spec (rect_grid(N1, N2), hex_grid(N1, N2) ...).  A
// stand-in that holds the one reading the program writer needs until the
// editing of submodel properties arrives.
#pragma once

#include "terms/term.h"

namespace eng {

// ready_type/2 (Submodel, Interpretation): the value of the first setting
// interpretation = Value in the Key = Value list of the submodel's
// multiplication_spec class refinement.  Fails when there is no such
// setting, for a node without the refinement, and for an unbound Submodel.
bool ready_type(const Term& submodel, const Term& interpretation);

}  // namespace eng
