// The unit algebra: units reduced to base units and a numeric factor.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// get_conversion/4: Value expressed in the unit From, converted into the
// unit To: Value itself, or Value times the ratio of the two units' factors.
// Empty when the units do not agree or one of them cannot be reduced.
std::optional<Term> get_conversion(const Term& value, const Term& from, const Term& to);

}  // namespace eng
