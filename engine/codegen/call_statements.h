// Translations of the statement generator for plain assignments, calls of
// the support routines and external procedures, and the conditional
// sections of phases and conditions.  Each is given one instruction and
// the instructions after it; it writes its statements and gives the
// instructions to go on with, or is empty when the instruction is not its
// own (or cannot be written), having written nothing of its own.
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// assign(Target, Expression): Target's scalar = the expression's value.
std::optional<Term> translate_assign(const WalkContext& context, const Term& instruction, const Term& after);

// One procedure_call statement, the first form that matches:
//   collect(T, Item, A ...)     collect(&T, Item's name number, A ...)
//   call_ext_code(P, S, Fs)     P(S->F ...), &(S->F) for ptr(F)
//   cond_assign(T, A, B, Op, U) assign_if_Op(A, B, &U, &T)
//   insert_to_pipe(A ...)       insert_to_pipe(A ...), any number of them
//   list_fixed_nbrs(P, K, W, H, [I, J])
//                               make_fixed_nbr_list(P, K, W, H, I, J)
// Values are the arguments' values made single expressions.
std::optional<Term> translate_procedure_call(const WalkContext& context, const Term& instruction,
                                             const Term& after);

// check_phase(Phase, NewContexts): opens a level that runs when Phase is at
// least the section condition of NewContexts (make_section_cond).
// check_cond(Condition): a level that runs when the condition holds.  Both
// write if (Condition) { level } and forget the names taken inside; both
// fail when their condition cannot be formed or their finish_level is
// missing.
std::optional<Term> translate_check_phase(const WalkContext& context, const Term& instruction, const Term& after);
std::optional<Term> translate_check_cond(const WalkContext& context, const Term& instruction, const Term& after);

}  // namespace eng
