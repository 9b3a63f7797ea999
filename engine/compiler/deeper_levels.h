// Ordering the levels inside a level for one phase: each sublevel's blocks
// inside the instructions that open and close its loop (or, for the first
// ordering of a conditional submodel's members, inside their generation),
// then the enclosing level again for what became ready.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/level_tree.h"

namespace eng {

// order_deeper_assignments/5: the first sublevel, in order, that orders to
// at least one block and whose ends can be made; its openings, wrapped
// phase lists and closings, then the level ordered again for the phase.
// Empty when no sublevel qualifies.  A sublevel tried and given up leaves
// nothing bound; once its ends are committed to, a failure after that
// (ends that cannot be made, the level that cannot be ordered again) fails
// the whole.
std::optional<std::vector<Term>> order_deeper_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                          const std::vector<Term>& tests);

// Steps 1 to 7 of order_deeper_assignments without the level ordered
// again: the first sublevel that qualifies, ordered inside its ends.
// `failed` once a sublevel was taken and its ends could not be made.
struct SublevelPart {
    enum Outcome { none, taken, failed } outcome;
    std::vector<Term> instructions;
};
SublevelPart order_next_sublevel(int64_t phase, const Term& level_context, const Level& level,
                                 const std::vector<Term>& tests);

// ptr_to_last_vm/3 (ContextPath, Limit, NewContexts): from the innermost
// entry outward, new_context(P, Q) for each vm_loop(_, _, _, Q) entry with
// pointer P and new_context(all, Q) for each fm_loop(_, _, _, Q) entry,
// where Q is an integer above the limit; each one found raises the limit
// to its Q.  An unset step is above no limit.
Term ptr_to_last_vm(const Term& path, int64_t limit);

// decode_loop/3 (Spec, Kind, Args): a list gives simple and the list; a
// compound term its name and arguments; any other atomic term itself and
// [].  Fails for an unset spec.
bool decode_loop(const Term& spec, const Term& kind, const Term& args);

}  // namespace eng
