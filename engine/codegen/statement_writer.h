// The statement writer: every statement of a simulation program, a kind
// and its data, is written here in C++ or Tcl.  Direct rules write most
// kinds; the line renderer takes the rest.  A statement is written whole or
// not at all: its text is made first and goes to the stream only when its
// rule succeeds.
#pragma once

#include <cstdint>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// excrete/5: writes the statement: a direct rule when one takes it (its
// bindings stand: an unbound dimension list becomes [], a used-names list
// grows by a declared counter), else the renderer's lines, each followed by
// a line end (its bindings are undone).  When neither takes it, raises
// failed_to_do_obsolete_thing(Kind, Data) and writes nothing.  Errors of
// the pieces a rule calls pass through, and nothing of that statement is
// written.
void excrete(Language language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream);

// excrete/5 for a language given as a term: c or tcl; any other language
// has no rules at all.
void excrete(const Term& language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream);

// strings_direct/5: the direct rules.  Writes the statement and succeeds,
// or fails having written nothing and bound nothing.
bool strings_direct(Language language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream);

// do_obsolete_thing/5: the renderer's lines written one per line; raises
// failed_to_do_obsolete_thing(Kind, Data) when the renderer has no rule.
// The renderer's bindings stand.
void do_obsolete_thing(Language language, const Term& kind, const Term& data, int64_t indent,
                       OutputStream& stream);

// The error raised for a statement no rule takes.
[[noreturn]] void raise_failed_to_do(const Term& kind, const Term& data);

}  // namespace eng
