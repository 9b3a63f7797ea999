/*
 * Stores the entries of a slot in a growing array and finds them by hash. Entries taken out are
 * only marked, so positions stay fixed and the index can refer to them. The first take or holds
 * builds the index, add then keeps it current, and assign drops it.
 */
#include "session/slot_entries.h"

#include <algorithm>
#include <bit>

#include "terms/order.h"

namespace eng {
namespace {

// Depends on the order of the calls, so the same parts in another order generally give another
// hash.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

uint64_t term_hash(const Term& t) {
    uint64_t h = 0;
    std::vector<const Term*> todo{&t};
    while (!todo.empty()) {
        const Term& d = todo.back()->deref();
        todo.pop_back();
        switch (d.tag()) {
        // All unbound variables count alike. An entry should be ground, since binding a variable
        // after indexing would change its hash and the entry would no longer be found.
        case Kind::Var: h = mix(h, 1); break;
        case Kind::Atom: h = mix(h, (uint64_t{2} << 32) | d.as_atom().index()); break;
        // The leading 3 or 4 tells integers from floats: 0 and 0.0 have the same all-zero bits.
        case Kind::Int: h = mix(mix(h, 3), static_cast<uint64_t>(d.as_int())); break;
        case Kind::Float: h = mix(mix(h, 4), std::bit_cast<uint64_t>(d.as_float())); break;
        case Kind::Compound:
            h = mix(mix(h, (uint64_t{5} << 32) | d.name().index()), d.arity());
            // Pushed last to first, so that the first argument is popped and mixed first.
            for (unsigned i = d.arity(); i-- > 0;) todo.push_back(&d.arg(i));
            break;
        }
    }
    return h;
}

void SlotEntries::assign(std::vector<Term> entries) {
    items_ = std::move(entries);
    taken_.assign(items_.size(), false);
    live_ = items_.size();
    indexed_ = false;
    by_hash_.clear();
}

void SlotEntries::add(const Term& entry) {
    items_.push_back(entry);
    taken_.push_back(false);
    ++live_;
    // Before the index exists nothing is needed, as build_index will pick this entry up.
    if (indexed_) index(static_cast<uint32_t>(items_.size() - 1));
}

bool SlotEntries::take(const Term& entry) {
    if (!indexed_) build_index();
    auto it = by_hash_.find(term_hash(entry));
    if (it == by_hash_.end()) return false;
    std::vector<uint32_t>& positions = it->second;
    for (auto p = positions.begin(); p != positions.end(); ++p) {
        // Different terms can share a hash, so identical decides. Positions ascend, so the oldest
        // goes first: with a, b, a stored, taking a marks position 0, a second take marks 2, and a
        // third returns false.
        if (!identical(items_[*p], entry)) continue;
        taken_[*p] = true;
        --live_;
        positions.erase(p);
        return true;
    }
    return false;
}

bool SlotEntries::holds(const Term& entry) {
    if (!indexed_) build_index();
    auto it = by_hash_.find(term_hash(entry));
    if (it == by_hash_.end()) return false;
    // Needs no look at taken_, because take removes the position from this list.
    for (uint32_t p : it->second)
        if (identical(items_[p], entry)) return true;
    return false;
}

void SlotEntries::each(FunctionRef<void(const Term&)> visit) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!taken_[i]) visit(items_[i]);
}

std::vector<Term> SlotEntries::entries() const {
    std::vector<Term> out;
    out.reserve(live_);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!taken_[i]) out.push_back(items_[i]);
    return out;
}

void SlotEntries::index(uint32_t position) { by_hash_[term_hash(items_[position])].push_back(position); }

void SlotEntries::build_index() {
    for (uint32_t i = 0; i < items_.size(); ++i)
        if (!taken_[i]) index(i);
    indexed_ = true;
}

}  // namespace eng
