// The three record formats of the engine's files.  A record is one term in
// standard syntax, quoted where needed, under the operator table in force,
// floats by the float rule, then a full stop and a line feed; the term
// reader reads it back as the same term (floats to 14 significant digits).
#pragma once

#include <span>
#include <string>

#include "text/file_streams.h"
#include "terms/term.h"

namespace eng {

// One record's text in the internal encoding: the term written quoted with
// the portray hook, the full stop (after a blank when the term's text ends
// in a symbol character, which would otherwise run into it), a line feed.
std::string record_text(const Term& t);

// write_with_breaks/2: one record in the internal encoding, for the files
// only the engine reads back (autosave log, session and interface files).
void write_with_breaks(OutputStream& stream, const Term& t);

// export_with_breaks/2: one record converted to UTF-8, for model text.  Its
// atoms are written to come back unchanged through UTF-8 (leaves_as_utf8),
// so every record converts; a text that still had no UTF-8 form would
// raise (see all_ttfn_to_utf8_or_raise) before any of the record is
// written.
void export_with_breaks(OutputStream& stream, const Term& t);

// do_writing/2: each term as a plain line: unquoted, operators applied,
// '$VAR'(N) as a variable name, no portray hook, then a line feed; no full
// stop.  The list form walks Terms as a list: an unbound tail ends it as
// [] would (and is bound to []); any other tail that is not a list makes it
// fail after the lines before it.
bool do_writing(const Term& terms, OutputStream& stream);
void do_writing(std::span<const Term> terms, OutputStream& stream);

}  // namespace eng
