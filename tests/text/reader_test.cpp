/*
 * Drives the term reader through read_term_from_text, for a single text, and through a TermReader,
 * which takes term after term from a CodeStream. Results are mostly compared in canonical form,
 * which spells out the nesting that operators leave implicit, or as terms where the kind of a
 * number or the exact text of an atom matters. A faulty text raises an EngineError, from which the
 * tests take line, column and description. Each test sets up the operator table first, because the
 * nesting depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "terms/error.h"
#include "text/operators.h"
#include "terms/order.h"
#include "text/reader.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

class Reader : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

Term read(std::string_view text) { return read_term_from_text(text).term; }

// The syntax error that reading text raises, as its report.
SyntaxErrorReport read_error(std::string_view text, ReadOptions options = {}) {
    // Another kind of error and no error at all are both recorded as failures and give an empty
    // report, so the caller's own checks still run.
    try {
        read_term_from_text(text, std::move(options));
    } catch (const EngineError& e) {
        if (auto report = syntax_error_report(e.term())) return *report;
        ADD_FAILURE() << "not a syntax error: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no error for: " << text;
    return {};
}

struct Reading {
    const char* text;
    const char* term;  // canonical form
};

// The type of an operator settles the nesting: = is yfx, so a = b = c groups to the left, while
// the xfy operator ^ groups to the right. The % is quoted because a bare one starts a comment.
TEST_F(Reader, ReadsTheOperatorTableOfTheEngine) {
    const Reading table[] = {
        {"a is_connector from b to c.", "is_connector(a,to(from(b),c))"},
        {"n has_changed_class_refinement k from o to w.", "has_changed_class_refinement(n,from(k,to(o,w)))"},
        {"n has_class_refinement k of v.", "has_class_refinement(n,of(k,v))"},
        {"n is_root.", "is_root(n)"},
        {"x is_part_of y.", "is_part_of(x,y)"},
        {"if c then a else b.", "if(then(c,else(a,b)))"},
        {"if c1 then a elseif c2 then b else d.", "if(then(c1,elseif(a,then(c2,else(b,d)))))"},
        {"c ? a : b.", "?(c,:(a,b))"},
        {"a = b = c.", "=(=(a,b),c)"},
        {"a < b < c.", "<(<(a,b),c)"},
        {"a and b or c.", "or(and(a,b),c)"},
        {"a or b and c.", "or(a,and(b,c))"},
        {"a ** b ^ c.", "**(a,^(b,c))"},
        {"a ^ b ^ c.", "^(a,^(b,c))"},
        {"m >< g(x).", "><(m,g(x))"},
        {"p && q or r.", "or(&&(p,q),r)"},
        {"not p and q.", "and(not(p),q)"},
        {"a + b / c.", "+(a,/(b,c))"},
        {"a / b '%' c.", "%(/(a,b),c)"},
        {"p || q.", "||(p,q)"},
        {"a '!=' b.", "!=(a,b)"},
        {"x = 3, x + 1.", ",(=(x,3),+(x,1))"},
        {"a :- b, c ; d -> e.", ":-(a,;(,(b,c),->(d,e)))"},
        {"'is'(a, b) 'is' c.", "is(is(a,b),c)"},
    };
    for (const Reading& r : table) EXPECT_EQ(debug_text(read(r.text)), r.term) << r.text;
}

// As xfx at 700, =< takes at most 699 on either side, so a =< b cannot become the left operand of
// a second one.
TEST_F(Reader, ChainedNonAssociativeOperatorIsASyntaxError) {
    const SyntaxErrorReport e = read_error("a =< b =< c.");
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(e.column, 8);  // the second =<
    EXPECT_EQ(e.description, "operator expected");
}

// What touches the minus decides. A digit right behind it makes a negative number, unless an
// operand stands before it as in a-1. A bracket right behind it opens an argument list, so -(a, b)
// has two arguments, while - (a, b) has one, the comma term.
TEST_F(Reader, PrefixOperatorsAndTheirAtoms) {
    const Reading table[] = {
        {"- 1.", "-(1)"},         // a blank makes minus an operator
        {"-(1).", "-(1)"},
        {"- (1).", "-(1)"},
        {"- - a.", "-(-(a))"},
        {"f(-, a).", "f(-,a)"},  // an operator before a closing token is an atom
        {"[-].", ".(-,[])"},
        {"- = a.", "=(-,a)"},
        {"- (a, b).", "-(,(a,b))"},
        {"-(a, b).", "-(a,b)"},
        {"\\+ =(a, b, c).", "\\+(=(a,b,c))"},
        {"from from b.", "from(from(b))"},
        {"a - -1.", "-(a,-1)"},
        {"a-1.", "-(a,1)"},
        {"- a = b.", "=(-(a),b)"},
        {"(=) = a.", "=(=,a)"},
    };
    for (const Reading& r : table) EXPECT_EQ(debug_text(read(r.text)), r.term) << r.text;
    EXPECT_TRUE(identical(read("-1."), Term::integer(-1)));
    EXPECT_TRUE(identical(read("- 1.5."), Term::compound("-", {Term::flt(1.5)})));
    // An argument admits at most priority 999, and :- has 1200.
    EXPECT_EQ(read_error("f(:- a).").description, "operator priority clash");
}

TEST_F(Reader, Numbers) {
    struct Case {
        const char* text;
        Term value;
    } table[] = {
        {"42.", Term::integer(42)},
        {"-7.", Term::integer(-7)},
        {"9223372036854775807.", Term::integer(INT64_MAX)},
        {"-9223372036854775808.", Term::integer(INT64_MIN)},
        {"0'a.", Term::integer('a')},
        {"0'\\n.", Term::integer('\n')},
        {"0'''.", Term::integer('\'')},
        {"0x1F.", Term::integer(31)},
        {"0o17.", Term::integer(15)},
        {"0b101.", Term::integer(5)},
        {"2.5.", Term::flt(2.5)},
        {"1.0e+20.", Term::flt(1e20)},
        {"1.0e+020.", Term::flt(1e20)},  // three exponent digits, as some C libraries write
        {"1.5e-07.", Term::flt(1.5e-7)},
        {"1e10.", Term::flt(1e10)},
        {"-0.0.", Term::flt(-0.0)},
        {"0.10000000000000001.", Term::flt(0.1)},
        {"4.9e-324.", Term::flt(4.9e-324)},
    };
    for (const Case& c : table) EXPECT_TRUE(identical(read(c.text), c.value)) << c.text;
    // Behind a minus sign the same digits are INT64_MIN and read well, so the limit depends on the
    // sign.
    EXPECT_EQ(read_error("9223372036854775808.").description, "integer too large");
    EXPECT_EQ(read_error("1.0e999.").description, "float out of range");
}

TEST_F(Reader, QuotedItemsAndEscapes) {
    EXPECT_TRUE(identical(read("'A b'."), Term::atom("A b")));
    EXPECT_TRUE(identical(read("'don''t'."), Term::atom("don't")));
    EXPECT_TRUE(identical(read("'a\\\\b'."), Term::atom("a\\b")));
    EXPECT_TRUE(identical(read("'\\a\\b\\t\\n\\v\\f\\r'."), Term::atom("\a\b\t\n\v\f\r")));
    EXPECT_TRUE(identical(read("'\\x7f\\'."), Term::atom("\x7f")));
    EXPECT_TRUE(identical(read("'\\101\\'."), Term::atom("A")));
    EXPECT_TRUE(identical(read("'a\\\nb'."), Term::atom("ab")));  // a continued line
    // A code above 255 becomes its unit of the internal encoding.
    EXPECT_TRUE(identical(read("'\\x20AC\\'."), Term::atom_from_internal("XB5c"sv)));
    // Bytes 128 to 191 stand for themselves inside quotes, and their escape
    // reads the same.
    EXPECT_TRUE(identical(read("'\xb0'."), read("'\\xb0\\'.")));
    // A double-quoted item is the list of its character codes, not an atom.
    EXPECT_TRUE(identical(read("\"ab\"."), Term::list({Term::integer('a'), Term::integer('b')})));
    EXPECT_TRUE(identical(read("'[]'."), Term(atoms::nil)));
    EXPECT_TRUE(identical(read("[ ]."), Term(atoms::nil)));
    EXPECT_TRUE(identical(read("{}."), Term(atoms::curly)));
    // The text counts as internal encoding already, so X9b in quotes stays the unit of 233.
    EXPECT_TRUE(identical(read("'X9b'."), Term::atom_from_internal("X9b"sv)));
}

TEST_F(Reader, VariablesAreNamedInOrderOfFirstAppearance) {
    // Y stands at arguments 0 and 3, the bare _ at 2 and 4. A bare _ gets no entry in variables,
    // but _Z does.
    const ReadTerm r = read_term_from_text("foo(Y, X, _, Y, _, _Z).");
    ASSERT_EQ(r.variables.size(), 3u);
    EXPECT_EQ(r.variables[0].name, "Y");
    EXPECT_EQ(r.variables[1].name, "X");
    EXPECT_EQ(r.variables[2].name, "_Z");
    const Term& t = r.term;
    EXPECT_TRUE(t.arg(0).is_var());
    EXPECT_TRUE(identical(t.arg(0), t.arg(3)));     // Y twice is one variable
    EXPECT_FALSE(identical(t.arg(2), t.arg(4)));    // each _ is a fresh one
    EXPECT_TRUE(identical(t.arg(1), r.variables[1].variable));
}

// Lines and columns count from 1. A missing end is reported one behind the last character, at
// column 12 for eleven characters, but an unterminated quoted item at its opening quote.
TEST_F(Reader, SyntaxErrorsNameLineColumnAndWhat) {
    struct Case {
        const char* text;
        int line, column;
        const char* description;
    } table[] = {
        {"foo(X, bar)", 1, 12, "unexpected end of file"},
        {"foo(a b).", 1, 7, "operator expected"},
        {"f(a,\n  ).", 2, 3, "unexpected \")\""},
        {"a b.", 1, 3, "operator expected"},
        {"f(a.", 1, 4, "unexpected end of clause"},
        {"x = 'abc.", 1, 5, "unterminated quoted item"},
        {"x = 'a\\qb'.", 1, 7, "undefined escape sequence"},
        {"\n\n  a + \xe9.", 3, 7, "illegal character"},
        {"a + .", 1, 5, "unexpected end of clause"},
    };
    for (const Case& c : table) {
        const SyntaxErrorReport e = read_error(c.text);
        EXPECT_EQ(e.source, "user") << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_EQ(e.column, c.column) << c.text;
        EXPECT_EQ(e.description, c.description) << c.text;
    }
}

TEST_F(Reader, SyntaxErrorTermHasTheReportForm) {
    try {
        // The first option asks for a closing full stop, the second names the source in the
        // report.
        read_term_from_text("a b.", {true, "C:/models/a/model.pl"});
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(debug_text(e.term()),
                  "error(syntax_error(C:/models/a/model.pl:1 (char:3) operator expected),position(1,3))");
        const auto report = syntax_error_report(e.term());
        ASSERT_TRUE(report);
        EXPECT_EQ(report->source, "C:/models/a/model.pl");
        EXPECT_EQ(report->line, 1);
        EXPECT_EQ(report->column, 3);
    }
    // A term of another form gives an empty result, which read_error uses to tell other errors
    // apart.
    EXPECT_FALSE(syntax_error_report(Term::atom("aborted")));
}

TEST_F(Reader, StreamReadsTermAfterTermAndGoesOnAfterAFaultyOne) {
    // After each of the two faulty clauses, reading has to resume behind the next full stop, or
    // good terms after it would be lost.
    CodeStream stream("first(1).\nsecond(a b).\nthird('x. y').\n% note\nfourth('unclosed).\nfifth.\n");
    TermReader reader(stream);
    EXPECT_EQ(debug_text(reader.read().term), "first(1)");
    const auto expect_error_at = [&](int line, int column) {
        try {
            reader.read();
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            const auto report = syntax_error_report(e.term());
            ASSERT_TRUE(report);
            EXPECT_EQ(report->line, line);
            EXPECT_EQ(report->column, column);
        }
    };
    expect_error_at(2, 10);
    EXPECT_EQ(debug_text(reader.read().term), "third(x. y)");  // the full stop inside quotes is no end
    expect_error_at(5, 8);                                     // the quote runs on: the next full stop ends it
    EXPECT_EQ(debug_text(reader.read().term), "fifth");
    // Reading at the end gives end_of_file again and again instead of raising.
    EXPECT_EQ(debug_text(reader.read().term), "end_of_file");
    EXPECT_EQ(debug_text(reader.read().term), "end_of_file");
}

TEST_F(Reader, ClosedStreamCannotBeRead) {
    CodeStream stream("a.");
    TermReader reader(stream);
    // The reader already exists here, so it has to notice a stream closed later, and it raises
    // rather than giving end_of_file.
    stream.close();
    EXPECT_THROW(reader.read(), EngineError);
}

TEST_F(Reader, StreamPositionIsBehindTheFullStop) {
    CodeStream stream("source(version= 10.2).\nrest of the file");
    TermReader reader(stream);
    reader.read();
    // The point in 10.2 did not end the term, and the newline behind the full stop is still
    // unread.
    EXPECT_EQ(stream.rest(), "\nrest of the file");
}

TEST_F(Reader, WithoutFullStopOneTermRunsToTheEnd) {
    // With false, the end of the text closes the term, and a full stop becomes an error.
    const ReadOptions equation{false, "user"};
    EXPECT_EQ(debug_text(read_term_from_text("x ^ 2 ^ 3", equation).term), "^(x,^(2,3))");
    EXPECT_EQ(debug_text(read_term_from_text("   \n ", equation).term), "end_of_file");
    EXPECT_EQ(read_error("a b", equation).column, 3);
    EXPECT_EQ(read_error("a +", equation).column, 4);  // the error point is the end of the text
    EXPECT_EQ(read_error("a.", equation).description, "unexpected full stop");
}

// With one machine call for each level of nesting, this depth could exhaust the stack. The texts
// nest in list tails, in the right operand of the comma and in the operand of a prefix minus.
TEST_F(Reader, LongListsAndChainsUseNoMachineStack) {
    constexpr int n = 300000;
    std::string list = "[";
    std::string chain;
    std::string prefixes;
    for (int i = 0; i < n; ++i) {
        list += i ? ",x" : "x";
        chain += i ? ",x" : "x";
        prefixes += "- ";
    }
    list += "].";
    chain += ".";
    prefixes += "a.";
    Term t = read(list);
    int count = 0;
    // The check itself walks down by pointer in a loop, so it adds no recursion of its own.
    for (const Term* p = &t; p->deref().is_cons(); p = &p->deref().arg(1)) ++count;
    EXPECT_EQ(count, n);
    t = read(chain);
    // Between n items stand n - 1 commas, so the count starts with the last item, which has no
    // comma term of its own.
    count = 1;
    for (const Term* p = &t; p->deref().is_compound(atoms::comma, 2); p = &p->deref().arg(1)) ++count;
    EXPECT_EQ(count, n);
    t = read(prefixes);
    count = 0;
    for (const Term* p = &t; p->deref().is_compound(atoms::minus, 1); p = &p->deref().arg(0)) ++count;
    EXPECT_EQ(count, n);
}

}  // namespace
}  // namespace eng
