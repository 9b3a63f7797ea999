// Context-path insertion: before an equation is walked, every reference in
// it to a component's value is rewritten into a parameter reference
//   param(arr(Pointer, Name, Indices), Units, Loops, PathSub, ExtraPrereqs)
// that says where the value is stored (the instance pointer through which
// it is reached, its storage name, one index per dimension), the units in
// which it is read, and the loops (its array dimensions, innermost first,
// followed by its submodel path) through which the equation's component
// reaches it.  PathSub is unbound for a plain reference,
// values_from_base(Path) for a value made at a base or neighbour, and
// path_substitution(Old, New, Via) for an associated or offspring value.
// The same pass fills in the step of time and dt references, unfolds
// prev(N) and prepares channel_is and dies_of.
#pragma once

#include "terms/term.h"

namespace eng {

// insert_paths/4 (Datum, Sub, New, Again), a rule of the top-down rewriter
// with Datum sub(Comp, Target, Substitutions, Step): Comp the component
// whose equation it is, Target its own elt(OwnPath, Name, Units - Dims),
// Substitutions the level's path_substitution/3 terms, Step the term time
// and dt references get.  The first form that matches decides:
//   input(Location, elt(...), Via, Type), or a bare elt(...): a reference,
//     by the common tail of its path and OwnPath (up_hierarchy, in_8_nbrs,
//     in_6_nbrs, in_offspring), as it stands (Via none or outside), or
//     through the first path substitution for Via (in_base, in_assoc);
//   channel_is(input(in_hierarchy, elt(...), Via, _)) and dies_of(input(...));
//   time(A) and dt(A) with A 0 or '';
//   prev(N), unfolded into last/1 around the component's own value.
// Fails for every other term, and for a reference no case resolves, so
// that the rewriter looks inside it.  Errors of the dimension look-up and
// of the arithmetic on prev's argument pass through.
bool insert_paths(const Term& datum, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
