// Initial values of arrays, loops over array dimensions, namespace frames,
// local declarations and array indices.
#include "codegen/array_frames.h"
#include "codegen/declarations.h"
#include "codegen/initial_values.h"
#include "codegen/line_renderer.h"
#include "codegen/memory_statements.h"
#include "statement_writer_test_support.h"

#include <gmock/gmock.h>

namespace eng::testing {
namespace {

using ::testing::StartsWith;

using ArrayText = ProgramTextTest;

// Compares the generated text for arrays, loops, namespaces, declarations and indices with exact
// strings. Inputs are written as term text and parsed; results are either terms printed back as
// text or output collected in a MemoryOutput. A result that cannot be formed is an empty optional
// or false, which pairs_of turns into words so that refusals can stand in the same table as
// results. Where names are handed out, a list with an unbound tail records those in use, and the
// expected text shows how it has grown.
std::string pairs_of(const char* value) {
    const auto pairs = make_tcl_array_set(Term(atoms::nil), term(value));
    return pairs ? text(*pairs) : "no pairs";
}

// Each line gets its own newline, so an expected string also shows where one line ends and the
// next begins.
std::string lines(const std::vector<Term>& list) {
    std::string out;
    for (const Term& line : list) out += w(line) + "\n";
    return out;
}

// Nested positions are joined by commas: 3 in [[1, 2], [3, 4]] gets the key '2,1'. A level that
// begins with 'NULL' counts from 0, but only that level: in [['NULL', x], [y]] x is '1,1' and y is
// still '2,1'. A nested empty list is a value with a key of its own. A compound element or an open
// list gives no pairs at all.
TEST_F(ArrayText, TclArrayPairsNumberEachLevelFromOneOrFromZeroAfterNull) {
    const std::pair<const char*, const char*> table[] = {
        {"[a, b]", "[1,a,2,b]"},
        {"['NULL', a, b]", "[0,'NULL',1,a,2,b]"},
        {"[[1, 2], [3, 4]]", "['1,1',1,'1,2',2,'2,1',3,'2,2',4]"},
        {"[['NULL', x], [y]]", "['1,0','NULL','1,1',x,'2,1',y]"},
        {"[a, [], 2.5]", "[1,a,2,[],3,2.5]"},
        {"[]", "['',[]]"},
        {"[a, f(x)]", "no pairs"},
        {"[a | _]", "no pairs"},
    };
    for (const auto& [value, expected] : table) EXPECT_EQ(pairs_of(value), expected) << value;

    // Here the leading indices are given: below [2], counting from 0, p gets '2,0' and q '2,1'. A
    // plain value takes the given index as its whole key.
    EXPECT_EQ(text(*make_tcl_array_elts(term("[2]"), 0, term("[p, q]"))), "['2,0',p,'2,1',q]");
    EXPECT_EQ(text(*make_tcl_array_set(term("[3]"), a("v"))), "[3,v]");
}

TEST_F(ArrayText, InitialValuesInTcl) {
    const std::pair<const char*, const char*> table[] = {
        {"7", "    set m 7\n"},
        {"[]", "    set m []\n"},
        {"[a, b]", "array set m {1 a 2 b}\n"},
        {"[[1, 2], []]", "array set m {1,1 1 1,2 2 2 {}}\n"},
    };
    // The indent of 4 applies to the set of a single value, while array set starts at column 0.
    for (const auto& [value, expected] : table) {
        MemoryOutput out;
        EXPECT_TRUE(assign_initial_values(a("m"), term(value), 4, out)) << value;
        EXPECT_EQ(out.text(), expected) << value;
    }
    // The unusable element comes second, so this also checks that nothing is written before the
    // whole value is known to convert.
    MemoryOutput out;
    EXPECT_FALSE(assign_initial_values(a("m"), term("[a, g(1)]"), 4, out));
    EXPECT_EQ(out.text(), "");
}

// Twelve pairs are enough to force two breaks in each language. C++ can break after a comma; Tcl
// needs a backslash before the newline, which Tcl reads as a space even within braces.
TEST_F(ArrayText, InitialisersAreBrokenIntoLinesAsTheTargetReadsThem) {
    std::string list = "[";
    for (int n = 0; n < 12; ++n) list += std::string(n ? ", " : "") + "[" + std::to_string(n) + ", 0]";
    list += "]";
    MemoryOutput cxx, script;
    ASSERT_TRUE(swap_squares_for_curlies(c, term(list), cxx));
    ASSERT_TRUE(swap_squares_for_curlies(tcl, term(list), script));
    EXPECT_EQ(cxx.text(), "{{0, 0}, {1, 0}, {2, 0}, {3, 0},\n {4, 0}, {5, 0}, {6, 0}, {7, 0},\n"
                          " {8, 0}, {9, 0}, {10, 0}, {11, 0}}");
    EXPECT_EQ(script.text(), "{{0 0} {1 0} {2 0} {3 0} {4 0} \\\n{5 0} {6 0} {7 0} {8 0} {9 0} {10 0} \\\n{11 0}}");
    MemoryOutput plain;
    ASSERT_TRUE(swap_squares_for_curlies(c, a("x"), plain));
    EXPECT_EQ(plain.text(), "x");
}

TEST_F(ArrayText, LoopsOverArrayDimensions) {
    // The name loop is already taken, so the two counters become loop_0 and loop_1, and both are
    // added to the open list.
    const Parsed used = parse("[loop | Tail]");
    const auto loops = make_array_assignment(tcl, 4, term("[3, n]"), used.term);
    ASSERT_TRUE(loops);
    // Two dimensions, each indented by 4 from a start of 4, put the loop body at 12. The closing
    // lines come innermost first.
    EXPECT_EQ(loops->inner_indent, 12);
    EXPECT_EQ(text(loops->temps), "[[int,loop_0,[]],[int,loop_1,[]]]");
    EXPECT_EQ(text(Term::list(loops->index_refs)), "['$loop_0','$loop_1']");
    EXPECT_EQ(lines(loops->open),
              "    for {set loop_0 1} {3>= $loop_0} {incr loop_0} {\n"
              "        for {set loop_1 1} {n>= $loop_1} {incr loop_1} {\n");
    EXPECT_EQ(lines(loops->close), "        } ;# end(for,$loop_1)\n    } ;# end(for,$loop_0)\n");
    EXPECT_THAT(text(used.term), StartsWith("[loop,loop_0,loop_1|_"));

    // Without dimensions there is no loop, so the body stays at the indent it was given.
    const auto none = make_array_assignment(tcl, 8, Term(atoms::nil), term("_"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->inner_indent, 8);
    EXPECT_TRUE(none->open.empty() && none->close.empty() && none->index_refs.empty());
    EXPECT_EQ(text(none->temps), "[]");
}

TEST_F(ArrayText, TemporaryDeclarationsGoInFrontOfTheRest) {
    EXPECT_EQ(text(*add_temps(term("[[real, x, []]]"), term("[i, j]"), a("int"), i(0))),
              "[[int,i,0],[int,j,0],[real,x,[]]]");
    EXPECT_FALSE(add_temps(Term(atoms::nil), a("i"), a("int"), i(0)));
}

TEST_F(ArrayText, NamespaceFrames) {
    EXPECT_EQ(lines(declare_namespace(a("cells"), 0)),
              "namespace eval cells {\nsubmodel_decls\nproc_decls\n} ;# end(namespace,cells)\n");
    // The indent moves only the first and last line of the frame; the two lines between stay at
    // column 0.
    EXPECT_EQ(lines(declare_namespace(a("cells"), 4)),
              "    namespace eval cells {\nsubmodel_decls\nproc_decls\n    } ;# end(namespace,cells)\n");
}

TEST_F(ArrayText, SquaredSizes) {
    EXPECT_EQ(w(*squarify_dims(term("[10, 20]"))), "[10][20]");
    EXPECT_EQ(w(*squarify_dims(term("[n]"))), "[n]");
    EXPECT_EQ(text(*squarify_dims(Term(atoms::nil))), "''");
    EXPECT_FALSE(squarify_dims(a("n")));
}

TEST_F(ArrayText, LocalsAreDeclaredOncePerProcedure) {
    const Parsed p = parse("f(Used, Name)");
    const Term used = p["Used"], name = p["Name"];
    MemoryOutput out;
    // The first call binds the name and records decl(loop), so the second writes nothing. A name
    // that is already bound ignores the proposed one, as count does, while the unbound second must
    // avoid loop and becomes loop_0.
    declare(c, name, a("loop"), a("int"), used, 4, out);
    EXPECT_EQ(w(name), "loop");
    declare(c, name, a("loop"), a("int"), used, 4, out);
    declare(c, a("count"), a("ignored"), a("real"), used, 8, out);
    const Term second = Term::var();
    declare(tcl, second, a("loop"), a("int"), used, 0, out);
    EXPECT_EQ(out.text(), "    int loop;\n        double count;\nvariable loop_0\n");
    EXPECT_THAT(text(used), StartsWith("[loop,decl(loop),count,decl(count),loop_0,decl(loop_0)|_"));

    // A closed list has no tail in which to record the new name, so the call raises an error
    // instead of losing the record.
    EXPECT_THAT(raised([&] { declare(c, Term::var(), a("loop"), a("int"), term("[a]"), 0, out); }),
                ::testing::HasSubstr("partial_list"));
}

// Indices count from 1 and C++ arrays from 0. A trailing +1 cancels out; anything else gets -1
// appended without arithmetic, so 3 becomes 3-1. Tcl keeps the index as it is.
TEST_F(ArrayText, IndicesAimedAtTheTargetsArrays) {
    EXPECT_EQ(w(aim_at_array(c, term("i+1"))), "i");
    EXPECT_EQ(w(aim_at_array(c, term("i"))), "i-1");
    EXPECT_EQ(w(aim_at_array(c, i(3))), "3-1");
    EXPECT_EQ(w(aim_at_array(c, term("i+2"))), "i+2-1");
    EXPECT_EQ(w(aim_at_array(tcl, term("i+1"))), "i+1");
}

}  // namespace
}  // namespace eng::testing
