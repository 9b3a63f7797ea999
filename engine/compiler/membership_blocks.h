// The make blocks that create, keep and enumerate the instances of one
// child submodel, by how its membership is given: a population with its
// channels, a conditional submodel with its existence test, or a fixed
// membership sized by records, by a derived count, watched by an alarm,
// laid out as a grid, or plain.  Their targets are the event tokens
// init_list/1, startable/1, culled/1, created/1, settled/1, bred/1,
// can_enter/1, existence_tested/1 and enumerate/1 of the submodel.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// The child as its parent level sees it.
struct MembershipLevel {
    Term node;            // the submodel's node
    Term name;            // its identifier in the program
    Term dims;            // its dimensions
    Term path;            // the parent level's context path
    Term section;         // the child's own section, a list, innermost first
    Term new_path;        // the section followed by the parent's path
    Term parent_pointer;  // the parent's instance pointer
    Term pointer;         // the child's instance pointer
    Term phase;           // the child's phase
    Term interpretation;  // its multiplication interpretation, or []
    std::vector<Term> parent_instances, child_instances;
    std::vector<Term> in_swaps;  // the child's own in-swaps, in order
    std::vector<Term> waits;     // the waits of its in- and out-swaps
};

struct MembershipBlocks {
    std::vector<Term> blocks;
    std::vector<Term> counts;  // count intermediates that live at the parent level
};

// The loop blocks of the first membership case that applies.  The child's
// section learns what the blocks decide: a population's enumeration phase,
// a conditional submodel's size or interpretation and base sides, the
// names of a fixed loop's indices and an alarm's action.  Empty (and
// nothing bound) when the section has an unexpected shape, an in-swap has
// no base side, a wait does not convert, or a loop index cannot be named.
std::optional<MembershipBlocks> membership_blocks(const MembershipLevel& level);

}  // namespace eng
