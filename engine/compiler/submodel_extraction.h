// The extraction of one child submodel of a level: its context path,
// phase, swaps and intermediates in scope, the blocks that keep its
// instances, its own level extracted below it, and the call of an external
// procedure it stands for.
#pragma once

#include <optional>
#include <vector>

#include "compiler/level_extraction.h"

namespace eng {

// extract_submodel_assignment/12 (Child, Instances, NewPerInstance, Path,
// Enclosing, Swaps, Phase, PhaseCount, Names, Includes, NewInstances,
// Blocks).  Child is instance(submodel, Node, xrefs(model(ChildInstances,
// _), InRefs, OutRefs), Name, _-Dims); Instances, NewPerInstance, Path,
// Enclosing, Swaps and Phase are the parent level's (NewPerInstance one
// list of new instances per parent instance).  The child's phase is its
// step setting, else Phase; its swaps in force are Swaps, then its
// in-swaps, then its out-swaps; a child captioned after a parent
// component's caption and ".frag" has that component's new instances in
// scope.  NewInstances are the child level's, then the count intermediate
// made here; Blocks the loop blocks, the external procedure's call and the
// child level's blocks.  Empty (nothing bound) when a step fails;
// bad_role/1 and the errors of the child's own extraction pass.
std::optional<LevelExtraction> extract_submodel_assignment(const Term& child, const std::vector<Term>& instances,
                                                           const std::vector<Term>& new_per_instance,
                                                           const Term& path, const Term& enclosing,
                                                           const Term& swaps, const Term& phase, const Term& names);

// The intermediates in scope for a child captioned ChildCaption: the new
// instances of the first parent instance of kind function, magnitude or
// init_function whose caption, followed by ".frag", begins ChildCaption
// (a fragment submodel sees the intermediates of the equation it was made
// from); [] when there is none.  NewPerInstance holds one list per parent
// instance.
Term fragment_scope(const Term& child_caption, const std::vector<Term>& instances,
                    const std::vector<Term>& new_per_instance);

}  // namespace eng
