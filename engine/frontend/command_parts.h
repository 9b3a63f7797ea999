// What the command wrappers build their commands from: sending, braced
// words, boxes and points taken apart, and the words of values that may
// come from someone else's model file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// Sends a command and lets the reply go; true once the front end has
// answered (an error reply raises).
bool send_command(const Term& command);

// A braced word: the term's words inside { and } (a list as its words
// joined by blanks, [] as {}).
Term braced(const Term& t);

// The elements of a proper list of exactly n elements (a box has four, a
// point two); empty for anything else.
std::optional<std::vector<Term>> fixed_list(const Term& t, std::size_t n);

// True when t is a proper list (appended lists of words must be).
bool is_proper_list(const Term& t);

// The word of a value that a command carries as a plain word but that a
// model file supplies (a colour, a fill image, a class, a setting).  A
// number, the atom {} and an atom that stands as one bare Tcl word go as
// they are, so ordinary values give the same bytes as the plain form; any
// other atom (a blank, a bracket, a dollar, the empty atom) and any
// compound term go as one word of their text, and an unbound value or []
// as {}, so that no value can add, remove or substitute words of the
// command.
Term plain_value_word(const Term& value);

// The text of a caption: an atom's text or a number's digits (a float by
// the float rule, 0.1 as 0.1).  Raises the
// instantiation error for an unbound caption and a type error for a
// compound one.
std::string caption_text(const Term& caption);

// A caption as one Tcl word with exactly its text as value ({} when empty).
Term caption_word(const Term& caption);

}  // namespace eng
