#include "terms/atom.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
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
        slots_ = SlotArray(1 << 14);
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
        uint32_t hash;
        uint32_t index_plus_one;  // 0 for an empty slot
    };
    static constexpr std::size_t huge_page = std::size_t{2} << 20;
    // A chunk of texts fills one huge page.
    static constexpr unsigned chunk_bits = 16;
    static constexpr uint32_t chunk_mask = (1u << chunk_bits) - 1;

    // Zeroed slots.  A table of millions of atoms spans many megabytes that
    // are read at random: it is mapped on its own and asks for huge pages,
    // so that a lookup costs one cache miss and no walk through the page
    // tables (fresh mappings come zeroed).
    class SlotArray {
    public:
        SlotArray() = default;
        explicit SlotArray(std::size_t count) : count_(count) {
            const std::size_t bytes = count * sizeof(Slot);
            if (bytes >= huge_page) {
                void* mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (mem == MAP_FAILED) throw std::bad_alloc();
                ::madvise(mem, bytes, MADV_HUGEPAGE);
                slots_ = static_cast<Slot*>(mem);
                mapped_ = true;
            } else {
                slots_ = static_cast<Slot*>(std::calloc(count, sizeof(Slot)));
                if (!slots_) throw std::bad_alloc();
            }
        }
        SlotArray(SlotArray&& o) noexcept
            : slots_(std::exchange(o.slots_, nullptr)), count_(std::exchange(o.count_, 0)), mapped_(o.mapped_) {}
        SlotArray& operator=(SlotArray&& o) noexcept {
            std::swap(slots_, o.slots_);
            std::swap(count_, o.count_);
            std::swap(mapped_, o.mapped_);
            return *this;
        }
        ~SlotArray() {
            if (!slots_) return;
            if (mapped_)
                ::munmap(slots_, count_ * sizeof(Slot));
            else
                std::free(slots_);
        }
        std::size_t size() const { return count_; }
        Slot& operator[](std::size_t i) { return slots_[i]; }
        const Slot* begin() const { return slots_; }
        const Slot* end() const { return slots_ + count_; }

    private:
        Slot* slots_ = nullptr;
        std::size_t count_ = 0;
        bool mapped_ = false;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    // Chunks live as long as the process.
    static std::string* new_chunk() {
        constexpr std::size_t count = std::size_t{1} << chunk_bits;
        void* mem = std::aligned_alloc(huge_page, count * sizeof(std::string));
        if (!mem) throw std::bad_alloc();
        ::madvise(mem, count * sizeof(std::string), MADV_HUGEPAGE);
        auto* texts = static_cast<std::string*>(mem);
        for (std::size_t i = 0; i < count; ++i) new (&texts[i]) std::string();
        return texts;
    }

    uint32_t add(std::string_view text, uint32_t hash, std::size_t at) {
        const uint32_t index = count_;
        if ((index & chunk_mask) == 0) chunks_.push_back(new_chunk());
        chunks_.back()[index & chunk_mask].assign(text);
        slots_[at] = {hash, index + 1};
        ++count_;
        if (count_ * 4 > slots_.size() * 3) grow();
        return index;
    }

    void grow() {
        SlotArray old = std::exchange(slots_, SlotArray(slots_.size() * 2));
        for (const Slot& s : old) {
            if (s.index_plus_one == 0) continue;
            std::size_t at = s.hash & mask();
            while (slots_[at].index_plus_one != 0) at = (at + 1) & mask();
            slots_[at] = s;
        }
    }

    SlotArray slots_;
    std::vector<std::string*> chunks_;
    uint32_t count_ = 0;
};

AtomTable& table() {
    // Never destroyed: atoms are read by static destructors at exit.
    static AtomTable& instance = *new AtomTable;
    return instance;
}

bool stays_plain(uint32_t code) { return (code >= 7 && code <= 13) || (code >= 32 && code <= 191 && code != 'X'); }

// The unit of one code point: the code itself, or X and its digit run,
// least significant digit first.
void append_unit(std::string& out, uint32_t code) {
    static constexpr std::string_view digits = "0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (stays_plain(code)) {
        out.push_back(static_cast<char>(code));
        return;
    }
    out.push_back('X');
    for (; code >= 32; code >>= 5) out.push_back(digits[code & 31]);
    out.push_back(digits[code + 31]);
}

// The length of the UTF-8 sequence that `lead` starts; 0 for a byte that
// starts none.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead < 0xe0) return 2;
    if (lead >= 0xe0 && lead < 0xf0) return 3;
    if (lead >= 0xf0 && lead < 0xf5) return 4;
    return 0;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when none
// starts there.
std::size_t utf8_sequence(std::string_view text, std::size_t at, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequence_length(lead);
    if (length == 0 || at + length > text.size()) return 0;
    code = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3f);
    }
    return length;
}

}  // namespace

std::string source_text_to_internal(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        std::size_t length = utf8_sequence(utf8, at, code);
        if (length == 0) {
            code = static_cast<unsigned char>(utf8[at]);
            length = 1;
        }
        append_unit(out, code);
        at += length;
    }
    return out;
}

Atom::Atom(const char* source_text) {
    const std::string_view text(source_text);
    // Most names need no escape: intern them as they stand.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return stays_plain(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
    });
    index_ = table().intern(plain ? text : std::string_view(source_text_to_internal(text)));
}

Atom Atom::from_internal(std::string_view text) { return from_index(table().intern(text)); }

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
