// Step assignment: each converted block gets the first sweep (numbered like
// the phases, from -2 up) at which it can be computed.
#pragma once

#include "terms/term.h"

namespace eng {

// sort_assignments/3: one sweep over all blocks, in list order, for each
// step from -2 up to `last`; every sweep but the last has the flag yes, the
// last has `flag`.  Sets steps as a side effect.  `last` below -2 is a
// domain error.
void sort_assignments(const Term& blocks, const Term& last, const Term& flag);

// goes_this_step/3: the block already has a step, or takes `step` now:
// its step is set first, so that a dependency chain leading back to it
// finds it satisfied, and then it qualifies when `step` has reached its phase
// and either it depends on on_step or the flag is yes, or else when every
// dependency admits the step (cond_goes).  When it fails, every step the
// attempt set is unset again.
bool goes_this_step(const Term& block, const Term& step, const Term& flag);

// check_this_step/3: goes_this_step, succeeding either way.
void check_this_step(const Term& block, const Term& step, const Term& flag);

// cond_goes/2: one dependency admits the step: on_reset from step 0 on,
// earlier(_) and can_find_id(_) always, a block (also inside later/1 or
// this_step/1) when it goes at the step; anything else (time, on_step) never.
bool cond_goes(const Term& dependency, const Term& step, const Term& flag);

}  // namespace eng
