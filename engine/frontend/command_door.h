// The one door through which every front-end command goes, and the words
// commands are built from.
#pragma once

#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// safe_tcl_eval/2: sends a command term (mode 1) and gives the front end's
// reply text; an "error:" reply raises its value, a "slipup:" reply
// slipup(Value).
std::string safe_tcl_eval(const Term& command);

// safe_tcl_eval/2 with the reply bound: true only when the reply is exactly
// `expected` (the reply is used up either way).
bool safe_tcl_eval(const Term& command, std::string_view expected);

// chars(Codes): a command word with exactly the given text.
Term chars_word(std::string_view text);

// escape_nasties/2: line feed, carriage return and tab as \n \r \t; a
// backslash before each of " { } [ ] blank \ ; $.  Nothing else changes.
std::string escape_nasties(std::string_view text);

// argify/2: escape_nasties, except that the empty text gives {}.
std::string argify(std::string_view text);

// The word of a free text (caption, title, file name, message argument,
// comment): one Tcl word whose value is exactly `text`, whatever it holds.
// Text with balanced braces, no backslash and no line feed goes in braces as
// it stands; any other text is escaped by argify.
Term text_word(std::string_view text);
std::string text_word_text(std::string_view text);

// The word of a term's printed text (written unquoted), as text_word.
Term printed_word(const Term& t);

}  // namespace eng
