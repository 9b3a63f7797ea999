/*
 * Checks the conversion between code points and sequences of one to eight bytes, and a base-64
 * number reader over bytes from 128 up. Writing gives one shortest form, while reading takes more
 * forms than are written, so separate tables hold forms that go both ways, forms that are only
 * read and forms that are refused. Reading refuses with an empty optional; a code point too large
 * to write raises an EngineError or makes append_utf8 return false.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "terms/error.h"
#include "text/utf8.h"

namespace eng {
namespace {

// Builds the string byte by byte from values of 0 to 255, so a zero byte is kept where a C string
// would end.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out.push_back(static_cast<char>(v));
    return out;
}

std::string repeat(unsigned byte, int times) { return std::string(times, static_cast<char>(byte)); }

// The 1 is a CodePoint before the shift, because shifts of up to 41 bits would overflow an int.
constexpr CodePoint p(unsigned bits) { return CodePoint{1} << bits; }

struct WrittenForm {
    CodePoint code_point;
    std::string bytes;
};

// The shortest form of each length, at both ends of its range.
const WrittenForm written_forms[] = {
    {0, bytes({0})},
    {65, bytes({65})},
    {127, bytes({127})},
    {128, bytes({194, 128})},
    {191, bytes({194, 191})},
    {233, bytes({195, 169})},
    {2047, bytes({223, 191})},
    {2048, bytes({224, 160, 128})},
    {8364, bytes({226, 130, 172})},
    {65535, bytes({239, 191, 191})},
    {65536, bytes({240, 144, 128, 128})},
    {0x1F600, bytes({240, 159, 152, 128})},
    {0x10FFFF, bytes({244, 143, 191, 191})},
    {p(21) - 1, bytes({247, 191, 191, 191})},
    {p(21), bytes({248, 136, 128, 128, 128})},
    {p(26), bytes({252, 132, 128, 128, 128, 128})},
    {p(31) - 1, bytes({253, 191, 191, 191, 191, 191})},
    {p(31), bytes({254, 130, 128, 128, 128, 128, 128})},
    {p(32) + 5, bytes({254, 132, 128, 128, 128, 128, 133})},
    {p(36), bytes({255, 129, 128, 128, 128, 128, 128, 128})},
    {p(41) - 1, bytes({255, 159, 191, 191, 191, 191, 191, 191})},
    // Past the documented range the 255 form still has room for one bit.
    {p(41), bytes({255, 160, 128, 128, 128, 128, 128, 128})},
    {max_utf8_code_point, bytes({255, 191, 191, 191, 191, 191, 191, 191})},
};

TEST(Utf8Codec, WritesTheShortestFormAndReadsItBack) {
    // For example 233 is 3 * 64 + 41, so it is written as 192 + 3 and 128 + 41, the bytes 195 and
    // 169.
    for (const auto& [code_point, form] : written_forms) {
        SCOPED_TRACE(code_point);
        EXPECT_EQ(unicode_to_utf8(code_point), form);
        EXPECT_EQ(utf8_to_unicode(form), code_point);
    }
}

TEST(Utf8Codec, ReadsLenientFormsThatItNeverWrites) {
    // These are read but have no way back. In the last row the second byte adds 195 - 128 = 67 to
    // 3 * 64, which gives 259.
    const struct {
        std::string bytes;
        CodePoint code_point;
    } cases[] = {
        {bytes({128}), 128},  // stray continuation bytes stand alone
        {bytes({191}), 191},
        {bytes({192, 128}), 0},  // overlong
        {bytes({193, 191}), 127},
        {bytes({224, 128, 128}), 0},
        {bytes({255}) + repeat(128, 7), 0},
        {bytes({237, 160, 128}), 0xD800},  // a surrogate
        {bytes({244, 144, 128, 128}), 0x110000},
        {bytes({253}) + repeat(191, 5), p(31) - 1},
        {bytes({195, 195}), 259},  // a continuation byte of 192 up adds 64..127
    };
    for (const auto& [form, code_point] : cases) {
        SCOPED_TRACE(code_point);
        EXPECT_EQ(utf8_to_unicode(form), code_point);
    }
}

TEST(Utf8Codec, RejectsAnythingButExactlyOneSequence) {
    const std::string cases[] = {
        "",
        bytes({195}),                // cut short
        bytes({195, 65}),            // continuation below 128
        bytes({226, 130}),           // one continuation byte short
        bytes({195, 169, 128}),      // one byte too many
        bytes({65, 66}),             // two single-byte sequences
        bytes({240, 159, 152, 40}),  // last continuation below 128
        bytes({255}) + repeat(128, 6),
    };
    for (const std::string& form : cases) {
        // The bytes are printed in escaped form, as many of them are not readable text.
        SCOPED_TRACE(testing::PrintToString(form));
        EXPECT_EQ(utf8_to_unicode(form), std::nullopt);
    }
}

TEST(Utf8Codec, SequenceLengthFollowsTheFirstByte) {
    // Both ends of each range of first bytes are listed. Everything below 192 stands alone, which
    // includes the bytes 128 to 191 that otherwise continue a sequence.
    const struct {
        unsigned first;
        int length;
    } cases[] = {{0, 1},   {127, 1}, {128, 1}, {191, 1}, {192, 2}, {223, 2}, {224, 3},
                 {239, 3}, {240, 4}, {247, 4}, {248, 5}, {251, 5}, {252, 6}, {253, 6},
                 {254, 7}, {255, 8}};
    for (const auto& [first, length] : cases)
        EXPECT_EQ(utf8_sequence_length(static_cast<unsigned char>(first)), length) << first;
}

TEST(Utf8Codec, CodePointWithoutWrittenFormRaisesRepresentationError) {
    try {
        // The first byte 255 carries no bits of the value and the seven bytes after it carry 6
        // each, so 42 bits is the limit and one more than the maximum has no form.
        unicode_to_utf8(max_utf8_code_point + 1);
        FAIL() << "no error raised";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().arg(0).is_compound(Atom("representation_error"), 1));
    }
    // The text already in the string shows that a refused code point leaves nothing half written.
    std::string out = "kept";
    EXPECT_FALSE(append_utf8(out, UINT64_MAX));
    EXPECT_EQ(out, "kept");
}

TEST(Base64, IsBaseSixtyFourOfBytesLessOneHundredTwentyEight) {
    EXPECT_EQ(base64(""), 0u);
    // The bytes stand for the digits 1 and 2, so the value is 1 * 64 + 2 = 66.
    EXPECT_EQ(base64(bytes({129, 130})), 66u);
    EXPECT_EQ(base64(bytes({191, 191})), 4095u);
    // A byte below 128 is no digit, so the whole text is refused.
    EXPECT_EQ(base64(bytes({129, 65})), std::nullopt);
    EXPECT_EQ(base64(repeat(191, 11)), std::nullopt);  // beyond 64 bits
}

}  // namespace
}  // namespace eng
