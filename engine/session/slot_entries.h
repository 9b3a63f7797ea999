// The entries of one undo-ring slot, in the order they were stored, with
// an index that finds a given entry without walking the slot.  A replayed
// record stores its entries one by one and takes out the opposite entry
// where the slot holds one, so a slot that gathers thousands of entries
// must answer "is this entry here" at once.  The index is made the first
// time it is needed and kept from then on.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// A hash of a term that agrees with identical/2 on ground terms: terms
// that are identical hash alike.  Walks the term with its own stack, so
// deep terms cost no machine stack.
uint64_t term_hash(const Term& t);

class SlotEntries {
public:
    // Replaces every entry.
    void assign(std::vector<Term> entries);
    void clear() { assign({}); }
    // Adds an entry after every other.
    void add(const Term& entry);
    // Takes out the oldest entry identical to `entry`; false when none is.
    bool take(const Term& entry);
    // Whether an entry identical to `entry` is here.
    bool holds(const Term& entry);
    // The entries, oldest first.
    std::vector<Term> entries() const;
    // Calls `visit` with each entry, oldest first, copying none.
    void each(FunctionRef<void(const Term&)> visit) const;
    bool empty() const { return live_ == 0; }

private:
    void index(uint32_t position);
    void build_index();

    std::vector<Term> items_;
    std::vector<bool> taken_;
    std::size_t live_ = 0;
    bool indexed_ = false;
    // Positions by hash, each list in store order.
    std::unordered_map<uint64_t, std::vector<uint32_t>> by_hash_;
};

}  // namespace eng
