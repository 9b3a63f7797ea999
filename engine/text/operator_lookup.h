// The operator entries of an atom, for the reader and the writers, which ask
// for every name they meet: a direct look into the run-time table, which
// costs nothing more for the many names that are no operator.
#pragma once

#include "terms/atom.h"
#include "text/operators.h"

namespace eng {

// The reference holds until the next declaration.
inline const OperatorEntries& operator_entries(Atom name) { return operators().entries(name); }

}  // namespace eng
