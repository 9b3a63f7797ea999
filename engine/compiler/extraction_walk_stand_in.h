// Stand-in for the level extraction's walk over the whole instance tree,
// extract_assignments/11, until the model compiler has it.  It covers the
// levels that need no loop blocks of their own: each instance of a level
// compiled into its blocks, each child of fixed membership extracted inside
// its loop section, external code joined by its call block.  A child whose
// instances come and go, or one that needs loop blocks (records, a derived
// count, an alarm, a grid), a fragment submodel, and a level with function
// definitions of its own make it fail.
#pragma once

#include "terms/term.h"

namespace eng {

// extract_assignments/11 (Level, Path, Enclosing, Phase, PhaseCount, Swaps,
// InScope, Names, Includes, NewInstances, Blocks) within the stand-in's
// reach: the blocks and new instances of the children first, then the
// level's own; includes merged from the last child backwards; PhaseCount
// the largest phase of the level and its children.
bool extract_assignments_stand_in(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                                  const Term& phase_count, const Term& swaps, const Term& in_scope,
                                  const Term& names, const Term& includes, const Term& new_instances,
                                  const Term& blocks);

}  // namespace eng
