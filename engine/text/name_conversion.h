// The standard name conversion: a text becomes a number when the whole text
// reads as one, otherwise the atom of that text (the empty text gives the
// empty atom).
#pragma once

#include <string_view>

#include "terms/term.h"

namespace eng {

Term name_to_term(std::string_view text);

}  // namespace eng
