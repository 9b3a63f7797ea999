// Stand-in for the equation-units setting of model editing: whether the
// equations of a component's submodel carry physical units.  It follows the
// setting's contract with the least the compilers need; the editing of
// submodel properties brings its own version, which replaces this one.
#pragma once

#include "terms/term.h"

namespace eng {

// use_units_in/2 (Node, Setting): the eqn_units class refinement of Node,
// else of the nearest container above it that has one ('Yes' or 'No');
// root gives 'No'.  Fails when Setting does not unify with that value, for
// an unbound Node and for a node cut off from root.
bool use_units_in(const Term& node, const Term& setting);

// The same as a test: use_units_in(Node, 'Yes').
bool units_in_use(const Term& node);

}  // namespace eng
