// Translations of the statement generator for the members of a
// population: the initial members of its creation channels, the new
// members of its immigration and reproduction channels, and the walk that
// removes the members a loss channel marks.  The population N is held in
// the instance Parent: the list head N, the count Ncount and the insertion
// point Nmeta, the address of the link the next new member goes into.
// Each translation is given one instruction and the instructions after it,
// writes its statements and gives the instructions to go on with, or is
// empty when the instruction is not its own or a channel cannot be
// written.
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// init_mems(Parent, N, create(Channels)): the count set to 0, the members
// of each creation channel made from the list head on, and what followed
// them released.
std::optional<Term> translate_init_mems(const WalkContext& context, const Term& instruction, const Term& after);

// new_member(Parent, N, Channels): a loop per immigration channel.
std::optional<Term> translate_new_member(const WalkContext& context, const Term& instruction, const Term& after);

// reproduce(Parent, M, N, Channels): a loop per reproduction channel of
// the member M, one indent deeper; each offspring keeps M.
std::optional<Term> translate_reproduce(const WalkContext& context, const Term& instruction, const Term& after);

// lose(Parent, N, Channels): the walk over the members: each is marked not
// new, and unlinked and released when one of its loss channels is set;
// the insertion point ends at the end of the list.
std::optional<Term> translate_lose(const WalkContext& context, const Term& instruction, const Term& after);

}  // namespace eng
