// The components drawn directly in a model that a box meets: what a new
// component's box must keep clear of and what a rubber band takes.
#pragma once

#include "terms/atom.h"
#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// overlapping_parts/3 (Model, Box, Part): each direct part of Model that
// appears in the diagram and whose drawing form overlaps Box strictly on
// both axes, in the store's order, with that form; k stops the walk when
// satisfied.  A part known only by its centre is passed over without
// working out its form when the centre lies farther from Box than the
// largest box size of the model's top-level table: no form of such a part
// reaches that far.
bool overlapping_parts(Atom model, const Term& box, FunctionRef<bool(Atom part, const Term& form)> k);

}  // namespace eng
