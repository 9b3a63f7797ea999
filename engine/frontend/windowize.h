// The clean-up of paths that the front end is to work on and of the model
// text files the engine opens itself: characters that no file name may hold
// become blanks, and a path level of blanks only becomes "_".
#pragma once

#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// replace_bad_char/2: backslash, asterisk, question mark, double quote,
// less-than, greater-than, vertical bar and line feed give a blank (32);
// every other code gives itself.
int replace_bad_char(int code);

// The blank-level rule: every level after a slash that holds one or more
// blanks and nothing else becomes "_".  The level before the first slash and
// empty levels stay as they are.
std::string stuff_blank_levels_text(std::string_view text);
// stuff_blank_levels/2: the same, name-converted.
Term stuff_blank_levels(std::string_view text);

// windowize/2 on the text of a path: the cleaned text.
std::string windowize(std::string_view text);

// windowize/2 on a path's text (an atom, or a number as printed; see
// file_name_text): the cleaned text.  Command words and file names use this
// text, so that a name such as 007 or 1.50 keeps its exact characters.
std::string windowized_text(const Term& path);
// windowize/2: the cleaned text, name-converted.
Term windowize(const Term& path);

// The command word of a windowized path: one Tcl word whose value is the
// cleaned text (braced as it stands whenever it can be).
Term windowized_word(const Term& path);

}  // namespace eng
