/*
 * Renames whole names in a sequence of character codes, in two passes for each pair of uses: elide
 * puts a marker where the old name stood, and inflate writes the new name over the markers.
 * Because the new name is absent while the old one is searched for, renaming a to a neither loops
 * nor renames twice. The pairs build on each other, so a to b followed by b to c turns a into c.
 */
#include "equations/name_substitution.h"

#include <algorithm>
#include <string>

#include "support/text_utils.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom use_atom("use");

// The wider letter set, that of every language but c.
bool is_letter(int code) {
    static const Term wide = Term::atom("prolog");
    return uppercase(wide, code) || lowercase(wide, code);
}

bool is_digit(int code) { return code >= '0' && code <= '9'; }
bool is_name_starter(int code) { return is_letter(code) || code == '_'; }
bool is_name_continuer(int code) { return is_name_starter(code) || is_digit(code); }

bool whole_name_at(const Codes& text, std::size_t at, std::size_t length) {
    const std::size_t end = at + length;
    // The end of the text counts as a boundary, and so does a marker, which is neither letter,
    // digit nor underscore.
    if (end < text.size() && is_name_continuer(text[end])) return false;
    return !starts_name(std::span<const int>(text.data(), at));
}

Codes name_codes(const Term& use) {
    const std::string text = sys_write_to_chars(use.arg(2));
    // Reading the bytes as unsigned keeps them in 0 to 255; a signed byte 0xFF would become -1 and
    // pass for the marker.
    return Codes(reinterpret_cast<const unsigned char*>(text.data()),
                 reinterpret_cast<const unsigned char*>(text.data()) + text.size());
}

}  // namespace

bool starts_name(std::span<const int> codes) {
    // Digits alone start no name: x12 steps back to x and gives true, while 12 runs down to
    // nothing and gives false.
    std::size_t n = codes.size();
    while (n > 0 && is_digit(codes[n - 1])) --n;
    return n > 0 && is_name_starter(codes[n - 1]);
}

Codes elide(const Codes& old_name, const Codes& text) {
    Codes out = text;
    if (old_name.empty()) return out;
    // A replacement can only make a whole name of an occurrence that ends
    // right where it begins (the code after that one changes), so the new
    // search from the start may skip what lies further back.
    std::size_t from = 0;
    for (;;) {
        auto found = out.end();
        for (auto it = out.begin() + static_cast<std::ptrdiff_t>(from);; ++it) {
            it = std::search(it, out.end(), old_name.begin(), old_name.end());
            if (it == out.end()) break;
            if (whole_name_at(out, static_cast<std::size_t>(it - out.begin()), old_name.size())) {
                found = it;
                break;
            }
        }
        if (found == out.end()) return out;
        const std::size_t at = static_cast<std::size_t>(found - out.begin());
        *found = elided_name;
        out.erase(found + 1, found + static_cast<std::ptrdiff_t>(old_name.size()));
        // With the old name 12 in 1212, the first occurrence is refused because a digit follows.
        // The second is replaced at 2, the search resumes at 0, and the first now ends at a marker
        // and is replaced too.
        from = at >= old_name.size() ? at - old_name.size() : 0;
    }
}

Codes inflate(const Codes& new_name, const Codes& marked) {
    Codes out;
    out.reserve(marked.size());
    for (int code : marked) {
        if (code == elided_name)
            out.insert(out.end(), new_name.begin(), new_name.end());
        else
            out.push_back(code);
    }
    return out;
}

Codes update_substrings(const Codes& text, const Term& old_uses, const Term& new_uses) {
    Codes out = text;
    const Term* olds = &old_uses.deref();
    const Term* news = &new_uses.deref();
    while (olds->is_cons() && news->is_cons() && olds->arg(0).is_compound(use_atom, 4) &&
           news->arg(0).is_compound(use_atom, 4)) {
        out = inflate(name_codes(news->arg(0)), elide(name_codes(olds->arg(0)), out));
        olds = &olds->arg(1).deref();
        news = &news->arg(1).deref();
    }
    return out;
}

}  // namespace eng
