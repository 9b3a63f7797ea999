// The operator entries of an atom, for the reader and the writers, which ask
// for every name they meet: kept per atom, and looked up in the table again
// only after the table changed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/atom.h"
#include "text/operators.h"

namespace eng {

struct OperatorEntries {
    std::optional<OpDef> prefix, infix, postfix;
    bool any() const { return prefix || infix || postfix; }
};

namespace detail {
struct OperatorSlot {
    uint64_t stamp = 0;  // the table version it was filled at, plus one; 0 for never
    OperatorEntries entries;
};
extern std::vector<OperatorSlot> operator_slots;
extern const OperatorTable* operator_table;  // set by the first refill
const OperatorEntries& refill_operator_entries(Atom name);
}  // namespace detail

inline const OperatorEntries& operator_entries(Atom name) {
    const uint32_t i = name.index();
    if (detail::operator_table && i < detail::operator_slots.size()) {
        const detail::OperatorSlot& slot = detail::operator_slots[i];
        if (slot.stamp == detail::operator_table->version() + 1) return slot.entries;
    }
    return detail::refill_operator_entries(name);
}

}  // namespace eng
