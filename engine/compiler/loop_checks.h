// The last stage before the blocks of a build are ordered: every block gets
// the step at which it is computed, and loops that cannot be ordered end the
// build.  Such a loop starts at a block M that needs a value B left at a
// preceding pass (later(B)), and runs from B, or a block that B needs,
// outside M's loop and back to M through plain dependencies.
#pragma once

#include "terms/term.h"

namespace eng {

// check_functions/3 (Blocks, N, Steppers): N the number of phases, Steppers
// the limit checks followed by the update blocks.  Steps: the progress key
// pl_sort, the phase sorting up to N with the flag no, step N+1 for every
// stepper without a step and for every block without a step that they need
// (directly or through such blocks), step N for every block still without
// one, then the progress key pl_loop.  Loops: for each block M in order and
// each later(B) of its dependencies in order, the candidates are B when it
// lies outside M's loop, then what the antecedent search from B finds
// outside it; the first candidate F from which M is reached raises
// condition_outside_loop(TM, TB, TF) when F does not run inside all of M's
// loops, else mixed_phase_loop(TM, TF, SM, SF).  No visit mark stays, and
// the steps stay set.
void check_functions(const Term& blocks, const Term& phases, const Term& steppers);

}  // namespace eng
