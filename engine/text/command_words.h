// Command words: how a command term becomes the text of a front-end
// command, and the float rule that every float written with the portray
// hook on follows.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// decode_command/2: the command text of a command term, by the word forms
//   chars(Codes)   the codes as they stand
//   format(F, A)   the formatter's text of F with A (a non-list A is one argument)
//   br(X) sqb(X) dq(X)   X's text in {}, [] or double quotes
//   []             the empty text
//   [X | Rest]     X's text, then a blank and Rest's text unless Rest is []
//   a float        the float rule (a blank, then the float's text)
//   write(T), an atom or a number   written plainly, hook on, '$VAR' as names
//   writeq(T)      written quoted, hook on
//   anything else  the empty text (an unbound variable included)
// Raises only what the formatter or a writer raises.
void decode_command(std::string& out, const Term& command);
std::string decode_command(const Term& command);

// trim_float/2: a blank and the text of C's %.14g, with ".0" put before the
// exponent letter or appended when the text has no decimal point.  Empty
// for anything but a float, and for infinite and not-a-number values (C
// writes those as inf and nan, which the rule must not dress as numbers).
std::optional<std::string> trim_float(const Term& value);

// rt_portray/1, the engine's portray hook: writes the float rule's text of a
// float that trim_float accepts and succeeds; fails for any other term.
bool rt_portray(const Term& t, std::string& out);
// portray/1: the name under which the writers know the hook.
bool portray(const Term& t, std::string& out);

}  // namespace eng
