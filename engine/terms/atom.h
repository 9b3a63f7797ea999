// Interned atoms.  Every distinct text is stored once for the life of the
// process; an Atom is a small handle into that table.  Texts are bytes in the
// engine's internal encoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Atom {
public:
    constexpr Atom() = default;
    // The atom that text written in the engine's C++ sources names: UTF-8,
    // converted into the internal encoding (source_text_to_internal), so
    // Atom("HEX_NBR") is the atom that the text HEX_NBR reads to.
    explicit Atom(const char* source_text);
    // The atom of a text already in the internal encoding: read, converted
    // or made at run time.  C++ text is no such text: use the constructor.
    static Atom from_internal(std::string_view text);
    static Atom from_internal(const char*) = delete;  // C++ text: use the constructor
    static constexpr Atom from_index(uint32_t index) { return Atom(index, 0); }

    uint32_t index() const { return index_; }
    const std::string& text() const;

    friend bool operator==(Atom a, Atom b) { return a.index_ == b.index_; }
    friend bool operator!=(Atom a, Atom b) { return a.index_ != b.index_; }

private:
    constexpr Atom(uint32_t index, int) : index_(index) {}
    uint32_t index_ = 0;  // index 0 is the empty atom ''
};

// Text written in the engine's C++ sources (UTF-8) in the internal
// encoding: the letter X, the control codes other than 7 to 13 and every
// character from U+00C0 on become escapes.  A byte that starts no UTF-8
// sequence stands for its own code point.
std::string source_text_to_internal(std::string_view utf8);

// Number of atoms interned so far (the progress box reports it).
std::size_t interned_atom_count();

// Atoms used all over the engine, interned once.
namespace atoms {
extern const Atom empty;    // ''
extern const Atom nil;      // []
extern const Atom dot;      // '.', the list cell
extern const Atom curly;    // {}
extern const Atom minus;    // -
extern const Atom comma;    // ','
extern const Atom true_;    // true
extern const Atom fail;     // fail
extern const Atom error;    // error
extern const Atom var_;     // '$VAR'
}  // namespace atoms

}  // namespace eng

template <>
struct std::hash<eng::Atom> {
    std::size_t operator()(eng::Atom a) const noexcept { return a.index(); }
};
