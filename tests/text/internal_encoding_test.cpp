/*
 * Pins down a text form in which a code point is either one plain byte or an X followed by base-32
 * digits, lowest digit first. The last digit comes from its own part of the alphabet, so a unit
 * marks its own end and units can stand side by side without separators. Single units are tried
 * first, then whole texts from UTF-8 or Latin-1 and back. A broken UTF-8 text gives no result at
 * all, while the way out keeps what stands before the first unreadable unit and reports the rest,
 * or raises.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "terms/error.h"
#include "text/internal_encoding.h"

namespace eng {
namespace {

// Takes numbers, so that a test can spell a zero byte, at which a plain C string would end.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out.push_back(static_cast<char>(v));
    return out;
}

struct Unit {
    CodePoint code_point;
    std::string unit;
};

// Digits weigh 1, 32, 1024 and so on from the left, and the final digits V to z count 1 to 31. So
// 233 = 9 + 7 * 32 is written 9b, and 8364 = 12 + 5 * 32 + 8 * 1024 is written B5c. X itself needs
// a unit, or it would read as the start of one.
const Unit unit_table[] = {
    {7, "\a"},
    {9, "\t"},
    {10, "\n"},
    {13, "\r"},
    {32, " "},
    {65, "A"},
    {127, "\x7f"},
    {128, "\x80"},
    {160, "\xa0"},
    {191, "\xbf"},
    {88, "XNW"},
    {0, "XU"},
    {1, "XV"},
    {3, "XX"},
    {6, "Xa"},
    {14, "Xi"},
    {27, "Xv"},
    {31, "Xz"},
    {192, "X0a"},
    {233, "X9b"},
    {255, "XUb"},
    {1024, "X00V"},
    {8364, "XB5c"},
    {65279, "XUMUV"},  // the byte-order mark
    {65535, "XUUUV"},
    {65536, "X000W"},
    {0x10FFFF, "XUUU1V"},
    {CodePoint{1} << 35, "X0000000V"},
    {UINT64_MAX, "XUUUUUUUUUUUUj"},
};

TEST(InternalEncoding, UnitTableWritesAndReadsBack) {
    for (const auto& [code_point, unit] : unit_table) {
        SCOPED_TRACE(code_point);
        EXPECT_EQ(unicode_to_ttfn(code_point), unit);
        // The unit of 0 has no final digit, so it cannot be read back alone.
        if (code_point != 0) {
            EXPECT_EQ(ttfn_to_unicode(unit), code_point);
        }
    }
}

// These functions handle the digits without the X, even for a code point that a text holds as a
// plain byte: 65 = 1 + 2 * 32.
TEST(InternalEncoding, DigitRunOfPlainCodePointsToo) {
    EXPECT_EQ(spinout_ttfn(65), "1W");
    EXPECT_EQ(spinout_ttfn(0), "U");
    EXPECT_EQ(spinout_ttfn(233), "9b");
    EXPECT_EQ(convert_ttfn("1W"), 65u);
}

TEST(InternalEncoding, AlphabetSplitsIntoNonFinalAndFinalDigits) {
    const std::string_view heart = atom_heart();
    ASSERT_EQ(heart.size(), 63u);
    EXPECT_EQ(heart.substr(0, 32), "0123456789_ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(heart.substr(32), "VWXYZabcdefghijklmnopqrstuvwxyz");
    // V stands at index 32 and is worth 1. No final digit is worth 0, which leaves 0 itself
    // without a proper ending.
    for (std::size_t i = 32; i < heart.size(); ++i)
        EXPECT_EQ(convert_ttfn(heart.substr(i, 1)), i - 31) << heart[i];
}

TEST(InternalEncoding, ReadsFormsTheWriterNeverMakes) {
    const struct {
        std::string unit;
        CodePoint code_point;
    } cases[] = {
        {"XX", 3},     // X is itself a final digit worth 3
        {"X1X", 97},   // the writer gives the plain letter a
        {"XUV", 63},   // the unit of 0 swallows the final digit after it
        {"X000V", 32768},
        {"\x01", 1},   // any byte but X stands for itself
        {"\xe9", 233},
        {"\xff", 255},
    };
    for (const auto& [unit, code_point] : cases) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(ttfn_to_unicode(unit), code_point);
    }
}

// One unit must use up the whole string: XV0 ends at V and leaves a 0 over, while X0 and XU never
// reach a final digit.
TEST(InternalEncoding, RejectsAnythingButExactlyOneUnit) {
    for (const std::string_view unit : {"", "X", "XU", "X0", "X!", "ab", "XVa", "XV0", "X9b "}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(ttfn_to_unicode(unit), std::nullopt);
    }
    EXPECT_EQ(convert_ttfn(""), std::nullopt);
    // Behind thirteen zeros V weighs 32^13, which is 2^65.
    EXPECT_EQ(convert_ttfn("0000000000000V"), std::nullopt);  // beyond 64 bits
}

// In the last case 254 leads six continuation bytes, which give 4 * 2^30 + 5. The 5 is written
// first and the 4, as Y, last.
TEST(Utf8ToInternal, ConvertsWholeTexts) {
    const struct {
        std::string utf8;
        std::string internal;
    } cases[] = {
        {"", ""},
        {"X", "XNW"},
        {"aXb", "aXNWb"},
        {bytes({195, 169}), "X9b"},
        {bytes({226, 130, 172, '1'}), "XB5c1"},
        {"\t\n\r", "\t\n\r"},
        {bytes({14, 31, 27}), "XiXzXv"},
        {bytes({194, 128, 194, 191}), "\x80\xbf"},
        {bytes({128, 191}), "\x80\xbf"},  // stray continuation bytes stand alone
        {bytes({195, 128}), "X0a"},
        {bytes({239, 187, 191, 'a'}), "XUMUVa"},  // the mark is not skipped
        {bytes({244, 143, 191, 191}), "XUUU1V"},
        {bytes({193, 129, 237, 160, 128}), "AX00LV"},  // overlong A; surrogate 55296
        {bytes({254, 132, 128, 128, 128, 128, 133}), "X500000Y"},
    };
    for (const auto& [utf8, internal] : cases) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(all_utf8_to_ttfn(utf8), internal);
    }
}

// Atoms named in C++ text are converted in the term kernel, below this
// layer; both conversions give the same text.
TEST(Utf8ToInternal, AgreesWithTheConversionOfCxxText) {
    // One literal is split before its b, which the hex escape would otherwise take as a further
    // digit.
    for (const char* utf8 : {"", "plain", "HEX_NBR", "X", "a\xc3\xa9" "b\xe2\x82\xac", "\xf0\x9f\x98\x80!", "\x01\x1f\x7f",
                             "\xc2\xbf\xc3\x80"}) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(all_utf8_to_ttfn(utf8), source_text_to_internal(utf8));
    }
}

// The lead byte sets how many continuation bytes must follow. In the last case 240 asks for three
// and gets two, and in the first even the good a is lost.
TEST(Utf8ToInternal, FailsWholeOnASequenceCutShortOrBroken) {
    for (const std::string& utf8 : {bytes({'a', 195}), bytes({195, 65}), bytes({'x', 226, 130}),
                                   bytes({240, 159, 152, 'z', 'z'})}) {
        SCOPED_TRACE(testing::PrintToString(utf8));
        EXPECT_EQ(all_utf8_to_ttfn(utf8), std::nullopt);
    }
}

// Code point 0 would come in as X, U, which swallows the code after it.
TEST(Utf8ToInternal, CodePointZeroComesInAsReplacementCharacter) {
    const std::string replacement = unicode_to_ttfn(0xFFFD);
    EXPECT_EQ(all_utf8_to_ttfn(bytes({'a', 0, 'V'})), "a" + replacement + "V");
    EXPECT_EQ(all_utf8_to_ttfn(bytes({192, 128})), replacement);
    EXPECT_EQ(latin1_to_ttfn(bytes({0, 233})), replacement + "X9b");
}

// In UTF-8, 195 and 169 would be one character. Here 195 = 3 + 6 * 32 becomes X3a, and 169,
// between 128 and 191, stays a plain byte.
TEST(Utf8ToInternal, Latin1TakesEachByteAsItsCodePoint) {
    EXPECT_EQ(latin1_to_ttfn(bytes({'a', 195, 169, 'X'})), "aX3a\xa9XNW");
}

// Also checks on each call that complete() agrees with the report: if anything was reported, the
// bytes returned are only the part before it.
std::string to_utf8(std::string_view text, std::string* report = nullptr) {
    std::ostringstream out;
    Utf8Text converted = all_ttfn_to_utf8(text, out);
    if (report) *report = out.str();
    EXPECT_EQ(converted.complete(), out.str().empty());
    return converted.bytes;
}

TEST(InternalToUtf8, ConvertsWholeTexts) {
    const struct {
        std::string internal;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"XNW", "X"},
        {"aXNWb", "aXb"},
        {"X9b", bytes({195, 169})},
        {"\xe9", bytes({195, 169})},  // a plain 233 the writer never makes
        {"\x80\xbf", bytes({194, 128, 194, 191})},
        {"XB5c1", bytes({226, 130, 172, '1'})},
        {"XX", bytes({3})},
        {"X1X", "a"},
        {"XV0", bytes({1, '0'})},
        {"XUV", "?"},
        {"XUMUV", bytes({239, 187, 191})},
        {"XUUU1V", bytes({244, 143, 191, 191})},
        {"X500000Y", bytes({254, 132, 128, 128, 128, 128, 133})},
    };
    for (const auto& [internal, utf8] : cases) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(to_utf8(internal), utf8);
    }
}

TEST(InternalToUtf8, UnreadableRestIsReportedAndLeftOut) {
    const struct {
        std::string internal;
        std::string converted;
        std::string line;
    } cases[] = {
        {"abXU", "ab", "Could not convert [88,85] to unicode\n"},
        {"abX", "ab", "Could not convert [88] to unicode\n"},
        {"X1!", "", "Could not convert [88,49,33] to unicode\n"},
        // Everything after the unreadable X goes, readable or not.
        {"aX!X9b", "a", "Could not convert [88,33,88,57,98] to unicode\n"},
        // A value beyond every written form has no UTF-8 either.
        {"cXUUUUUUUUUd", "c", "Could not convert [88,85,85,85,85,85,85,85,85,85,100] to unicode\n"},
        {"dX0000000000000V", "d",
         "Could not convert [88,48,48,48,48,48,48,48,48,48,48,48,48,48,86] to unicode\n"},
    };
    for (const auto& [internal, converted, line] : cases) {
        SCOPED_TRACE(internal);
        std::string report;
        EXPECT_EQ(to_utf8(internal, &report), converted);
        EXPECT_EQ(report, line);
    }
}

TEST(InternalToUtf8, UnreadableRestRaisesWhereTheWholeTextIsNeeded) {
    EXPECT_EQ(all_ttfn_to_utf8_or_raise("aXNWX9b"), bytes({'a', 'X', 195, 169}));
    try {
        all_ttfn_to_utf8_or_raise("model text\nX1!");
        FAIL() << "a truncated text was accepted";
    } catch (const EngineError& e) {
        // 11 is the offset of the unreadable X, counted from 0 with the newline at 10; the list
        // holds the codes of X, 1 and !.
        EXPECT_EQ(debug_text(e.term()),
                  "error(representation_error(unicode),unconvertible(11,.(88,.(49,.(33,[])))))");
    }
}

TEST(InternalEncoding, EveryCodePointRoundTripsThroughBothConversions) {
    std::string utf8;
    std::string internal;
    // Starts at 1 because 0 would come back as the replacement character. From 0x800 on, where
    // UTF-8 needs three bytes, steps of 37 keep the text short and still reach the four-byte
    // forms.
    for (CodePoint u = 1; u < 0x11000; u += (u < 0x800 ? 1 : 37)) {
        append_utf8(utf8, u);
        append_ttfn(internal, u);
    }
    EXPECT_EQ(all_utf8_to_ttfn(utf8), internal);
    EXPECT_EQ(to_utf8(internal), utf8);
}

}  // namespace
}  // namespace eng
