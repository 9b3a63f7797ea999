// The search back through the dependencies of converted blocks for the
// first block that passes a test, used by the loop check of a build.
#pragma once

#include "terms/trail.h"

namespace eng {

// find_antecedent/5 (Blocks, Test, N, Arg, Result): depth first from the
// blocks of the list `blocks`, most recently reached block first.  At each
// step the first dependency, over the blocks in order, that is a block of a
// set kind other than update and that has no visit mark of index N is
// marked and tested with Test(Dependency, Arg), Test being outside_loop
// (Arg is Loopers-Step) or = (for two blocks: the dependency is Arg
// itself).  When it passes it is an answer (unified with `result`, then k
// is asked); when it fails, its own dependencies are searched first.  A
// block whose slot holds an integer (ordered, or an empty block) is never
// visited.  The marks are held in the blocks' slots through the trail: they
// stay while k is asked and are undone when the search gives up.
bool find_antecedent(const Term& blocks, const Term& test, const Term& mark_index, const Term& arg,
                     const Term& result, Cont k);

}  // namespace eng
