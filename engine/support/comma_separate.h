// Comma-separated text of a list, as the program writer joins sizes.  A
// stand-in until the program writer brings its own.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// comma_separate/2: the written text of each element of a non-empty proper
// list, joined by single commas without blanks ([3, var] gives 3,var).
// Empty for the empty list and for anything that is not a proper list.
std::optional<std::string> comma_separate(const Term& list);

}  // namespace eng
