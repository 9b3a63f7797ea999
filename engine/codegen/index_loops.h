// Translations of the statement generator for counted loops over indices
// and for the regeneration of a conditional submodel's instance list.
// Each is given one instruction and the instructions after it; it writes
// its statements and gives the instructions to go on with, or is empty
// when the instruction is not its own or cannot be written.
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// open_index(glob(Name, Indices), Bound): declares the counter (from
// "loop" when Name is unbound), then for ( Name = 1; Bound >= Name; ++Name )
// around the level, one indent deeper.  Bound pra_bound(P, S) counts to
// P's member S followed by "made".  The names the level takes are
// forgotten after it; the counter's declaration stays.
std::optional<Term> translate_open_index(const WalkContext& context, const Term& instruction, const Term& after);

// bound_gen_loop(Parent, S, Interpretation, Size): the level, at the same
// indent, between the declarations of the list's insertion point Smeta
// (and, for a known Size, the int array Scond) and the release of the
// instances the level did not reach.  For rect_grid(W, H) or hex_grid(W, H)
// the level must open with the grid's two loops (bounds W and H) and have
// more after them: it gets the trail of the last H + 2 instances, trailPt
// set first in each inner pass and the next trail element cleared last in
// each outer pass.  Nothing is forgotten after it.
std::optional<Term> translate_bound_gen_loop(const WalkContext& context, const Term& instruction,
                                             const Term& after);

}  // namespace eng
