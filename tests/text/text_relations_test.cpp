/*
 * Checks the relations between terms and their text, in both directions, through atoms, code lists
 * and memory streams. A relation answers true after binding a variable it was given, false when
 * two given sides disagree, and raises EngineError when the arguments cannot be used. Results are
 * read from the variable that was passed in, so each call that should bind something gets a fresh
 * one. The fixture prepares the engine state before each test.
 */
#include <gtest/gtest.h>

#include "terms/error.h"
#include "text/operators.h"
#include "terms/order.h"
#include "text/text_relations.h"
#include "text/writer.h"

namespace eng {
namespace {

class TextRelations : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

Term a(const char* text) { return Term::atom(text); }
// Also takes characters: i('a') is the integer 97, the form a character has in a code list.
Term i(int64_t v) { return Term::integer(v); }
Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

TEST_F(TextRelations, WritersFixTheirOptions) {
    // The float gets its leading blank from both writers; they differ in quoting, here of the atom
    // with a capital and a space.
    EXPECT_EQ(sys_write_to_chars(f("f", {Term::flt(2.0), a("A b")})), "f( 2.0,A b)");
    EXPECT_EQ(sys_writeq_to_chars(f("f", {Term::flt(2.0), a("A b")})), "f( 2.0,'A b')");
    // The unquoted writer turns the number into a variable name, counting from 0 for A, so 1 gives
    // B. The quoting writer leaves the term as it is.
    EXPECT_EQ(sys_write_to_chars(f("$VAR", {i(1)})), "B");
    EXPECT_EQ(sys_writeq_to_chars(f("$VAR", {i(1)})), "'$VAR'(1)");
    EXPECT_EQ(sys_writeq_to_chars(f("=", {a("version"), Term::flt(9.4)})), "version= 9.4");
    EXPECT_EQ(sys_writeq_to_chars(f("=", {a("version"), i(10)})), "version=10");
    EXPECT_EQ(sys_writeq_to_chars(Term::list({Term::flt(1.0), Term::flt(-2.0)})), "[ 1.0, -2.0]");
}

// Model text records written as the model writer writes them come out as
// they went in.
TEST_F(TextRelations, ModelTextRecordsWriteBackAsTheyRead) {
    // Each record must already have the writer's exact layout, such as the blank before a float
    // but not before an integer, because the comparison is by text.
    const char* const records[] = {
        "source(program='RYN',version= 9.4,date='Sun Dec 13 05:05:49 GMT 2026')",
        "source(program='RYN',version=10,date='Sun Dec 13 05:05:49 GMT 2026')",
        "node(node00001,submodel,[node00002],[],[bounding_box=[20,20,220,160],internal_extent=[0,0,400,300]])",
        "properties([enum_types-[a,'B c']])",
        "arc(arc00001,node00002,node00001,flow,[attached=[],label='X9bt'],[curve=[ 10.5, -2.0, 1.0e+20]])",
        "node(node00003,variable,[],[equation=(x* 2.5+rate^2)/ 3.0,units=[kg= 1.0,s= -1.0]],[])",
    };
    for (const char* record : records) {
        std::string text = record;
        // The reader needs the full stop, but the writer adds none, so the result is compared with
        // the record without it.
        text += ".";
        EXPECT_EQ(sys_writeq_to_chars(sys_read_from_chars(text).term), record);
    }
}

TEST_F(TextRelations, ReadFromCharsNeedsTheFullStop) {
    const ReadTerm r = sys_read_from_chars("foo(X, bar).");
    EXPECT_EQ(r.term.name(), Atom("foo"));
    EXPECT_TRUE(r.term.arg(0).is_var());
    EXPECT_TRUE(r.term.arg(1).is_atom(Atom("bar")));
    EXPECT_THROW(sys_read_from_chars("foo(X, bar)"), EngineError);
    // Text of nothing but layout is the end of input and not an unfinished term, so it raises no
    // error.
    EXPECT_TRUE(sys_read_from_chars(" \n").term.is_atom(Atom("end_of_file")));
}

TEST_F(TextRelations, AtomCharsAlwaysGivesAnAtom) {
    const Term x = Term::var();
    // The digits would read as a number elsewhere; here they must stay an atom.
    ASSERT_TRUE(sys_atom_chars(x, code_list("12")));
    EXPECT_TRUE(x.is_atom(Atom("12")));
    const Term codes = Term::var();
    ASSERT_TRUE(sys_atom_chars(a("ab"), codes));
    EXPECT_TRUE(identical(codes, Term::list({i('a'), i('b')})));
    EXPECT_FALSE(sys_atom_chars(a("ab"), code_list("ba")));
    // With the atom unbound, the text has to come from the list, and a list with an open tail has
    // no definite text.
    EXPECT_THROW(sys_atom_chars(Term::var(), Term::cons(i('a'), Term::var())), EngineError);
}

TEST_F(TextRelations, AtomNumber) {
    const struct {
        const char* text;
        Term number;
    } table[] = {{"12", i(12)}, {"-3", i(-3)}, {"-3.5", Term::flt(-3.5)}, {"1.0e+20", Term::flt(1e20)}, {"0'a", i('a')}};
    for (const auto& c : table) {
        // A new variable for each row, since the one before is bound by then.
        const Term n = Term::var();
        ASSERT_TRUE(atom_number(a(c.text), n)) << c.text;
        EXPECT_TRUE(identical(n, c.number)) << c.text;
    }
    // The whole text must be one number, so blanks after it, inside it or behind the sign raise an
    // error and do not merely fail.
    for (const char* text : {"abc", "12 ", "1 2", "- 3", "", "12a"})
        EXPECT_THROW(atom_number(a(text), Term::var()), EngineError) << text;
    const Term x = Term::var();
    ASSERT_TRUE(atom_number(x, Term::flt(2.5)));
    EXPECT_TRUE(x.is_atom(Atom("2.5")));
    EXPECT_THROW(atom_number(Term::var(), Term::var()), EngineError);
}

TEST_F(TextRelations, TermToAtomBothWays) {
    const Term text = Term::var();
    ASSERT_TRUE(term_to_atom(f("f", {a("x"), a("A b"), Term::flt(2.0)}), text));
    EXPECT_TRUE(text.is_atom(Atom("f(x,A b,2.0)")));  // no hook: the float without its blank
    const Term t = Term::var();
    // The text needs no full stop here, unlike the text given to sys_read_from_chars.
    ASSERT_TRUE(term_to_atom(t, a("foo(X, bar)")));
    EXPECT_TRUE(t.is_compound(Atom("foo"), 2));
    EXPECT_TRUE(t.arg(0).is_var());
    EXPECT_FALSE(term_to_atom(a("baz"), a("foo.")));
}

TEST_F(TextRelations, MemoryStreams) {
    CodeStream in = open_chars_stream("one. two(X).");
    TermReader reader(in);
    // The reader keeps its place between calls and gives end_of_file once the terms are used up.
    EXPECT_TRUE(reader.read().term.is_atom(Atom("one")));
    EXPECT_TRUE(reader.read().term.is_compound(Atom("two"), 1));
    EXPECT_TRUE(reader.read().term.is_atom(Atom("end_of_file")));

    EXPECT_EQ(chars_from_stream([](std::string& s) { s += "hello"; return true; }), "hello");
    // A writer function that returns false loses its output: the result is empty, not "lost". An
    // exception thrown inside it passes through to the caller.
    EXPECT_FALSE(chars_from_stream([](std::string& s) { s += "lost"; return false; }));
    EXPECT_THROW(chars_from_stream([](std::string&) -> bool { raise_exception(Term::atom("aborted")); }), EngineError);
}

TEST_F(TextRelations, WriteCharsClosesAnOpenTail) {
    std::string out;
    const Term tail = Term::var();
    // Writing binds the open tail to the empty list, so the caller's own term is changed.
    sys_write_chars(out, Term::cons(i('h'), Term::cons(i('i'), tail)));
    EXPECT_EQ(out, "hi");
    EXPECT_TRUE(tail.is_nil());
    EXPECT_THROW(sys_write_chars(out, Term::list({a("x")})), EngineError);
    EXPECT_THROW(sys_write_chars(code_list("nowhere")), EngineError);  // no writer is asking its hook
}

// Returning false leaves the term to the writer. The hook ignores its string argument and uses the
// one-argument sys_write_chars, which finds the output of the writer that is asking it.
bool angle_hook(const Term& t, std::string&) {
    if (!t.is_atom(Atom("x"))) return false;
    sys_write_chars(code_list("<x>"));
    return true;
}

TEST_F(TextRelations, WriteCharsReachesTheWritersOutputFromAHook) {
    EXPECT_EQ(term_text(f("f", {a("x"), a("y")}), {false, false, angle_hook}), "f(<x>,y)");
}

TEST_F(TextRelations, CodeLists) {
    EXPECT_TRUE(identical(code_list("ab"), Term::list({i('a'), i('b')})));
    EXPECT_EQ(code_list_text(code_list("a\xb0")), "a\xb0");
    // Unusable lists give an empty result here instead of an error, and an open tail is refused,
    // not closed as sys_write_chars does.
    EXPECT_FALSE(code_list_text(Term::list({i(0)})));
    EXPECT_FALSE(code_list_text(Term::cons(i('a'), Term::var())));
}

}  // namespace
}  // namespace eng
