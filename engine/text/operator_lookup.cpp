/*
 * Looks up an atom's prefix, infix and postfix entries and keeps them in a slot at its atom index.
 */
#include "text/operator_lookup.h"

#include <algorithm>

namespace eng::detail {

std::vector<OperatorSlot> operator_slots;
const OperatorTable* operator_table = nullptr;

const OperatorEntries& refill_operator_entries(Atom name) {
    operator_table = &operators();
    const uint32_t i = name.index();
    if (i >= operator_slots.size()) operator_slots.resize(std::max<std::size_t>(i + 1, operator_slots.size() * 2));
    OperatorSlot& slot = operator_slots[i];
    slot.entries = {operator_table->prefix(name), operator_table->infix(name), operator_table->postfix(name)};
    // One above the table version, so a slot filled here is never stamped 0.
    slot.stamp = operator_table->version() + 1;
    return slot.entries;
}

}  // namespace eng::detail
