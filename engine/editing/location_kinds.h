// Where an input's source may lie as seen from its destination: the grid
// layout of a submodel, the location kind a location code names, and
// whether a role arrow is exclusive.
#pragma once

#include "terms/trail.h"

namespace eng {

// ready_type/2 (Submodel, Interpretation): each setting interpretation =
// Interpretation of the submodel's multiplication_spec (level 0), in
// stored order; Interpretation may be a pattern such as rect_grid(_, _) or
// open.  Fails without the property, without such a setting, and for an
// unbound Submodel.
bool ready_type(const Term& submodel, const Term& interpretation, Cont k);
bool ready_type(const Term& submodel, const Term& interpretation);  // the first answer, its bindings kept

// source_locn_name/2 (Code, Location): the location kind of a location
// code: -1 up_hierarchy, -2 in_8_nbrs, -3 in_6_nbrs, -4 in_offspring.
// Fails for any other code.
bool source_locn_name(const Term& code, const Term& location);

// is_exclusive_role/1 (Relation): a name host of the relation's link chain
// has the attribute exclusive of 1.
bool is_exclusive_role(const Term& relation);

}  // namespace eng
