// Context paths: the loops and sections, innermost first, in which a
// compiled expression is evaluated.  Entries are
//   sm(Submodel, Parent, Pointer, Kind)   a submodel level, Kind one of
//       vm_loop(Spec, IndexTypes, BaseSides, EnumStep), fm_loop(Indices,
//       IndexTypes, Action, EnumStep), vm_retrieve(S, Count, Values), nbrs,
//       progen;
//   set(Index, loop(Size, IndexType))     an array dimension;
//   cond_section(Condition)               a conditional section.
#pragma once

#include "terms/term.h"

namespace eng {

// loops/1: the entry makes the generated code loop of its own accord: an
// array dimension, a variable-membership loop that iterates (its spec is not
// start_only), a membership retrieval, a neighbourhood, a conditional
// section, or a list that begins with a submodel entry.  Fixed-membership
// loops and progenitor entries do not.
bool loops(const Term& entry);

// The entry is sm(_, _, _, Kind) with Kind of the given name and arity.
bool is_submodel_entry(const Term& entry, Atom kind, unsigned arity);

}  // namespace eng
