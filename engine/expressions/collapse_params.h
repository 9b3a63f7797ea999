// Parameter references written back as the names the user gave them.  The
// build error report shows an error's details with it, and the equation
// dialog's trial compilation reports its compile errors through it.
#pragma once

#include "terms/term.h"

namespace eng {

// collapse_params/4 (Datum, Sub, New, Again), a rule of the top-down
// rewriter: a reference param(arr(_, Name, _), _, _, _, _) becomes Name
// (brackets and all), Again 0; every other term is rejected.  Datum is not
// used.
bool collapse_params(const Term& datum, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
