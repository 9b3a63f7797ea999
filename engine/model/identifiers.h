// Node and arc identifiers.  A node identifier is an atom "node" followed by
// decimal digits, an arc identifier "arc" followed by digits; the number
// (read up to the first character that is not a digit) selects the record
// in the node and arc store, which has slots 0 to 65534 in each table.
#pragma once

#include <cstdint>
#include <optional>

#include "terms/atom.h"

namespace eng {

// Number of slots in each table; the value itself stands for "no slot".
inline constexpr uint32_t slot_count = 65535;
inline constexpr uint16_t no_slot = 65535;

// The slot a node identifier names; empty when the atom is no node
// identifier: another prefix, no digit after "node", or a number with no
// slot (65535 and above).
std::optional<uint16_t> node_number(Atom id);
// The same for arc identifiers ("arc" and digits).
std::optional<uint16_t> arc_number(Atom id);

}  // namespace eng
