/*
 * Checks, with inputs beside expected outputs, how text becomes Tcl words and is split back into
 * elements, how a path divides into folder and file, and how free text is bent into an identifier.
 * The wider tables are walked by one loop that streams the input into the failure message, so a
 * failing row names itself. Tests build their own terms and leave nothing for one another, so
 * their order is free. Where a function can refuse its input, the refusal is checked too, as an
 * empty result or as an EngineError.
 */
#include <gtest/gtest.h>

#include "frontend/command_door.h"
#include "terms/error.h"
#include "frontend/front_lists.h"
#include "terms/order.h"
#include "text/text_relations.h"
#include "support/text_utils.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

Term a(const char* text) { return Term::atom(text); }

TEST(Argify, EscapesEveryCharacterSpecialToTcl) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "{}"},
        {" ", "\\ "},
        {"a\nb", "a\\nb"},
        {"\r\t", "\\r\\t"},
        {"\v\f", "\\v\\f"},
        {"[x]", "\\[x\\]"},
        {"a\\b", "a\\\\b"},
        {"$x;y", "\\$x\\;y"},
        {"{\"}", "\\{\\\"\\}"},
        {"#,.()", "#,.()"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(argify(in), out) << in;
    // The braces for empty text come from argify alone: the escaping step has no character to work
    // on and gives nothing back.
    EXPECT_EQ(escape_nasties(""), "");
}

// Braces are used only when the text would come back unchanged from inside them. A backslash, a
// newline or unbalanced braces force escaping instead. Counting braces is not enough: "} {" has
// one of each but closes before it opens, so it is escaped, its blank included.
TEST(TextWord, BracesWhenTheyKeepTheTextElseEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "{plain}"},
        {"a b", "{a b}"},
        {"", "{}"},
        {"{x} y", "{{x} y}"},
        {"}", "\\}"},
        {"{", "\\{"},
        {"} {", "\\}\\ \\{"},
        {"a\\b", "a\\\\b"},
        {"line\nfeed", "line\\nfeed"},
        {"[exec rm x]", "{[exec rm x]}"},
        {"$x", "{$x}"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(text_word_text(in), out) << in;
}

TEST(SplitPathChars, FolderAndFile) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* whole;
    };
    // The split falls at the last slash, or after the drive colon when there is no slash; a
    // backslash does not separate. The whole path is folder, slash and file joined again, which is
    // why "C:m.vrl" comes back as "C:/m.vrl".
    const Case cases[] = {
        {"a/b/c.vrl", "a/b", "c.vrl", "a/b/c.vrl"},
        {"/x", "", "x", "/x"},
        {"a/", "a", "", "a/"},
        {"C:m.vrl", "C:", "m.vrl", "C:/m.vrl"},
        {"C:\\dir\\m.vrl", "C:", "\\dir\\m.vrl", "C:/\\dir\\m.vrl"},
    };
    for (const Case& c : cases) {
        const auto parts = split_path_chars(c.path);
        // An assertion, since the lines below dereference the result.
        ASSERT_TRUE(parts) << c.path;
        EXPECT_EQ(parts->folder, c.folder) << c.path;
        EXPECT_EQ(parts->file, c.file) << c.path;
        EXPECT_TRUE(parts->path.is_atom(Atom(c.whole))) << c.path;
    }
    // With neither slash nor colon there is no result at all, which differs from the empty folder
    // given for "/x".
    EXPECT_FALSE(split_path_chars("model.vrl"));
    EXPECT_FALSE(split_path_chars(""));
}

TEST(AlphanumericOnly, MakesIdentifiers) {
    const Term c = a("c"), tcl = a("tcl");
    EXPECT_EQ(alphanumeric_only(a("Tank level"), c).text(), "Tank_level");
    EXPECT_EQ(alphanumeric_only(a(""), c).text(), "anon");
    EXPECT_EQ(alphanumeric_only(a("   "), c).text(), "anon");
    // The number is taken as its text 3.5: the leading digit cannot start a C name and the point
    // cannot continue one, so both become underscores and only the 5 stays.
    EXPECT_EQ(alphanumeric_only(Term::flt(3.5), c).text(), "__5");
    EXPECT_EQ(alphanumeric_only(a("2nd"), c).text(), "_nd");
    EXPECT_EQ(alphanumeric_only(a("a\xB5"), c).text(), "a_") << "micro sign is not a C letter";
    EXPECT_EQ(alphanumeric_only(a("a\xB5"), tcl).text(), "a\xB5");
    // Built from internal text on purpose: text passed as C++ text has its X rewritten to the
    // escape XNW, which would change the input.
    EXPECT_EQ(alphanumeric_only(Term::atom_from_internal("Xab_9"sv), c).text(), "Xab_9") << "escape letters survive";
    EXPECT_EQ(alphanumeric_only(a("x"), Term::var()).text(), "x");
}

TEST(LetterClasses, LanguageDecidesTheLatinLetters) {
    const Term c = a("c"), tcl = a("tcl"), open = Term::var();
    EXPECT_TRUE(uppercase(c, 'Q'));
    EXPECT_FALSE(uppercase(c, 200));
    EXPECT_TRUE(uppercase(tcl, 200));
    // Codes 215 and 247 lie in the middle of the Latin letter ranges without being letters, so a
    // plain range check would fail here.
    EXPECT_FALSE(uppercase(tcl, 215)) << "multiplication sign";
    EXPECT_FALSE(lowercase(tcl, 247)) << "division sign";
    EXPECT_TRUE(lowercase(tcl, 181));
    EXPECT_FALSE(lowercase(open, 181)) << "an unbound language unifies with c";
    // The language matched c only while the question was answered; the caller's variable must come
    // back unbound.
    EXPECT_TRUE(open.is_var());
    EXPECT_EQ(starter_only('9', c), '_');
    EXPECT_EQ(starter_only('_', c), '_');
    EXPECT_EQ(starter_only('k', c), 'k');
    EXPECT_EQ(continuer_only("a-9 Z", c), "a_9_Z");
}

TEST(TrimNonprinters, KeepsInnerBlanks) {
    EXPECT_EQ(trim_nonprinters("  a b  "), "a b");
    EXPECT_EQ(trim_nonprinters("\t\n"), "anon");
    EXPECT_EQ(trim_nonprinters(""), "anon");
}

TEST(ReplaceChar, OneCharacterForAnother) {
    EXPECT_TRUE(identical(*replace_char(a("."), a("a.b.c"), a("_")), a("a_b_c")));
    // The character to replace must be exactly one character long; a longer one fails rather than
    // matching as a substring.
    EXPECT_FALSE(replace_char(a(".."), a("a.b"), a("_")));
    // The new text is read again as a term, so 1x2 with x replaced by 0 is the integer 102, not an
    // atom.
    EXPECT_TRUE(identical(*replace_char(a("x"), a("1x2"), Term::integer(0)), Term::integer(102)));
}

// Gives the text of a word whose first argument is a code list, the form both bracketize and
// safe_list return.
std::string word_text(const Term& word) { return *code_list_text(word.arg(0)); }

TEST(ListWords, BracketizeAndSafeList) {
    // Each element gets its own braces inside the outer pair, and a nested list adds one more
    // level.
    EXPECT_EQ(word_text(bracketize(Term::list({a("a"), a("b c")}))), "{{a} {b c}}");
    EXPECT_EQ(word_text(bracketize(Term::list({Term::list({a("a"), a("b")}), a("c")}))), "{{{a} {b}} {c}}");
    EXPECT_EQ(word_text(bracketize(a("a"))), "{a}");
    EXPECT_EQ(word_text(bracketize(Term::list({}))), "{}");
    // Here the elements are escaped rather than braced, and only the list as a whole gets braces.
    // A lone atom, as below, is escaped without them.
    EXPECT_EQ(word_text(safe_list(Term::list({a("a"), a("b c"), Term::list({})}))), "{a b\\ c {}}");
    EXPECT_EQ(word_text(safe_list(a(""))), "{}");
    EXPECT_EQ(word_text(safe_list(a("{x}"))), "\\{x\\}");
    EXPECT_EQ(word_text(safe_list(Term::compound("f", {a("x")}))), "f(x)");
}

TEST(EngineSideSplitters, NewChopListAndPlChopList) {
    using Elements = std::vector<std::string>;
    // This splitter wants a blank after the last element, so "a b " splits and "a b" throws below;
    // pl_chop_list takes the end of the text as the end of an element.
    EXPECT_EQ(new_chop_list("a b "), (Elements{"a", "b"}));
    EXPECT_EQ(new_chop_list("{a b} c "), (Elements{"a b", "c"}));
    // A closing brace ends an element only when a blank follows. In {a}{b} the scan therefore runs
    // on to the last brace, and stripping the outer pair leaves a}{b.
    EXPECT_EQ(new_chop_list("{a}{b} c "), (Elements{"a}{b", "c"}));
    EXPECT_EQ(new_chop_list("  {} x "), (Elements{"", "x"}));
    try {
        new_chop_list("a {b ");
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().is_atom(Atom("Incomplete argument {b  at end of line")));
    }
    EXPECT_THROW(new_chop_list("a b"), EngineError);

    EXPECT_EQ(*pl_chop_list("a b"), (Elements{"a", "b"}));
    EXPECT_EQ(*pl_chop_list("{a b} c"), (Elements{"a b", "c"}));
    EXPECT_EQ(*pl_chop_list("{a}{b} c"), (Elements{"a}{b", "c"}));
    EXPECT_EQ(*pl_chop_list("{}"), (Elements{""}));
    // An escaped opening brace still holds the blank inside its element, but the backslash and
    // both braces are kept in the result.
    EXPECT_EQ(*pl_chop_list("\\{a b} c"), (Elements{"\\{a b}", "c"}));
    EXPECT_FALSE(pl_chop_list("a {b"));
}

}  // namespace
}  // namespace eng
