/*
 * Turns single code points into byte sequences and back. Both directions work on six-bit groups
 * held in bytes from 128 up, below a first byte whose leading one bits give the sequence length.
 * The two are not strict inverses: a lone byte 128 decodes to 128, but 128 is written as the two
 * bytes 194 128.
 */
#include "text/utf8.h"

#include <bit>

#include "terms/error.h"

namespace eng {

int utf8_sequence_length(unsigned char first) {
    if (first < 192) return 1;
    // One more continuation byte for each further leading one bit.
    return std::countl_one(first);
}

std::optional<CodePoint> utf8_to_unicode(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const int length = utf8_sequence_length(first);
    if (bytes.size() != static_cast<std::size_t>(length)) return std::nullopt;
    if (length == 1) return first;
    const unsigned continuation = length - 1;
    // The first byte keeps fewer payload bits as the sequence grows: 31 masks five bits for length
    // 2, and from length 7 up the mask is 0.
    const unsigned payload_mask = 63u >> continuation;
    CodePoint value = first & payload_mask;
    for (unsigned char c : bytes.substr(1)) {
        if (c < 128) return std::nullopt;
        value = (value << 6) + (c - 128u);  // a byte of 192 up adds 64..127
    }
    return value;
}

std::optional<CodePoint> base64(std::string_view digits) {
    CodePoint value = 0;
    for (unsigned char c : digits) {
        if (c < 128) return std::nullopt;
        const CodePoint digit = c - 128u;
        // Tested before multiplying, since the unsigned product would wrap silently. Leading
        // digits worth 0 never trip it, however many there are.
        if (value > (UINT64_MAX - digit) / 64) return std::nullopt;
        value = value * 64 + digit;
    }
    return value;
}

void fill_chars(std::span<char> slots, CodePoint value) {
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        *slot = static_cast<char>(0x80 | (value & 63));
        value >>= 6;
    }
}

bool append_utf8(std::string& out, CodePoint u) {
    if (u < 128) {
        out.push_back(static_cast<char>(u));
        return true;
    }
    if (u > max_utf8_code_point) return false;
    // Continuation bytes: one per five bits past the sixth significant bit,
    // at most seven (the 255 form also carries the code points 2^41 to
    // 2^42 - 1, which have no shorter form).
    const unsigned top_bit = std::bit_width(u) - 1;
    // For 0x20AC the top bit is 13, so n is 12 / 5 = 2 and the marker is 224, n + 1 leading ones.
    // The bytes come out as E2 82 AC.
    const unsigned n = std::min(7u, (top_bit - 1) / 5);
    const unsigned marker = (255u >> (7 - n)) << (7 - n);
    out.push_back(static_cast<char>(static_cast<unsigned>(u >> (6 * n)) | marker));
    const std::size_t at = out.size();
    out.resize(at + n);
    fill_chars(std::span<char>(out.data() + at, n), u);
    return true;
}

std::string unicode_to_utf8(CodePoint u) {
    std::string out;
    if (append_utf8(out, u)) return out;
    // Integer terms are signed 64-bit, so a larger value is reported as an atom of its decimal
    // digits.
    const Term culprit = u <= INT64_MAX ? Term::integer(static_cast<int64_t>(u))
                                        : Term::atom_from_internal(std::to_string(u));
    throw EngineError(error_term(
        Term::compound("representation_error", {Term::atom("character_code")}),
        Term::compound("context",
                       {Term::compound("/", {Term::atom("unicode_to_utf8"), Term::integer(2)}),
                        culprit})));
}

}  // namespace eng
