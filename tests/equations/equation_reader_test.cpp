// Reading equation text that holds no number, in process.  Messages and
// numbers need the front end and are tested end to end; a scripted front
// end that answers everything with an error stands by so that an
// unexpected exchange fails loudly.
#include <gtest/gtest.h>

#include <string>

#include "equations/equation_reader.h"
#include "equations/legibility.h"
#include "equations/macro_table.h"
#include "helpers/scripted_front_end.h"
#include "terms/error.h"

namespace eng {
namespace {

class EquationReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_initial_state();
        reset_macros();
    }
    testing::ScriptedFrontEnd front_end;
};

// The equation terms the operator table gives, in functional notation.
TEST_F(EquationReaderTest, ReadsTheEquationFormsUnderTheEquationOperators) {
    const struct {
        const char* text;
        const char* term;
    } cases[] = {
        {"if c then a else b", "if(then(c,else(a,b)))"},
        {"if c1 then a elseif c2 then b else d", "if(then(c1,elseif(a,then(c2,else(b,d)))))"},
        {"c ? a : b", "?(c,:(a,b))"},
        {"a < b < c", "<(<(a,b),c)"},
        {"a = b == c", "==(=(a,b),c)"},
        {"x ^ y ^ z", "^(x,^(y,z))"},
        {"x ** y ** z", "**(x,**(y,z))"},
        {"a + b / c", "+(a,/(b,c))"},
        {"a / b % c", "%(/(a,b),c)"},
        {"p && q or r", "or(&&(p,q),r)"},
        {"p || q and r", "||(p,and(q,r))"},
        {"not p and q", "and(not(p),q)"},
        {"x = y, x + y", ",(=(x,y),+(x,y))"},
        {"Area + Width", "+(Area,Width)"},
        {"f()", "f()"},
        {"!done", "not(done)"},
        {"a != b", "!=(a,b)"},
        {"a ++ b", "++(a,b)"},
        {"of + to", "+(of,to)"},
        {"- a * b", "*(-(a),b)"},
        {"[a, b | T]", ".(a,.(b,T))"},
        {"a /* why */ + b", "+(a,b)"},
        {"'Rate'", "Rate"},
        {"\"kg\"", "\"kg\""},
        {"a%b", "a'%'b"},
        {"   ", "end_of_file"},
        {"/* nothing */", "end_of_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<EquationReading> reading;
        EXPECT_NO_THROW(reading = get_term(c.text)) << make_legible_for_prolog(c.text, false);
        ASSERT_TRUE(reading);
        EXPECT_TRUE(reading->error.is_nil());
        EXPECT_EQ(debug_text(reading->term), c.term);
    }
    EXPECT_TRUE(front_end.commands().empty());
}

TEST_F(EquationReaderTest, EmptyTextReadsAsTheEmptyAtomWithoutAnyExchange) {
    const std::optional<EquationReading> reading = get_term("");
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->term.is_atom(Atom("")));
    EXPECT_TRUE(reading->error.is_nil());
    EXPECT_TRUE(front_end.commands().empty());
}

// f() reads as f(''), the one argument being the empty atom.
TEST_F(EquationReaderTest, EmptyArgumentListIsTheEmptyAtom) {
    const std::optional<EquationReading> reading = get_term("f()");
    ASSERT_TRUE(reading);
    ASSERT_TRUE(reading->term.is_compound(Atom("f"), 1));
    EXPECT_TRUE(reading->term.arg(0).is_atom(Atom("")));
}

// A message needs the front end: its error reply passes out of get_term,
// after the read error was found.
TEST_F(EquationReaderTest, ReadErrorAsksTheFrontEndForItsMessage) {
    EXPECT_THROW(get_term("a b"), EngineError);
    const std::vector<std::string> sent = front_end.commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "ExpandMessage prolog_misparse");
}

TEST_F(EquationReaderTest, LineStartsAtCountsCharactersBeforeTheLine) {
    const std::string text = "ab\ncde\n\nf";
    const struct {
        int64_t line;
        std::optional<std::size_t> offset;
    } cases[] = {{1, 0}, {2, 3}, {3, 7}, {4, 8}, {5, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(line_starts_at(c.line, text), c.offset) << c.line;
    EXPECT_EQ(line_starts_at(1, ""), 0u);
    EXPECT_EQ(line_starts_at(2, "x\n"), 2u);
    EXPECT_EQ(line_starts_at(2, ""), std::nullopt);
}

// The error point must lie in the text the read was reading; otherwise no
// message can be cut out of it and nothing is sent.
TEST_F(EquationReaderTest, ErrorPointOutsideTheTextGivesNoMessage) {
    const auto report = [](const char* info) {
        return error_term(Term::compound("syntax_error", {Term::atom(info)}), Term::var());
    };
    EXPECT_FALSE(make_nice_error_message("ab\ncd", report("equation:3 (char:1) x")));
    EXPECT_FALSE(make_nice_error_message("ab\ncd", report("equation:2 (char:4) x")));
    EXPECT_FALSE(make_nice_error_message("ab", report("equation:1 (char:0) x")));
    EXPECT_TRUE(front_end.commands().empty());
}

}  // namespace
}  // namespace eng
