// The entries of a context path that make the generated code loop, and the
// test whether a block lies outside the loop nest of another.
#pragma once

#include "terms/term.h"

namespace eng {

// open_separately/1: the entry loops on its own (loops/1), or it is a
// fixed-membership loop with a member that is not glob(_, _) or with an
// alarm action set.
bool open_separately(const Term& entry);

// remove_non_loopers/2: the entries of the path for which open_separately
// holds, in path order.  Raises an instantiation error for a path that is
// not a finished list.
Term remove_non_loopers(const Term& path);

// The looping entries `loopers` unify with a final segment of the block's
// own looping entries: the block runs inside every loop they open.  Leaves
// nothing bound.
bool runs_inside_loops(const Term& block, const Term& loopers);

// outside_loop/2: the block lies outside the loop nest given by `loopers`
// (the looping entries of the block in question) and `step` (its step):
// either its step is not identical to `step` and it has actions, or
// `loopers` does not unify with any final segment of the block's own looping
// entries.  Leaves nothing bound.
bool outside_loop(const Term& block, const Term& loopers, const Term& step);

}  // namespace eng
