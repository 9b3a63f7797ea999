// Long initialiser texts broken into lines.
#include "codegen/line_breaking.h"

#include "program_text_test_support.h"

namespace eng::testing {
namespace {

std::string split(Language language, std::string_view text) {
    MemoryOutput out;
    split_lines(language, text, out);
    return out.text();
}

// The numbers from..to joined by `separator`.
std::string numbers(int from, int to, const char* separator) {
    std::string out;
    for (int n = from; n <= to; ++n) out += (n > from ? separator : "") + std::to_string(n);
    return out;
}

TEST(LineBreaking, BreaksAfterTheFirstClosingPairPastThirtyCharacters) {
    EXPECT_EQ(split(c, "{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {12, 13}}"),
              "{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},\n {12, 13}}");
    EXPECT_EQ(split(tcl, "{{1 2 3 4 5 6 7 8 9 10 11 12 13} {14 15}}"), "{{1 2 3 4 5 6 7 8 9 10 11 12 13} \\\n{14 15}}");
    // Counting starts afresh on each line.
    const std::string group = "{" + numbers(1, 12, ", ") + "}";
    EXPECT_EQ(split(c, "{" + group + ", " + group + ", " + group + "}"),
              "{" + group + ",\n " + group + ",\n " + group + "}");
}

TEST(LineBreaking, AClosingPairAtThirtyCharactersOrFewerDoesNotBreak) {
    const std::string thirty = "{" + std::string(27, 'x') + "},";
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(split(c, thirty + " {y}}"), thirty + " {y}}");
    EXPECT_EQ(split(c, "x" + thirty + " {y}}"), "x" + thirty + "\n {y}}");
    EXPECT_EQ(split(c, "{1, 2, 3}"), "{1, 2, 3}");
    EXPECT_EQ(split(tcl, ""), "");
}

// Elements of six characters (five in Tcl): the first separator past the
// 300th character follows 1050 (1059 in Tcl).
TEST(LineBreaking, AFlatListBreaksAfterTheFirstSeparatorPastThreeHundred) {
    const std::string text = "{" + numbers(1000, 1119, ", ") + "}";
    EXPECT_EQ(split(c, text),
              "{" + numbers(1000, 1050, ", ") + ",\n " + numbers(1051, 1101, ", ") + ",\n " + numbers(1102, 1119, ", ") + "}");
    const std::string tcl_text = "{" + numbers(1000, 1119, " ") + "}";
    EXPECT_EQ(split(tcl, tcl_text), "{" + numbers(1000, 1059, " ") + " \\\n" + numbers(1060, 1119, " ") + "}");
}

TEST(LineBreaking, ALineFeedOfTheTextAlwaysEndsALineWithoutBackslash) {
    EXPECT_EQ(split(c, "ab\ncd"), "ab\ncd");
    EXPECT_EQ(split(tcl, "ab\ncd\n"), "ab\ncd\n");
    EXPECT_EQ(split(tcl, "{" + numbers(1, 20, " ") + "}\n{x} y"), "{" + numbers(1, 20, " ") + "}\n{x} y");
}

// A break inside a C++ string literal, or after a blank that a backslash
// escapes in a Tcl word, would change the constant.
TEST(LineBreaking, NeverBreaksInsideAConstant) {
    const std::string literal = "\"" + std::string(30, 'x') + "}, \\\"}, y\"";
    EXPECT_EQ(split(c, "{{" + literal + "}, {2}}"), "{{" + literal + "},\n {2}}");
    const std::string word = std::string(310, 'w') + "\\ " + "x";
    EXPECT_EQ(split(tcl, "{" + word + " y}"), "{" + word + " \\\ny}");
}

}  // namespace
}  // namespace eng::testing
