// Value propagation: following influences from a component to the
// components whose equations use it (out), back to those that feed it
// (in), or only to the component's own appearances (none).  The halo, the
// spreading of array dimensions and the selection request build on it.
#pragma once

#include "terms/trail.h"

namespace eng {

// value_propagates/4 (Direction, Element, Reached, Link): for the element's
// base and then each of its ghosts, one answer per way on: with `none` the
// appearance itself (Link unbound); with `out` the host of each function
// node at the end of an influence chain leaving the appearance (or its
// implicit function node, for a link), Link the section passed; with `in`
// the host of the start of each influence chain leading into the
// appearance's implicit function node (or the appearance), Link the
// section.  Repeats are kept.  No answer for any other direction.
bool value_propagates(const Term& direction, const Term& element, const Term& reached, const Term& link, Cont k);

// multi_prop/4 (Direction, Element, Reached, Steps): Element first; then,
// while Steps is above 0, for each answer of value_propagates/4 the
// section passed and every answer of multi_prop/4 from the component
// reached with one step less.  Depth first, repeats kept.
bool multi_prop(const Term& direction, const Term& element, const Term& reached, const Term& steps, Cont k);

// follow_seln_infs/2 (Direction, Element): for each component lit at level
// 0 or 1 that has the sort has_function: with `any` the component itself;
// otherwise each component value_propagates/4 reaches from it that is not
// lit at level 0 or 1 itself.
bool follow_seln_infs(const Term& direction, const Term& element, Cont k);

}  // namespace eng
