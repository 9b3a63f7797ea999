// Texts as lists of codes, the form in which relations pass text as terms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// The list of the text's codes (bytes of internal text).
Term code_list(std::string_view text);

// The text of a proper list of codes from 1 to 255; empty for anything else.
std::optional<std::string> code_list_text(const Term& codes);

}  // namespace eng
