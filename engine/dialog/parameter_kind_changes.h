// Applying the parameter kind chosen in the equation dialog: which node
// holds the equation afterwards, the component's implicit function node
// kept, made or deleted as the kind's row (model/parameter_kinds.h) asks,
// and the kind recorded as that node's param_type.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// update_parameterhood/3 (Holder, Kind, NewHolder).  Holder is the host
// or its implicit function node.  With Kind in force already, or a host of
// kind -1 (no sort can_be_input, or a ghost), NewHolder is Holder and
// nothing changes.  Otherwise, by the row of Kind: a function node that is
// needed holds the equation; one that is not needed is deleted and the
// host holds it; a missing one that is needed is made and holds it; else
// Holder.  NewHolder then gets the row's param_type ('' removes it).  One
// edit.  Empty, changing nothing, when the current kind cannot be read,
// when Kind has no row, and when a function node is needed but none can be
// made (a drawing style other than sd).
std::optional<Term> update_parameterhood(const Term& holder, const Term& kind);

}  // namespace eng
