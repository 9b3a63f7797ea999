/*
 * Checks how decode_command turns a term into the text of a command: list elements are joined by
 * single spaces, nested lists are flattened, and some compound terms add brackets, quotes or
 * formatted text. Whole strings are compared, so every space counts. The float text and the hook
 * that writes it are also tested directly, because a float brings a leading space of its own,
 * apart from the one that joins words.
 */
#include <gtest/gtest.h>

#include <limits>

#include "text/command_words.h"
#include "terms/error.h"
#include "text/operators.h"
#include "text/text_relations.h"

namespace eng {
namespace {

class CommandWords : public ::testing::Test {
protected:
    // Runs before each test body, and the tables are locals of those bodies, so their terms are
    // built after the state is set up.
    void SetUp() override { set_up_initial_state(); }
};

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t v) { return Term::integer(v); }
Term fl(double v) { return Term::flt(v); }
Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

// An empty word keeps both of its separators, so a, nil, b gives two spaces, and so does an
// unbound variable in the middle. In x, 2.5 the second space belongs to the float. A compound with
// no known form, foo(1), gives empty text and no error.
TEST_F(CommandWords, WordForms) {
    const struct {
        Term command;
        const char* text;
    } table[] = {
        {Term(atoms::nil), ""},
        {Term::list({Term(atoms::nil)}), ""},
        {Term::list({a("PutText"), Term(atoms::nil)}), "PutText "},
        {Term::list({a("a"), Term::list({a("b"), a("c")}), a("d")}), "a b c d"},
        {Term::list({a("a"), Term(atoms::nil), a("b")}), "a  b"},
        {Term::list({a("x"), fl(2.5)}), "x  2.5"},
        {f("br", {Term::list({a("a"), a("b")})}), "{a b}"},
        {f("br", {Term(atoms::nil)}), "{}"},
        {f("br", {fl(2.5)}), "{ 2.5}"},
        {f("sqb", {a("x")}), "[x]"},
        {f("dq", {a("hello")}), "\"hello\""},
        {a("a b"), "a b"},
        {i(-7), "-7"},
        {fl(-7.0), " -7.0"},
        {fl(123.456), " 123.456"},
        {f("write", {f("f", {a("x"), a("A b")})}), "f(x,A b)"},
        {f("writeq", {f("f", {a("x"), a("A b")})}), "f(x,'A b')"},
        {f("write", {Term::list({fl(1.5)})}), "[ 1.5]"},
        {f("write", {f("$VAR", {i(1)})}), "B"},
        {f("writeq", {f("$VAR", {i(1)})}), "'$VAR'(1)"},
        {f("format", {a("~w-~w"), Term::list({a("a"), a("b")})}), "a-b"},
        {f("format", {a("~w"), a("a")}), "a"},
        {f("chars", {code_list(" {x}")}), " {x}"},
        {f("foo", {i(1)}), ""},
        {Term::list({a("a"), Term::var(), a("b")}), "a  b"},
        {Term::cons(a("a"), a("b")), "a b"},
        {Term::list({a("ChangeObjectTitle"), f("br", {Term::list({a("x"), i(3)})})}), "ChangeObjectTitle {x 3}"},
    };
    for (const auto& c : table) EXPECT_EQ(decode_command(c.command), c.text) << debug_text(c.command);
}

// The texts match C's %.14g with .0 added where no point is left: 1e13 still fits in fourteen
// digits, 1e14 turns to exponent form, and 0.1 + 0.2 rounds to 0.3.
TEST_F(CommandWords, FloatRule) {
    const struct {
        double value;
        const char* text;
    } table[] = {
        {2.0, " 2.0"},
        {0.5, " 0.5"},
        {-3.0, " -3.0"},
        {1e20, " 1.0e+20"},
        {1e-5, " 1.0e-05"},
        {1.5e-7, " 1.5e-07"},
        {1e13, " 10000000000000.0"},
        {1e14, " 1.0e+14"},
        {2.0 / 3.0, " 0.66666666666667"},
        {-0.0, " -0.0"},
        {0.1 + 0.2, " 0.3"},
    };
    for (const auto& c : table) {
        const auto text = trim_float(fl(c.value));
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(text) << c.value;
        EXPECT_EQ(*text, c.text);
    }
    EXPECT_FALSE(trim_float(i(2)));
    EXPECT_FALSE(trim_float(a("x")));
}

// C writes non-finite values as inf and nan; the float rule fails for all of
// them and the writer's own Inf, -Inf and NaN stand in the command.
TEST_F(CommandWords, NonFiniteFloatsAreWrittenAsTheFrontEndReadsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(trim_float(fl(inf)));
    EXPECT_FALSE(trim_float(fl(-inf)));
    EXPECT_FALSE(trim_float(fl(nan)));
    // These words have no leading space, unlike x, 2.5 above, so single spaces separate them.
    EXPECT_EQ(decode_command(Term::list({a("x"), fl(inf), fl(-inf), fl(nan)})), "x Inf -Inf NaN");
    EXPECT_EQ(decode_command(f("write", {f("f", {fl(-inf)})})), "f(-Inf)");
}

TEST_F(CommandWords, HookWritesFloatsOnly) {
    // Starts non-empty to show that the hook appends and does not overwrite.
    std::string out = "x";
    EXPECT_TRUE(rt_portray(fl(2.0), out));
    EXPECT_EQ(out, "x 2.0");
    EXPECT_FALSE(portray(i(2), out));
    EXPECT_FALSE(portray(a("a"), out));
    EXPECT_EQ(out, "x 2.0");
}

TEST_F(CommandWords, FormatWordPassesTheFormattersError) {
    try {
        decode_command(Term::list({a("x"), f("format", {a("~w-~w"), a("a")})}));
        // FAIL records a failure and returns without throwing, so the handler below can't hide a
        // missing error.
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(debug_text(e.term().arg(0)), "format(not enough arguments)");
    }
}

}  // namespace
}  // namespace eng
