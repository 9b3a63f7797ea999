// Pieces of the level extraction: where new intermediates land in the
// model tree, the constants collected on the way, the action list of a
// block and the larger of two phase numbers.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// extract_action/2: the action list of a make block.  An unset target
// becomes none and an unset dependency list (the front of Deps-Tail, or the
// whole field) becomes []; this is how an instruction block is finished.
Term extract_action(const Term& block);

// biggest/3: the larger of two numbers (the first when they are equal).
// Empty when either is not a number.
std::optional<Term> biggest(const Term& a, const Term& b);

struct MergedInters {
    Term model;      // the tree with every intermediate in its level
    Term constants;  // [Units, Name, Dims, Value] for each constant, in order
};
// merge_inters/4: each intermediate goes into the innermost level that its
// context path names, with the path relative to that level; one whose path
// names no child stays where the search is, appended whole.  Empty when an
// entry is neither an internal intermediate with an inter/3 path nor a
// constant, or the tree is not a model/2 term.
std::optional<MergedInters> merge_inters(const Term& new_instances, const Term& model);

}  // namespace eng
