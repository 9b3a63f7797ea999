// Translations of the statement generator for the instances of submodels:
// the walks over them (start_submodel/4) and the finding or making of one
// instance of a conditional submodel (generate/7).  Each is given one
// instruction and the instructions after it; it writes its statements and
// gives the instructions to go on with, or is empty when the instruction
// is not its own or cannot be written.
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// start_submodel(S, Parent, X, Kind): declares the instance pointer X
// (from S followed by "pointer", of type S followed by "type*"), then the
// level for the instances Kind selects:
//   fm_loop(Is, _, Action, _)  X aimed at element Is of Parent's array S;
//                              for al_action(F, Cond) whose field F the
//                              level assigns, the level repeats while Cond
//                              holds until X's F is set (a while loop with
//                              a break); otherwise the level as it stands
//   vm_loop(Mode, _, Bases, _) X from Parent's list head; start_only writes
//                              the level once; other modes walk the list,
//                              restoring the base pointers of the paths in
//                              Bases (pop: the progenitor Sprogen) in each
//                              member
//   nbrs                       each neighbour in Parent's neighbour list
//   progen                     the progenitor Sprogen, when there is one
//   vm_retrieve(M, Coll, Ks)   the instance located by its keys (M nbrs:
//                              among Parent's neighbours, by one key;
//                              otherwise locate(&X, Coll, Ks...), Coll
//                              the number of keys, from the head that a
//                              start-only entry left in X)
// The names the looping forms take are forgotten after them; the level
// written once keeps its names.  Empty for any other kind.
std::optional<Term> translate_start_submodel(const WalkContext& context, const Term& instruction,
                                             const Term& after);

// generate(S, Parent, X, Phase, NewContexts, Ids, Bases): X is the
// instance at the insertion point Smeta when it has these identifying
// values, or a new instance made with them that keeps the base pointers
// Bases; then the level.  With a phase number, the level runs, and a new
// instance is made, only while Phase is at least the section condition of
// NewContexts; a found instance the phase passes over is stepped over.
// Nothing is forgotten after it.
std::optional<Term> translate_generate(const WalkContext& context, const Term& instruction, const Term& after);

}  // namespace eng
