// Node and arc identifiers.  A node identifier is an atom "node" followed by
// decimal digits, an arc identifier "arc" followed by digits; the number
// (read up to the first character that is not a digit) selects the record
// in the node and arc store, which has slots 0 to 65534 in each table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/atom.h"

namespace eng {

// Number of slots in each table; the value itself stands for "no slot".
inline constexpr uint32_t slot_count = 65535;
inline constexpr uint16_t no_slot = 65535;

namespace detail {
// What each atom names, worked out once per atom (atoms are interned for
// good): a node's number, arc_base plus an arc's number, or not_an_id.
inline constexpr int32_t not_known = -2, not_an_id = -1, arc_base = 1 << 16;
extern std::vector<int32_t> identifier_numbers;  // by atom index
int32_t learn_identifier(Atom id);
inline int32_t identifier_code(Atom id) {
    const uint32_t i = id.index();
    const int32_t code = i < identifier_numbers.size() ? identifier_numbers[i] : not_known;
    return code == not_known ? learn_identifier(id) : code;
}
}  // namespace detail

// The slot a node identifier names; empty when the atom is no node
// identifier: another prefix, no digit after "node", or a number with no
// slot (65535 and above).
inline std::optional<uint16_t> node_number(Atom id) {
    const int32_t code = detail::identifier_code(id);
    if (code < 0 || code >= detail::arc_base) return std::nullopt;
    return static_cast<uint16_t>(code);
}

// The same for arc identifiers ("arc" and digits).
inline std::optional<uint16_t> arc_number(Atom id) {
    const int32_t code = detail::identifier_code(id);
    if (code < detail::arc_base) return std::nullopt;
    return static_cast<uint16_t>(code - detail::arc_base);
}

}  // namespace eng
