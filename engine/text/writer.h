// The term writer: standard term syntax under the run-time operator table,
// in the compact layout the engine's texts rely on: no blank after the
// comma between arguments or list elements, none around an infix operator
// of symbol characters, one on each side of an operator of letters, and a
// blank wherever two tokens would otherwise run together (a= -1).
#pragma once

#include <string>

#include "terms/term.h"

namespace eng {

// A per-subterm hook: offered every subterm before it is written; when it
// appends the subterm's text to `out` and returns true, the writer takes the
// subterm as written.
using PortrayHook = bool (*)(const Term& t, std::string& out);

// The text a writer is producing while it asks its portray hook, for hooks
// that write through sys_write_chars/1; null outside a hook call.
std::string* portray_output();

struct WriteOptions {
    bool quoted = false;      // quote atoms where the syntax needs it, so the text reads back
    bool numbervars = false;  // write '$VAR'(N) as the variable name A..Z, A1..
    PortrayHook portray = nullptr;
    // The text leaves the engine as UTF-8 (model text): inside quotes every
    // X that begins no escape kept through UTF-8, and every byte from 192
    // up, is escaped, so that the text converts whole and reads back as the
    // same atoms.
    bool leaves_as_utf8 = false;
};

// Appends the text of t to out.  Long lists and deep operator chains use no
// machine stack.
void write_term(std::string& out, const Term& t, const WriteOptions& options);
std::string term_text(const Term& t, const WriteOptions& options);

// Appends the full stop that ends a record (no line end): directly behind
// the text, or after a blank when the text ends in a symbol character and
// the two would read as one token.
void end_record(std::string& out);

// An atom as a quoted writer writes it, so that reading the text back gives
// the same atom: bare when the syntax allows (an X in a bare name must begin
// an escape of the letter X or of a code point from 192 up, the escapes
// that come back unchanged from UTF-8), else in single quotes with quote
// and backslash doubled, the control codes 7 to 13 and 127 as their named
// escapes and the other control codes in hexadecimal (\x1\).  For text that
// leaves as UTF-8, the bytes from 192 up are in hexadecimal too, and an X
// that begins no such escape is written \x58\ (the digits after it then
// stand as plain text).
void append_atom_text(std::string& out, Atom a, bool quoted, bool leaves_as_utf8 = false);
bool atom_needs_quotes(Atom a);

// The engine's own text of a float: the C conversion "%#.17g" with the
// trailing zeros of the fraction cut down to one digit (0.1 gives
// 0.10000000000000001, 100.0 gives 100.0); Inf, -Inf and NaN for the
// non-finite values.
void append_float_text(std::string& out, double value);

}  // namespace eng
