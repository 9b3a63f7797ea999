// The statement generator: the body of one evaluation procedure written
// from its instruction list, one statement after another through the
// statement writer, never taken back.
//
// The list is flat: a level opener is followed by the instructions of its
// level and the atom finish_level.  Each instruction is offered to the
// translations in a fixed order; the first that takes it writes it (a level
// opener with its level) and is final.  An instruction that none takes
// raises cannot_convert_to_code(Instruction), naming the innermost
// instruction that could not be written; what was written before stays.
//
// Names: the used-names list holds every identifier of the program and a
// decl(Name) entry for each variable declared in the current scope.  A
// variable field of an instruction that has no identifier yet gets one at
// its first declaration, for all its occurrences.  The blocks of loops and
// conditional sections are scopes: after the block the list is as it was
// before it, and a variable first named inside is unnamed again, so that
// the instructions after it declare what they need anew.  A translation
// keeps that rule by undoing the trail to a mark taken before its block
// (TrailScope) once the block is written.
#pragma once

#include <cstdint>
#include <optional>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// What every translation is given besides its instruction.
struct WalkContext {
    Language language;
    int64_t indent;
    const Term& used;
    OutputStream& stream;

    WalkContext deeper() const { return {language, indent + 4, used, stream}; }
};

// do_assign_list/5: writes every instruction of the list in order at
// Indent; nothing for [].  Raises cannot_convert_to_code(Instruction) for
// the first instruction that no translation takes, and a type error for a
// list that is no proper list.  Errors of the builders and of the
// statement writer pass through.
void do_assign_list(Language language, const Term& instructions, int64_t indent, const Term& used,
                    OutputStream& stream);

// do_assignment/5: translates the first instruction of the list (with its
// level, for an opener), then writes the rest as do_assign_list does.
// False, with nothing of that instruction bound, when no translation takes
// it.
bool do_assignment(Language language, const Term& instructions, int64_t indent, const Term& used,
                   OutputStream& stream);

// The one instruction at the head of the list, by the first translation
// that takes it: the instructions to go on with, at the same indent.
// Empty when none takes it.
std::optional<Term> translate_first(const WalkContext& context, const Term& instructions);

// fill_instance_ids/6: stores the identifying values Ids in the member
// instanceid of the instance at Pointer: in C++ one assignment per value
// to the elements First, First + 1, ...; in Tcl one assignment of the list
// [concat Id ...].  False, writing nothing, when Ids is no proper list.
bool fill_instance_ids(Language language, int64_t first, const Term& pointer, const Term& ids, int64_t indent,
                       OutputStream& stream);

}  // namespace eng
