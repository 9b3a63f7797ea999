// String constants of the simulation program, and the rows of its metadata
// table, which open with one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// escape_string_breaks/2: one character as it stands inside a C++ string
// literal.  A line feed is \n followed by a backslash and a line feed (the
// literal goes on in the next source line), " is \", \ is \\, a carriage
// return \r, every other control code below 32 except tab a three-digit
// octal escape; every other character is itself.
std::string escape_string_breaks(unsigned char code);

// make_constant_string/3: a string constant holding exactly the text of an
// atom or number.  C++: a double-quoted literal, each character by
// escape_string_breaks.  Tcl: one word (argify: {} for the empty text,
// backslashes before the characters Tcl would read).  Always an atom, also
// when the text reads as a number (007 stays 007).  Empty for any other
// value.
std::optional<Term> make_constant_string(Language language, const Term& value);

// build_constant/3: one metadata row (a list of exactly 14 fields) as a
// braced list, its first field, the host's node identifier, as a string
// constant: {"node00012", REAL, ...} in C++, {node00012 REAL ...} in Tcl.
// Empty for a row of another form.
std::optional<std::string> build_constant(Language language, const Term& row);

// The relation the metadata rows are recorded in, node_data(Row), in the
// order of the instances.
void record_node_data(const Term& row);

// make_constant_list/2: every recorded metadata row taken out of the fact
// store, first recorded first, as the atom of its build_constant text.
// Empty when a row is not 14 fields; the rows taken out before it, and that
// row, stay out.
std::optional<std::vector<Term>> make_constant_list(Language language);

}  // namespace eng
