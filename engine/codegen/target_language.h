// The two languages a simulation program is written in, and the two written
// forms of terms that program text is made from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

enum class Language { c, tcl };

// The language an atom names: c (C++ source) or tcl (a Tcl script).  Empty
// for anything else; the program writer has no rules for another language.
std::optional<Language> language_named(const Term& t);

// Plain term output, the ~w directive: unquoted, operators in operator
// notation, floats to 17 significant digits (0.1 gives 0.10000000000000001).
std::string plain_text(const Term& t);

// The print form: plain term output except that every float, at any depth,
// is a blank and its ~14g text with ".0" put in (2.5 gives " 2.5").
std::string print_form(const Term& t);

// The atom of a made text; a text that reads as a number gives that number.
Term text_term(std::string_view text);

}  // namespace eng
