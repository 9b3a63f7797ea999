// Stand-in for the equation dialog's naming of index meanings, which the
// metadata table reads: a pure function of the dimension record.  The
// dialog's own version replaces it.
#pragma once

#include <optional>
#include <utility>

#include "terms/term.h"

namespace eng {

// index_names_and_sizes/3: for ind_spec(Caption, Number, IndexType, _),
// the name "Dimension Number of Caption (IndexType)" and the index type.
// Empty for another term or a Number that is no integer.
std::optional<std::pair<Term, Term>> index_names_and_sizes(const Term& ind_spec);

}  // namespace eng
