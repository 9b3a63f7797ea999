// The order slot of a converted block and the blocks that must be made
// before it, as the ordering and the search for a circle of blocks read
// them.
#pragma once

#include "terms/trail.h"

namespace eng {

// not_yet_ordered/1: a converted block whose order slot (the fourth element
// of its info list) is unset.  Fails for anything else.
bool not_yet_ordered(const Term& block);

// order/2 (Predecessor, Block): each entry of the block's dependency list,
// in list order, then the block X of each entry earlier(X), in list order;
// callers pass over the answers that are no blocks.  Each answer is matched
// with `predecessor` as match_entry does, then k is asked.
bool order(const Term& predecessor, const Term& block, Cont k);

// Unifies a pattern with a dependency entry without walking a block whole:
// a converted block in the pattern matches only that same block (blocks of
// a dependency cycle are cyclic terms).  An unbound pattern is bound to the
// entry; a wrapper such as later(P) is matched through its argument.
bool match_entry(const Term& pattern, const Term& entry);

// The same converted block: references to a block share its info list.
bool same_block(const Term& a, const Term& b);

}  // namespace eng
