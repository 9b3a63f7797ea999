#include "terms/atom.h"

#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {

// A hash of a text, eight bytes at a time: names are short, and every name
// the reader meets is hashed.
uint64_t text_hash(std::string_view text) {
    uint64_t hash = text.size() * 0x9e3779b97f4a7c15ull;
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    if (left > 0) {
        uint64_t word = 0;
        std::memcpy(&word, p, left);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 29);
}

// The texts are kept in fixed chunks that never move, so a text's address
// holds for the life of the process (short texts sit inside their chunk).
// They are found through an open-addressing table of (hash, index) slots
// with linear probing; the stored hash spares most text comparisons and
// lets the table grow without looking at a text again.
class AtomTable {
public:
    AtomTable() {
        slots_.resize(1 << 14);
        intern("");  // index 0: the default Atom
    }

    uint32_t intern(std::string_view text) {
        const uint64_t full = text_hash(text);
        const auto hash = static_cast<uint32_t>(full);
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            const Slot s = slots_[at];
            if (s.index_plus_one == 0) return add(text, hash, at);
            if (s.hash == hash && this->text(s.index_plus_one - 1) == text) return s.index_plus_one - 1;
        }
    }

    const std::string& text(uint32_t index) const { return chunks_[index >> chunk_bits][index & chunk_mask]; }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t index_plus_one = 0;  // 0 for an empty slot
    };
    static constexpr unsigned chunk_bits = 12;
    static constexpr uint32_t chunk_mask = (1u << chunk_bits) - 1;

    std::size_t mask() const { return slots_.size() - 1; }

    uint32_t add(std::string_view text, uint32_t hash, std::size_t at) {
        const uint32_t index = count_;
        if ((index & chunk_mask) == 0) chunks_.push_back(std::make_unique<std::string[]>(std::size_t{1} << chunk_bits));
        chunks_.back()[index & chunk_mask].assign(text);
        slots_[at] = {hash, index + 1};
        ++count_;
        if (count_ * 4 > slots_.size() * 3) grow();
        return index;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.index_plus_one == 0) continue;
            std::size_t at = s.hash & mask();
            while (slots_[at].index_plus_one != 0) at = (at + 1) & mask();
            slots_[at] = s;
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<std::string[]>> chunks_;
    uint32_t count_ = 0;
};

AtomTable& table() {
    // Never destroyed: atoms are read by static destructors at exit.
    static AtomTable& instance = *new AtomTable;
    return instance;
}

}  // namespace

Atom::Atom(std::string_view text) : index_(table().intern(text)) {}

const std::string& Atom::text() const { return table().text(index_); }

std::size_t interned_atom_count() { return table().size(); }

namespace atoms {
const Atom empty{""};
const Atom nil{"[]"};
const Atom dot{"."};
const Atom curly{"{}"};
const Atom minus{"-"};
const Atom comma{","};
const Atom true_{"true"};
const Atom fail{"fail"};
const Atom error{"error"};
const Atom var_{"$VAR"};
}  // namespace atoms

}  // namespace eng
