// The position of a storage name among the names in use at a level: an
// open list that every equation of the level shares and that grows at its
// end.  A build asks for the position of each equation's name once per
// call in the equation, so the list would be walked again and again; the
// positions already seen are remembered for the one list asked about last.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// The position, counting from 1, of the first element of Names identical
// to Name; when the list ends in an unbound tail first, Name is added
// there (on the trail) and its new position given.  Empty for a closed
// list without Name.
std::optional<int64_t> name_position(const Term& names, const Term& name);

}  // namespace eng
