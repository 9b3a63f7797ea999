// Messages and questions.  The engine holds no user-visible text: it names a
// message by its key and arguments, the front end shows the text and gives
// back the button pressed.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// query/5: sends Query {key args...} icon parent {} {buttons...} and gives
// the pressed button, name-converted.
Term query(const Term& message, std::string_view icon, std::string_view parent, const Term& buttons);
// query/5 with Answer given: true when the reply equals it.
bool query(const Term& message, std::string_view icon, std::string_view parent, const Term& buttons,
           const Term& answer);

// expand_message/2: the front end's catalogue text of a key.
std::string expand_message(const Term& key);

// expand_message/3: the key's text filled with args by the front end's
// format command, name-converted; empty when args is not a list.
std::optional<Term> expand_message(const Term& key, const Term& args);

// write_nice/2: chars(Codes), Codes the term's written text escaped by argify.
Term write_nice(const Term& t);

// announce/2: a plain information box titled "Debugging message".
void announce(const Term& format, const Term& args);

// make_button_strings/2: each button as its own braced word.
Term make_button_strings(const Term& buttons);

// gtrace/0: the warning cannot_trace.
bool gtrace();

}  // namespace eng
