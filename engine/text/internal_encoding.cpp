#include "text/internal_encoding.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "terms/error.h"

namespace eng {
namespace {

constexpr std::string_view alphabet =
    "0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned final_digit_start = 32;  // positions 32..62 end a run
constexpr char escape_mark = 'X';
constexpr CodePoint replacement_character = 0xFFFD;

constexpr std::array<int8_t, 256> digit_positions = [] {
    std::array<int8_t, 256> positions{};
    positions.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        positions[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return positions;
}();

constexpr bool is_plain(CodePoint u) {
    return (u >= 7 && u <= 13) || (u >= 32 && u <= 191 && u != 'X');
}

// Reads the digit run that starts at text[pos]; on success pos is moved past
// its final digit.  Empty when the run is cut short, meets a code outside
// the alphabet, or overflows 64 bits.
std::optional<CodePoint> read_digit_run(std::string_view text, std::size_t& pos) {
    CodePoint value = 0;
    unsigned shift = 0;
    for (std::size_t i = pos; i < text.size(); ++i, shift += 5) {
        const int position = digit_positions[static_cast<unsigned char>(text[i])];
        if (position < 0) return std::nullopt;
        const bool final = static_cast<unsigned>(position) >= final_digit_start;
        const CodePoint digit = final ? position - (final_digit_start - 1) : position;
        // Digits fill disjoint five-bit fields, so the value fits exactly
        // when each digit's bits stay below bit 64.
        if (digit != 0 && (shift >= 64 || (shift > 0 && (digit >> (64 - shift)) != 0)))
            return std::nullopt;
        if (digit != 0) value |= digit << shift;
        if (final) {
            pos = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

void append_digit_run(std::string& out, CodePoint v) {
    char digits[16];  // 64 bits need at most 13 digits
    std::size_t n = 0;
    for (; v >= final_digit_start; v >>= 5) digits[n++] = alphabet[v & 31];
    digits[n++] = alphabet[v + final_digit_start - 1];
    out.append(digits, n);
}

// A code point entering from outside: 0 has no readable unit, and a unit
// X, U would swallow the code after it.
void append_entering(std::string& out, CodePoint u) {
    append_ttfn(out, u == 0 ? replacement_character : u);
}

void write_code_list(std::ostream& out, std::string_view codes) {
    out << '[';
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) out << ',';
        out << static_cast<unsigned>(static_cast<unsigned char>(codes[i]));
    }
    out << ']';
}

Utf8Text convert_readable_prefix(std::string_view text) {
    Utf8Text result;
    std::string& out = result.bytes;
    // No unit gives more than twice its own length in UTF-8; pages of the
    // reserve that are never written are never touched.
    out.reserve(2 * text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII goes across unchanged, a run at a time.
        std::size_t run = i;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 128 &&
               text[run] != escape_mark)
            ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != escape_mark) {
            append_utf8(out, c);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        const auto u = read_digit_run(text, end);
        if (!u || !append_utf8(out, *u)) {
            result.unreadable = text.substr(i);
            break;
        }
        i = end;
    }
    return result;
}

}  // namespace

std::string_view atom_heart() { return alphabet; }

void append_ttfn(std::string& out, CodePoint u) {
    if (is_plain(u)) {
        out.push_back(static_cast<char>(u));
        return;
    }
    out.push_back(escape_mark);
    append_digit_run(out, u);
}

std::string unicode_to_ttfn(CodePoint u) {
    std::string unit;
    append_ttfn(unit, u);
    return unit;
}

std::string spinout_ttfn(CodePoint v) {
    std::string digits;
    append_digit_run(digits, v);
    return digits;
}

std::optional<CodePoint> convert_ttfn(std::string_view digits) {
    std::size_t end = 0;
    const auto value = read_digit_run(digits, end);
    if (!value || end != digits.size()) return std::nullopt;
    return value;
}

std::optional<CodePoint> ttfn_to_unicode(std::string_view unit) {
    if (unit.empty()) return std::nullopt;
    if (unit.front() == escape_mark) return convert_ttfn(unit.substr(1));
    if (unit.size() != 1) return std::nullopt;
    return static_cast<unsigned char>(unit.front());
}

std::optional<std::string> all_utf8_to_ttfn(std::string_view bytes) {
    std::string out;
    // Two bytes per byte covers every sequence of two bytes or more; pages of
    // the reserve that are never written are never touched.
    out.reserve(2 * bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Bytes that stand for themselves go across a run at a time.
        std::size_t run = i;
        while (run < bytes.size() && is_plain(static_cast<unsigned char>(bytes[run]))) ++run;
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == bytes.size()) break;
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (first < 192) {  // a byte below 192 stands alone
            append_entering(out, first);
            ++i;
            continue;
        }
        // Decoded in place: the same reading as utf8_to_unicode, without
        // cutting the sequence out first.
        const std::size_t length = utf8_sequence_length(first);
        if (bytes.size() - i < length) return std::nullopt;
        CodePoint u = first & (63u >> (length - 1));
        for (std::size_t k = i + 1; k < i + length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[k]);
            if (c < 128) return std::nullopt;
            u = (u << 6) + (c - 128u);
        }
        append_entering(out, u);
        i += length;
    }
    return out;
}

std::string latin1_to_ttfn(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) append_entering(text, c);
    return text;
}

Utf8Text all_ttfn_to_utf8(std::string_view text, std::ostream& report) {
    Utf8Text result = convert_readable_prefix(text);
    if (!result.complete()) {
        report << "Could not convert ";
        write_code_list(report, result.unreadable);
        report << " to unicode\n";
    }
    return result;
}

std::string all_ttfn_to_utf8_or_raise(std::string_view text) {
    Utf8Text result = convert_readable_prefix(text);
    if (result.complete()) return std::move(result.bytes);
    constexpr std::size_t shown = 32;
    std::vector<Term> codes;
    for (unsigned char c : result.unreadable.substr(0, shown)) codes.push_back(Term::integer(c));
    const auto offset = static_cast<int64_t>(result.unreadable.data() - text.data());
    throw EngineError(error_term(
        Term::compound("representation_error", {Term::atom("unicode")}),
        Term::compound("unconvertible", {Term::integer(offset), Term::list(codes)})));
}

}  // namespace eng
