// The level extraction: the instance tree of a build turned into one flat
// list of make blocks, with the new intermediates and constants, the
// number of phases and the include files of external procedures; where
// new intermediates land in the model tree, the constants collected on the
// way, the action list of a block and the larger of two phase numbers.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// What the extraction of one level and everything below it gives.
struct LevelExtraction {
    Term phase_count;                // the largest phase used at or below the level
    std::vector<Term> includes;      // include files of external procedures, each once
    std::vector<Term> new_instances; // intermediates and constants, the children's first
    std::vector<Term> blocks;        // unconverted make blocks, the children's first
};

// extract_assignments/11 (Level, Path, Enclosing, Phase, PhaseCount, Swaps,
// InScope, Names, Includes, NewInstances, Blocks).  Level is the level's
// submodel instance instance(submodel, Node, xrefs(model(Instances,
// Children), _, _), _, _) (Node root for the pseudo-level above the
// top-level model); Path its context path, Enclosing the submodel
// instances from it outward ([] at the pseudo-level), Phase its phase,
// Swaps the path substitutions in force, InScope the intermediates in
// scope and Names the writer's open list of used names.  The level's
// function definitions are macros of category in(Path) while it and the
// levels below it are extracted, and are removed however the extraction
// ends.  Empty (and nothing bound) when an instance or a child cannot be
// extracted; the errors of the expression compiler and bad_role/1 pass.
std::optional<LevelExtraction> extract_assignments(const Term& level, const Term& path, const Term& enclosing,
                                                   const Term& phase, const Term& swaps, const Term& in_scope,
                                                   const Term& names);
// The same with the outputs unified with PhaseCount, Includes,
// NewInstances and Blocks.
bool extract_assignments(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                         const Term& phase_count, const Term& swaps, const Term& in_scope, const Term& names,
                         const Term& includes, const Term& new_instances, const Term& blocks);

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
