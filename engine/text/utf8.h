// The UTF-8 codec for one code point.  The decoder is lenient: bytes 128 to
// 191 stand alone as the code points 128 to 191, and overlong forms,
// surrogates and values past U+10FFFF (up to the 8-byte form led by 255) are
// all accepted, so that any text a peer wrote comes in without loss.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// A code point: any non-negative integer, not only a Unicode scalar value.
using CodePoint = std::uint64_t;

// The largest code point that has a written form: eight bytes led by 255
// carry 7 x 6 = 42 payload bits.
inline constexpr CodePoint max_utf8_code_point = (CodePoint{1} << 42) - 1;

// Number of bytes of the sequence that `first` begins: 1 below 192, else 2
// to 8 as the first byte announces.
int utf8_sequence_length(unsigned char first);

// utf8_to_unicode/2: the code point of `bytes` when they are exactly one
// sequence; empty for anything else (wrong length, a continuation byte
// below 128, no bytes at all).
std::optional<CodePoint> utf8_to_unicode(std::string_view bytes);

// base64/2: `digits` as a number in base 64, most significant first, each
// byte worth its value less 128.  No digits is 0.  Empty when a byte is
// below 128 or the value does not fit in 64 bits.
std::optional<CodePoint> base64(std::string_view digits);

// unicode_to_utf8/2: the shortest written form of u.  A code point above
// max_utf8_code_point raises a representation error.
std::string unicode_to_utf8(CodePoint u);

// The same, appended to out (for whole-text conversion).  Returns false and
// appends nothing when u has no written form.
bool append_utf8(std::string& out, CodePoint u);

// fill_chars/2: fills `slots`, last to first, with the continuation bytes of
// value: the last gets 128 | (value & 63), the one before it the next six
// bits, and so on.
void fill_chars(std::span<char> slots, CodePoint value);

}  // namespace eng
