// Ordering a list of converted blocks into one instruction list: the blocks
// hung on the tree of loop levels, then ordered phase by phase from -2 up
// to the free phase, in passes until a pass places nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/phase_order.h"

namespace eng {

// order_submodel_assignments/6: the level ordered for each phase from -2
// to `phase`, one instruction list per phase.  When the level context
// begins with the variable-membership loop of S, the phases stop after the
// one that placed existence_tested(S), which is the stop phase.  Empty (and
// nothing bound) when one phase cannot be ordered.
struct SubmodelOrder {
    PhaseLists lists;
    std::optional<int64_t> stop;
};
std::optional<SubmodelOrder> order_submodel_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                        const std::vector<Term>& tests);

// order_all/4: passes over the tree, each the root ordered up to the free
// phase with every phase but the free one in its phase section, until a
// pass is empty; the passes joined.
std::optional<std::vector<Term>> order_all(int64_t free_phase, const Level& root, const std::vector<Term>& tests);

// order_all_assignments/3: the existence tests collected, every block hung
// on a new tree in list order (the root's key top), and the tree ordered.
// Empty, with nothing left bound, when the root cannot be ordered.
std::optional<std::vector<Term>> order_all_assignments(int64_t free_phase, const Term& blocks);

// The tree of a block list, as order_all_assignments builds it.
Level level_tree(const Term& blocks);

}  // namespace eng
