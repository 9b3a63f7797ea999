// The enumeration steps of membership loops: once every block has its step,
// each membership-loop entry of every context path gets the step of its
// submodel's enumeration block.
#pragma once

#include "terms/term.h"

namespace eng {

// insert_enum_phases/2 (Pairs, Paths): Pairs lists vm_spec_pair(Submodel,
// Step), Paths the context paths of all blocks.  A worklist of paths, taken
// from the front: the first entry, innermost outward, that is a
// variable-membership loop, or a fixed-membership loop with a pair, gets
// the step of the first pair that unifies (a variable-membership loop
// without one makes the whole relation fail); the entries outward of it
// and then the paths its nested list names go to the front of the
// worklist.  A path without such an entry is dropped.
bool insert_enum_phases(const Term& pairs, const Term& paths);

}  // namespace eng
