// Translations of the statement generator for the storage of submodel
// instances (emptying an instance list, making and freeing an array of
// instances) and for text written as it stands.  Each is given one
// instruction and the instructions after it, writes its statements and
// gives the instructions to go on with, or is empty when the instruction
// is not its own.
#pragma once

#include <optional>

#include "codegen/instruction_walk.h"
#include "terms/term.h"

namespace eng {

// reset_list(P, F): the list held in P's member F emptied: its instances
// released (C++; Tcl leaves that to the namespaces) and the head set to 0.
std::optional<Term> translate_reset_list(const WalkContext& context, const Term& instruction, const Term& after);

// assign_array(P, F, SizeField, Flag): P's member F made an array of
// P's SizeField instances of F's class, or released for Flag -1.
std::optional<Term> translate_assign_array(const WalkContext& context, const Term& instruction, const Term& after);

// verbatim(Lines): each text on a line of its own, without indent.
std::optional<Term> translate_verbatim(const WalkContext& context, const Term& instruction, const Term& after);

}  // namespace eng
