// Before the blocks of a build are stepped and ordered, each converted block
// is classified as an update instruction (part of the state update that
// ends a time step) or an evaluation, and the limit checks are picked out.
// The step marking here gives the blocks that the phase sorting leaves
// without a step the step of the updates that need them.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// mark_update_insts/2: binds the block's kind.  A block is an update when its
// only action is assign(Lhs, Expr) and, tried in order, Expr unifies with
// Lhs (the value stays as it is; those bindings are kept), Expr is Lhs + a
// stage_incr term of any arity (an integration increment), Expr is
// choose(happens(_), _, _), or the block's target is tipped(_).  The answer
// is [Block] for an update, [] for an evaluation.  A block whose kind is
// already eval gives []; one already update (or anything else) that is no
// update instruction makes it fail.  A unification that would make the
// sides infinite (an index I against I-1) does not count and binds nothing.
std::optional<Term> mark_update_insts(const Term& block);

// mark_limit_checks/2: [Block] when the block's target is checked(_), else [].
Term mark_limit_checks(const Term& block);

// mark_unstepped/4 without its pass argument, which changes nothing: an entry
// that is a block, later(Block) or this_step(Block), whose block has no step
// yet, gives that block `step` and is answered with [Block]; any other entry
// (a token, earlier(_), a block with a step) gives [].  The step must be
// an integer.
Term mark_unstepped(const Term& entry, const Term& step);

// update_antes_to_step/2: a worklist from the blocks of `work`: the first
// block is taken off, each of its dependencies is marked with `step`, and
// the blocks newly marked go in front, in the order of its dependencies.
// Every block of `work` is walked; a block that already had a step is not.
void update_antes_to_step(const Term& work, const Term& step);

}  // namespace eng
