/*
 * Turns the text of an atom into the number of its node or arc slot and remembers the result by
 * atom index, so that each atom is parsed once.
 */
#include "identifiers.h"

#include <algorithm>
#include <string_view>

namespace eng {
namespace {

// The number after `prefix`, or not_an_id.
int32_t parse_number_after(const std::string& text, std::string_view prefix) {
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) return detail::not_an_id;
    uint32_t number = 0;
    std::size_t digits = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<uint32_t>(c - '0');
        ++digits;
        // The number is at most 65534 before each step, so the largest product is 655349, well
        // within 32 bits.
        if (number >= slot_count) return detail::not_an_id;  // also stops overflow
    }
    return digits == 0 ? detail::not_an_id : static_cast<int32_t>(number);
}

}  // namespace

namespace detail {

std::vector<int32_t> identifier_numbers;

int32_t learn_identifier(Atom id) {
    const uint32_t i = id.index();
    if (i >= identifier_numbers.size())
        identifier_numbers.resize(std::max<std::size_t>(i + 1, identifier_numbers.size() * 2), not_known);
    const std::string& text = id.text();
    int32_t code = parse_number_after(text, "node");
    if (code == not_an_id) {
        code = parse_number_after(text, "arc");
        // The offset keeps the two tables apart in one integer: node7 gives 7, arc7 gives 65536 +
        // 7 = 65543.
        if (code != not_an_id) code += arc_base;
    }
    identifier_numbers[i] = code;
    return code;
}

}  // namespace detail
}  // namespace eng
