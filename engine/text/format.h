// Formatted output.  Directives, each "~", an optional numeric argument N
// (digits, or "*" to take it from the arguments) and a letter:
//   ~w  a term written plainly (unquoted, '$VAR'(N) as a variable name)
//   ~q  a term written quoted, so that it reads back
//   ~a  an atom's text (numbers as they are written)
//   ~s  a list of codes; ~Ns exactly N codes, cut short or filled with blanks
//   ~d  an integer; ~Nd with a decimal point N digits from the right
//   ~f ~e ~g  a number as C's %.Nf, %.Ne, %.Ng (N defaults to 6)
//   ~c  a code, N times        ~n  N line feeds        ~i  skips an argument
//   ~~  a tilde
// Too few arguments raise error(format('not enough arguments'), _); an
// unknown directive or an argument of the wrong kind raises an error too.
// Arguments left over are not used.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

void format_to(std::string& out, std::string_view format, std::span<const Term> args);
std::string format_to_chars(std::string_view format, std::span<const Term> args);

// The text of C's printf conversion %.<precision><conversion> (conversion
// 'f', 'e' or 'g') in the C locale.
void append_c_float(std::string& out, double value, char conversion, int precision);

}  // namespace eng
