// Comma-separated text of a list: the keys of Tcl array elements in the
// simulation program, and the sizes the front-end link joins.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// comma_separate/2: the print form of each element of a non-empty proper
// list (a float as a blank and its ~14g text), joined by single commas
// without blanks ([3, var] gives 3,var).
// Empty for the empty list and for anything that is not a proper list.
std::optional<std::string> comma_separate(const Term& list);

}  // namespace eng
