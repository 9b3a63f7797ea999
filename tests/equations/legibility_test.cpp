#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>

#include "text/code_stream.h"
#include "equations/legibility.h"

namespace eng {
namespace {

std::string legible(std::string_view text) {
    return make_legible_for_prolog(text, [] { return true; });
}

TEST(Legibility, CommentToEndOfLineBecomesOneLineFeed) {
    const struct {
        std::string text;
        std::string legible;
    } cases[] = {
        {"", ""},
        {"f(x).\n", "f(x).\n"},
        {"f(x). % a note\ng(y).", "f(x). \ng(y)."},
        {"% heading\n%% more\nh.", "\n\nh."},
        {"f(x). % last line without line feed", "f(x). \n"},
        {"a.%\nb.", "a.\nb."},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(legible(text), expected);
    }
}

// A "%" that belongs to a quoted item or a block comment is not a comment:
// cutting there would change an atom or leave the block comment open.
TEST(Legibility, PercentInsideQuotesAndBlockCommentsStays) {
    const std::string kept[] = {
        "fmt('%d items'). % ok",
        "s(\"100%\"). % ok",
        "q('it''s 50%'). % ok",
        "e('a\\'%'). % ok",
        "c(0'%). % ok",
        "/* 50% done */ f. % ok",
        "b(`%`). % ok",
    };
    for (const std::string& text : kept) {
        SCOPED_TRACE(text);
        EXPECT_EQ(legible(text), text.substr(0, text.find(" % ok")) + " \n");
    }
}

TEST(Legibility, CommentFlagThatFailsKeepsTheComment) {
    int asked = 0;
    const std::string text = "a. % one\nb. % two\n'%'.";
    EXPECT_EQ(make_legible_for_prolog(text, [&] { return ++asked == 2; }), "a. % one\nb. \n'%'.");
    EXPECT_EQ(asked, 2) << "asked once per comment, never inside quotes";
}

TEST(Legibility, LibraryFileReadThroughCodeStreamLosesItsComments) {
    std::istringstream file("% library\nfn('\xc3\xa9', Y) :- Y = 1. % done\n");
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(
        file, [](std::string_view text) { return legible(text); });
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->text(), "\nfn('X9b', Y) :- Y = 1. \n");
}

}  // namespace
}  // namespace eng
