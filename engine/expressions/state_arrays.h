// State arrays: statearray(I, V, Init), an array kept from step to step.
// The whole array is set from Init when the index I is 0; element I is set
// to V when I lies between 1 and the first dimension; any other index
// writes nothing.  The array is an intermediate made from Init, and the
// element write is the block poked(Storage), which the blocks that set the
// whole array wait for.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// The walk's rule for statearray/3.  Fails when Init has no dimension,
// when the index adds loops of its own, or when no value type fits both
// the index and the new value.
RuleOutcome compile_state_array(const WalkCall& call);

}  // namespace eng
