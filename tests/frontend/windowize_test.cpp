// Path clean-up for the front end: forbidden characters become blanks and a
// path level of blanks only becomes "_".
#include <gtest/gtest.h>

#include "terms/error.h"
#include "text/operators.h"
#include "terms/order.h"
#include "frontend/windowize.h"

namespace eng {
namespace {

class Windowize : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

TEST_F(Windowize, Paths) {
    struct Case {
        std::string_view path;  // internal text
        std::string_view clean;
    } const cases[] = {
        {"C:/Models/run?.vrl", "C:/Models/run .vrl"},  // one character, one blank
        {"a/ /b", "a/_/b"},
        {"a/   /b/   ", "a/_/b/_"},
        {" /x", " /x"},                                  // the level before the first slash stays
        {"a//b", "a//b"},                                // an empty level stays
        {"a/ x /b", "a/ x /b"},                          // a level with more than blanks keeps them
        {"C:\\m\\a.vrl", "C: m a.vrl"},                  // backslashes are no separators
        {"a/\n/b", "a/_/b"},                             // the line feed turns blank first
        {"*?\"<>|", "      "},
        {"a/\t/b:c", "a/\t/b:c"},                       // tab, colon and slash stay
        {"/ ", "/_"},
        {"", ""},
        {"/tmp/X9b/m.vrl", "/tmp/X9b/m.vrl"},            // internal text passes untouched
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowized_text(Term::atom_from_internal(c.path)), c.clean) << c.path;
        EXPECT_EQ(windowize(std::string_view(c.path)), c.clean) << c.path;
        EXPECT_TRUE(identical(windowize(Term::atom_from_internal(c.path)), Term::atom_from_internal(c.clean))) << c.path;
    }
}

TEST_F(Windowize, NumbersAndNumericTexts) {
    // The result is name-converted; the text keeps its characters for the
    // words that name files.
    EXPECT_TRUE(identical(windowize(Term::atom("123")), Term::integer(123)));
    EXPECT_TRUE(identical(windowize(Term::integer(42)), Term::integer(42)));
    EXPECT_EQ(windowized_text(Term::atom("007")), "007");
    EXPECT_EQ(windowized_text(Term::integer(-5)), "-5");
    EXPECT_TRUE(identical(stuff_blank_levels("12"), Term::integer(12)));
    EXPECT_TRUE(identical(stuff_blank_levels("a/ "), Term::atom("a/_")));
}

TEST_F(Windowize, NonPathsRaise) {
    EXPECT_THROW(windowize(Term::var()), EngineError);
    EXPECT_THROW(windowize(Term::compound("f", {Term::atom("a")})), EngineError);
}

TEST_F(Windowize, BadCharacters) {
    for (int code = 0; code < 256; ++code) {
        const bool bad = code == 92 || code == 42 || code == 63 || code == 34 || code == 60 || code == 62 ||
                         code == 124 || code == 10;
        EXPECT_EQ(replace_bad_char(code), bad ? 32 : code) << code;
    }
}

}  // namespace
}  // namespace eng
