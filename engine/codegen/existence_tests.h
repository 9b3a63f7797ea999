// The existence test of a candidate instance of a conditional submodel, in
// the level that finds or makes it (generate/7 inside bound_gen_loop/4).
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// test(S, X, Condition, Interpretation): when X exists, a new X is linked
// in at the insertion point Smeta, a grid instance gets its neighbours from
// the trail (a found one after its old neighbour list is released), Smeta
// moves behind X, and the rest of the list follows.  Condition 1: every
// candidate exists; the rest follows at the same indent and its names
// stay.  Otherwise Condition names X's condition members, joined by &&
// (0 for none): the rest stands inside if (Cond) { ... }, and the else
// branch unlinks a found X, releases it and clears its trail element; the
// names taken inside are forgotten.  Its rest is written: it gives [].
std::optional<Term> translate_test(const WalkContext& context, const Term& instruction, const Term& after);

}  // namespace eng
