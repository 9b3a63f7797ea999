#include "identifiers.h"

#include <string_view>
#include <vector>

namespace eng {
namespace {

constexpr int32_t not_known = -2, not_an_id = -1;

int32_t parse_number_after(Atom id, std::string_view prefix) {
    const std::string& text = id.text();
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) return not_an_id;
    uint32_t number = 0;
    std::size_t digits = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<uint32_t>(c - '0');
        ++digits;
        if (number >= slot_count) return not_an_id;  // also stops overflow
    }
    return digits == 0 ? not_an_id : static_cast<int32_t>(number);
}

// Atoms are interned for good, so each one's number is worked out once.
std::optional<uint16_t> number_after(Atom id, std::string_view prefix, std::vector<int32_t>& known) {
    if (id.index() >= known.size()) known.resize(id.index() + 1024, not_known);
    int32_t& n = known[id.index()];
    if (n == not_known) n = parse_number_after(id, prefix);
    if (n == not_an_id) return std::nullopt;
    return static_cast<uint16_t>(n);
}

}  // namespace

std::optional<uint16_t> node_number(Atom id) {
    static std::vector<int32_t> known;
    return number_after(id, "node", known);
}

std::optional<uint16_t> arc_number(Atom id) {
    static std::vector<int32_t> known;
    return number_after(id, "arc", known);
}

}  // namespace eng
