// The name of an array dimension as the equation dialog lists it, and as
// the program's metadata table names it: its number, its owner and what it
// means.
#pragma once

#include <optional>
#include <utility>

#include "terms/term.h"

namespace eng {

// index_names_and_sizes/3 (IndexMeaning, Name, Size): for an
// ind_spec(Owner, Number, Meaning, Role) record, Name is the atom
// "Dimension Number of Owner (Meaning)", Meaning written plainly, and Size
// is Meaning.  Empty for another term, a Number that is no integer and an
// Owner that is no atom.
std::optional<std::pair<Term, Term>> index_names_and_sizes(const Term& ind_spec);

// Start-up: the program writer names dimensions through its hook.
void provide_index_names();

}  // namespace eng
