// What the program writer asks of the equation dialog, a later folder: the
// name and size of an array dimension, as the dialog shows them.  The
// dialog fills the hook at start-up.
#pragma once

#include <optional>
#include <utility>

#include "terms/hooks.h"

namespace eng::hooks {

// index_names_and_sizes/3 (IndexMeaning, Name, Size): for an
// ind_spec(Owner, Number, Meaning, Role) record, the dimension's name and
// its meaning; empty for any other term.
extern Hook<std::optional<std::pair<Term, Term>>(const Term& ind_spec)> index_names_and_sizes;

}  // namespace eng::hooks
