// Names for the indices of a submodel's loop and the condition instances
// that decide whether one of its instances exists.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// name_loop_vars/2: the indices of a fixed-membership loop become
// glob(fillK, _), glob(fillK+1, _) ..., K the number of outer indices, so
// that nested loops never share a name.  Fails when Indices is no list or
// holds anything but unset and glob/2 terms, or a name does not fit.
bool name_loop_vars(const Term& indices, const Term& outer_indices);

// cond_test_in/2: the target names of the condition instances among the
// child instances whose expression field is function, in order.
std::vector<Term> cond_test_in(const std::vector<Term>& child_instances);

}  // namespace eng
