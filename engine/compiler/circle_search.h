// When the ordering leaves a block without its order slot, the circle of
// blocks that kept it from being placed, so that a circular model can be
// reported by the components that form the circle.
#pragma once

#include "terms/term.h"

namespace eng {

// find_circle/2: walks from the head of `path` (a list of unordered blocks,
// the most recently reached first, each a predecessor of the one after it)
// to a predecessor without order slot: the first whose target is
// enumerate(_), else the first of any kind, in the order of order/2.  The
// choice is final.  When the chosen block is on the path already, the
// circle is that block followed by the blocks that stand before it on the
// path, in path order: every block of the circle is made before the next,
// and the last before the first.  A block reached without unordered
// predecessor raises ordering_failure(Target) with that block's target.
// The walk is iterative and ends within as many steps as there are
// unordered blocks.
Term find_circle(const Term& path);

}  // namespace eng
