// The thin text relations the whole engine reads and writes terms through:
// each fixes a choice of reader or writer options.  Texts are internal text
// held as bytes; code lists as terms convert with code_list/code_list_text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/code_lists.h"
#include "text/code_stream.h"
#include "terms/function_ref.h"
#include "text/reader.h"
#include "terms/term.h"

namespace eng {

// sys_read_from_chars/2: the first term of the text, which must be followed
// by a full stop; variables become fresh ones (ReadTerm names them).  Only
// layout gives end_of_file.  Anything else raises the reader's syntax error.
ReadTerm sys_read_from_chars(std::string_view codes);

// sys_write_to_chars/2: unquoted, '$VAR'(N) as a variable name, hook on.
std::string sys_write_to_chars(const Term& t);
// sys_writeq_to_chars/2: quoted, '$VAR' terms as they are, hook on.
std::string sys_writeq_to_chars(const Term& t);

// sys_format_to_chars/3: Format is an atom or a code list; a non-empty list
// Args gives the arguments, any other Args (the empty list too) is the one
// argument.
std::string sys_format_to_chars(const Term& format, const Term& args);

// term_to_atom/2: with Atom unbound, Atom becomes Term written unquoted
// (numbervars on, no hook); otherwise Atom's text is read as a term (a full
// stop behind it may be left out) and unified with Term.
bool term_to_atom(const Term& term, const Term& atom);

// sys_atom_chars/2: Atom's codes, or the atom of Codes (always an atom,
// also when the text reads as a number).
bool sys_atom_chars(const Term& atom, const Term& codes);

// atom_number/2: Atom's text read as a number (raising the syntax error
// when it is none), or, with Atom unbound, the atom of Number's text.
bool atom_number(const Term& atom, const Term& number);

// open_chars_stream/2: an input stream that reads the codes, then meets
// the end of file.
CodeStream open_chars_stream(std::string codes);

// chars_from_stream/3: runs goal with an output stream that collects text
// in memory; the text it wrote, or empty when the goal failed.  The goal's
// exceptions pass on.
std::optional<std::string> chars_from_stream(FunctionRef<bool(std::string& stream)> goal);

// sys_write_chars/2: appends the codes of a code list to stream; a list
// that ends in an unbound tail is written up to there and the tail bound to
// the empty list.
void sys_write_chars(std::string& stream, const Term& codes);
// sys_write_chars/1: the same, into the text the writer is producing while
// it asks its portray hook.
void sys_write_chars(const Term& codes);

}  // namespace eng
