// The pre-pass over text that holds no number (numbers go through the front
// end and are tested end to end).  A scripted front end that answers every
// command with an error stands by, so that an unexpected exchange fails the
// test instead of waiting on the terminal.
#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>

#include "equations/legibility.h"
#include "equations/macro_table.h"
#include "helpers/scripted_front_end.h"
#include "terms/fact_store.h"
#include "text/code_stream.h"
#include "text/internal_encoding.h"

namespace eng {
namespace {

// One input with the text expected for it.
struct Case {
    std::string text;
    std::string legible;
};

class LegibilityTest : public ::testing::Test {
protected:
    // The macro heads decide how a name like if is written, so the built-in macros are put back
    // before each test. A test may therefore remove or add macro facts without affecting the next.
    void SetUp() override {
        set_up_initial_state();
        reset_macros();
    }
    void expect_legible(const std::vector<Case>& cases, bool strip_comments) {
        for (const Case& c : cases) {
            // The trace names the input, since a mismatch in the loop would not otherwise say
            // which case it belongs to.
            SCOPED_TRACE(c.text);
            EXPECT_EQ(make_legible_for_prolog(c.text, strip_comments), c.legible);
        }
        EXPECT_TRUE(front_end.commands().empty()) << "no number, no exchange";
    }
    testing::ScriptedFrontEnd front_end;
};

// Single quotes keep a leading capital or underscore from being read as a variable. A character in
// escaped form and the single byte B5 count as letters, so a name that holds them is quoted as one
// piece. Text made of symbols alone passes through unchanged.
TEST_F(LegibilityTest, NamesBecomeQuotedAtomsNeverVariables) {
    const std::string times = unicode_to_ttfn(0xD7), micro = "\xB5";
    expect_legible({{"Rate", "'Rate'"},
                    {"_x", "'_x'"},
                    {"x2_b", "'x2_b'"},
                    {"_", "'_'"},
                    {"a" + times + "b", "'a" + times + "b'"},
                    {micro + "g", "'" + micro + "g'"},
                    {"f(x, Y)", "'f'('x', 'Y')"},
                    {"", ""},
                    {"+*", "+*"}},
                   false);
}

// An operator of the reader stays one only as an equation operator (a row
// of the signature table) or a macro head; any other goes in parentheses,
// where the reader takes it as a plain atom.
TEST_F(LegibilityTest, OperatorNamesAreParenthesisedUnlessEquationOperatorsOrMacroHeads) {
    expect_legible({{"of", "(of)"},
                    {"to", "(to)"},
                    {"mod", "(mod)"},
                    {"rem", "(rem)"},
                    {"if", "'if'"},
                    {"then", "'then'"},
                    {"elseif", "'elseif'"},
                    {"xor", "'xor'"},
                    {"not", "'not'"},
                    {"is", "'is'"},
                    {"a mod b", "'a' (mod) 'b'"}},
                   false);
}

TEST_F(LegibilityTest, MacroHeadsDecideWhetherAnOperatorNameStaysAnOperator) {
    // With the macro facts gone, if is no longer a head and changes from quotes to parentheses.
    // Adding a macro for mod then does the reverse for mod alone, and the reset brings back the
    // first state of both. The table is thus consulted afresh on each call.
    facts().retractall(Term::compound("macro_expansion", {Term::var(), Term::var()}));
    expect_legible({{"if", "(if)"}}, false);
    facts().assertz(Term::compound(
        "macro_expansion", {Term::atom("Local"), Term::compound("-->", {Term::compound("mod", {Term::var()}), Term::atom("x")})}));
    expect_legible({{"mod", "'mod'"}, {"if", "(if)"}}, false);
    reset_macros();
    expect_legible({{"if", "'if'"}, {"mod", "(mod)"}}, false);
}

// In single quotes a backslash is doubled so that the reader gives back one. Text in double quotes
// becomes an atom that includes those quotes, and its backslashes are left as they are. A quote
// with no partner stays as a lone character and the name after it is quoted as usual. Outside
// quotes a backslash is dropped, so a\b gives two names side by side.
TEST_F(LegibilityTest, QuotedTextKeepsItsContent) {
    expect_legible({{"'a\\b'", "'a\\\\b'"},
                    {"'it''s'", "'it''s'"},
                    {"'%' /* x */", "'%' \n"},
                    {"'open", "''open'"},
                    {"\"kg\"", "'\"kg\"'"},
                    {"\"a\\nb\"", "'\"a\\nb\"'"},
                    {"\"open", "\"'open'"},
                    {"a\\b", "'a''b'"},
                    {"x'y'", "'x''y'"}},
                   false);
}

TEST_F(LegibilityTest, CommentsAndPercentSigns) {
    const std::vector<Case> either_mode = {
        {"a /* note */ b", "'a' \n 'b'"},
        {"/* note */", "\n"},
        {"/* a */ b */", "\n 'b' */"},
        {"/*/ a", "/*/ 'a'"},
        {"/* 'x */ y", "\n 'y'"},
    };
    expect_legible(either_mode, false);
    expect_legible(either_mode, true);
    // Without stripping, % is an ordinary character and is quoted as a name. With stripping, it
    // starts a comment only when a newline follows somewhere after it; the newline itself is kept.
    // On a last line without one, the % and the words after it stay as text.
    expect_legible({{"a%b", "'a''%''b'"}, {"a % b", "'a' '%' 'b'"}, {"a % b\nc", "'a' '%' 'b'\n'c'"}}, false);
    expect_legible({{"a. % note\nb.", "'a'. \n'b'."},
                    {"% one\n% two\n", "\n\n"},
                    {"a % last line", "'a' '%' 'last' 'line'"},
                    {"'50%' % c\n", "'50%' \n"}},
                   true);
}

// A blank goes between another operator and a minus sign, because the reader would otherwise take
// *- or =- as a single symbol. f() is given the argument '', as the reader has no compound with
// empty parentheses, but f( ) with a blank inside is left alone. A ! before a name becomes not,
// while != stays one quoted operator.
TEST_F(LegibilityTest, SignsAndEmptyArgumentLists) {
    expect_legible({{"x*-y", "'x'* -'y'"},
                    {"a--b", "'a'--'b'"},
                    {"a=-b", "'a'= -'b'"},
                    {"a\\-b", "'a'-'b'"},
                    {"f()", "'f'('')"},
                    {"f( )", "'f'( )"},
                    {"!flag", "not 'flag'"},
                    {"a!=b", "'a' '!=' 'b'"},
                    {"!!a", "not not 'a'"}},
                   false);
}

// Library files keep their anonymous variables; equation text never holds
// a variable.
TEST_F(LegibilityTest, LoneUnderscoreStaysAVariableOnlyInLibraryFiles) {
    // Only the underscore standing alone is left as a variable; _T is quoted in this mode too.
    expect_legible({{"function(first, _, [list(_)])", "'function'('first', _, ['list'(_)])"},
                    {"_T", "'_T'"}},
                   true);
    expect_legible({{"f(_)", "'f'('_')"}}, false);
}

TEST_F(LegibilityTest, DoubleBackslashesDoublesEachBackslashOnly) {
    EXPECT_EQ(double_backslashes(""), "");
    // In plain characters a\b\\c' becomes a\\b\\\\c': one backslash gives two, two give four, and
    // the quote is untouched.
    EXPECT_EQ(double_backslashes("a\\b\\\\c'"), "a\\\\b\\\\\\\\c'");
}

// A tab ends the sample only after a full stop: 7, tab, x is kept whole, while 7, full stop, tab,
// x gives 7. A full stop at the very end of the text stays in the sample. The length is capped at
// 255 characters, counted with an escape as one, so 254 digits and one escape just fit and the 9
// after them is cut off.
TEST_F(LegibilityTest, NumberSampleEndsAtLayoutBracesBackslashOrAFullStopBeforeLayout) {
    const std::string long_digits(300, '7');
    const std::string times = unicode_to_ttfn(0xD7);
    const struct {
        std::string rest;
        std::string sample;
    } cases[] = {
        {"2+b)", "2+b)"},
        {"3.5 kg", "3.5"},
        {"7. x", "7"},
        {"7.\tx", "7"},
        {"7\tx", "7\tx"},
        {"7.", "7."},
        {"1e3\n", "1e3"},
        {"2{x}", "2"},
        {"2}", "2"},
        {"2\\x", "2"},
        {"2\r", "2"},
        {"2.5.x", "2.5.x"},
        {long_digits, long_digits.substr(0, 255)},
        // an escape is one character, and the cut never splits one
        {std::string(254, '1') + times + "9", std::string(254, '1') + times},
    };
    for (const auto& c : cases) EXPECT_EQ(number_sample(c.rest), c.sample) << c.rest;
}

TEST_F(LegibilityTest, LibraryFileReadThroughCodeStreamLosesItsComments) {
    std::istringstream file("% library\nfunction('\xc3\xa9', _, []). % done\nk --> x.\n");
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(file, legible_library_text);
    // Stops the test here if no stream was made, since the next line reads through the optional.
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->text(), "\n'function'('X9b', _, []). \n'k' --> 'x'.\n");
}

}  // namespace
}  // namespace eng
