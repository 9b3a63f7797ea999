// Stand-in for the equation dialog's rule that tidies compiled terms for
// reading: every parameter reference shown by its storage name.  The dialog
// comes after this folder in the layering and will use the rule from here
// (the build error report needs it first).
#pragma once

#include "terms/term.h"

namespace eng {

// collapse_params/4 (Datum, Sub, New, Again), a rule of the top-down
// rewriter: a reference param(arr(_, Name, _), _, _, _, _) becomes Name,
// Again 0; every other term is rejected.  Datum is not used.
bool collapse_params(const Term& datum, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
