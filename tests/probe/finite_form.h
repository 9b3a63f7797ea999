// Terms bound without an occurs check can be cyclic (the blocks of a
// dependency cycle are).  The probe writes bindings through finite_form so
// that such a term has a finite text.
#pragma once

#include "terms/term.h"

namespace eng::probe {

// t itself when it is not cyclic; otherwise a copy in which every subterm
// that recurs inside itself is the atom '<cycle>' where it recurs.
Term finite_form(const Term& t);

}  // namespace eng::probe
