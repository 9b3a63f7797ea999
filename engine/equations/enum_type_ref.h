// Reading an index type or dimension spec as seen from a node: its size,
// its value type and the code by which the generated program names it.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

struct IndexTypeReading {
    Term value;  // the size (or the name itself for a run-time size)
    Term type;   // const_int, int, n(T) ...
    Term code;   // FLAG, RECT_NBR, HEX_NBR, -10 - k, or the spec itself
};

// enum_type_ref/5: an integer is its own size and code (const_int); var,
// pop and records are themselves (int); boolean has 2 members (FLAG);
// rect_nbr has 8 (RECT_NBR) and hex_nbr 6 (HEX_NBR) while a submodel of
// the node's top-level model has the matching grid interpretation; a user
// enumeration named in the enum_types of the node or of a submodel around
// it, nearest first, has its member count, and the code -10 - k, k its
// place counting through those lists from the nearest outward.  Empty for
// any other name.
std::optional<IndexTypeReading> enum_type_ref(const Term& name, const Term& node);

}  // namespace eng
