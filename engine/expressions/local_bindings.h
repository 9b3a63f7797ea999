// Forms of the expression walk that reshape the compile rather than compute
// a value of their own: ready/1, which waits for what its argument reads,
// and the trigger magnitude in a trial compile, which stands for the
// magnitude with its units.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// ready(X): X is not compiled; the value is 1 in int and Extra holds the
// storage name of every reference in X, each once, in the order first met
// from the top down.  trigger_magnitude(''), only in a trial compile
// (phase dummy): the value 1 with the units of the magnitude of Comp and
// one loop per dimension.  Any other form is not taken.
RuleOutcome compile_special_form(const WalkCall& call);

}  // namespace eng
