// The text helpers of the information queries and the context search: size
// prefixes, suffix joining, case folding and the infix test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/context_search.h"
#include "interaction/info_queries.h"
#include "terms/term.h"

namespace eng {
namespace {

TEST(InfoTexts, SizePrefixesJoinTheSizesOutermostFirst) {
    EXPECT_EQ(to_text_prefix(Term::list({})), "");
    EXPECT_EQ(to_text_prefix(Term::list({Term::integer(10)})), "10 of ");
    EXPECT_EQ(to_text_prefix(Term::list({Term::integer(3), Term::atom("var"), Term::integer(4)})), "3xvarx4 of ");
    EXPECT_FALSE(to_text_prefix(Term::atom("kg")));
}

TEST(InfoTexts, TheSuffixSkipsEmptyTexts) {
    EXPECT_EQ(build_suffix({}), "");
    EXPECT_EQ(build_suffix({"", "from a", "", "to b"}), "from a to b");
    EXPECT_EQ(build_suffix({"kg", "", ""}), "kg");
}

TEST(InfoTexts, SquintingFoldsOnlyAToZAndLineFeeds) {
    EXPECT_EQ(squint_at("Rate\nOF Growth_2"), "rate of growth_2");
    // Bytes beyond ASCII, and the letters of escapes, fold as they stand.
    EXPECT_EQ(squint_at("\xc3\x89t\xc3\xa9"), "\xc3\x89t\xc3\xa9");
    EXPECT_EQ(squint_at("{}[]@\t"), "{}[]@\t");
}

TEST(InfoTexts, InfixesAreUnbrokenRuns) {
    EXPECT_TRUE(is_infix("", ""));
    EXPECT_TRUE(is_infix("", "rate"));
    EXPECT_TRUE(is_infix("at", "rate"));
    EXPECT_TRUE(is_infix("rate", "rate"));
    EXPECT_FALSE(is_infix("rte", "rate"));
    EXPECT_FALSE(is_infix("rates", "rate"));
}

}  // namespace
}  // namespace eng
