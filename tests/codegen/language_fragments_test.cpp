// Statement pieces of either target language.
#include "codegen/language_fragments.h"

#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using Fragments = ProgramTextTest;

// The value is written as a term and not evaluated. A float brings a space of its own, which gives
// two after the equals sign, and atoms such as '$j' lose their quotes.
TEST_F(Fragments, AssignmentsWriteTheValueInPrintForm) {
    const BothTargets table[] = {
        {"1", "i = 1", "set i 1"},
        {"2.5", "i =  2.5", "set i  2.5"},
        {"3.0", "i =  3.0", "set i  3.0"},
        {"'$j'+1", "i = $j+1", "set i $j+1"},
        {"f(x, 1.0e20)", "i = f(x, 1.0e+20)", "set i f(x, 1.0e+20)"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(make_assignment(c, a("i"), term(row.input)), row.cxx) << row.input;
        EXPECT_EQ(make_assignment(tcl, a("i"), term(row.input)), row.tcl) << row.input;
    }
    EXPECT_EQ(make_assignment(c, a("p->x[2]"), i(0)), "p->x[2] = 0");
    // The target must be an atom in both languages; a compound or a number raises a type error
    // before any text is returned.
    EXPECT_NE(raised([] { make_assignment(c, term("f(x)"), i(1)); }).find("type_error(atom,f(x))"), std::string::npos);
    EXPECT_NE(raised([] { make_assignment(tcl, i(3), i(1)); }).find("type_error(atom,3)"), std::string::npos);
}

// Only the integers 1 and -1 have short forms in C++. The float 1.0 is not taken as 1 and is
// written out, and 0.1 appears with 17 significant digits.
TEST_F(Fragments, IncrementsByStep) {
    const BothTargets table[] = {
        {"1", "++i", "incr i"},
        {"-1", "--i", "incr i -1"},
        {"2", "i += 2", "incr i 2"},
        {"1.0", "i += 1.0", "incr i 1.0"},
        {"0.1", "i += 0.10000000000000001", "incr i 0.10000000000000001"},
        {"'$n'-1", "i += $n-1", "incr i $n-1"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(make_increment_expr(c, a("i"), term(row.input)), row.cxx) << row.input;
        EXPECT_EQ(make_increment_expr(tcl, a("i"), term(row.input)), row.tcl) << row.input;
    }
}

// In C++ an operator term needs brackets, or the star would bind to dims alone. Tcl ends a
// variable name at the minus sign, so p->next is read with set instead of a dollar sign.
TEST_F(Fragments, PointersResolvedAndDeclared) {
    const BothTargets table[] = {
        {"p", "*p", "$p"},
        {"'*p'", "**p", "$*p"},
        {"'p->next'", "*p->next", "[set p->next]"},
        {"dims-1", "*(dims-1)", "[set [expr dims-1]]"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(w(resolve_pointer(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(w(resolve_pointer(tcl, term(row.input))), row.tcl) << row.input;
    }
    EXPECT_NE(raised([] { resolve_pointer(c, i(5)); }).find("type_error(atom,5)"), std::string::npos);
    // Declaring twice stacks two stars in C++. Tcl has no pointer types, so the name comes back
    // unchanged.
    EXPECT_EQ(w(declare_pointer(c, declare_pointer(c, a("xmeta")))), "**xmeta");
    EXPECT_EQ(w(declare_pointer(tcl, declare_pointer(tcl, a("xmeta")))), "xmeta");
}

// C++ gets one pair of brackets for each index and none for an empty list. In Tcl the angle
// brackets are part of the name and are written even when empty; two or more indices are joined by
// a list command, while a single one stands bare.
TEST_F(Fragments, InstancesOfASubmodelArray) {
    const BothTargets table[] = {
        {"[]", "sub", "sub<>"},
        {"['$loop']", "sub[$loop]", "sub<$loop>"},
        {"[i, j]", "sub[i][j]", "sub<[list i j]>"},
        {"['$loop', '$loop_0']", "sub[$loop][$loop_0]", "sub<[list $loop $loop_0]>"},
        {"[2]", "sub[2]", "sub<2>"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(w(*make_indexed_namespace(c, a("sub"), term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(w(*make_indexed_namespace(tcl, a("sub"), term(row.input))), row.tcl) << row.input;
    }
    // The indices must form a list, so a bare atom gives no value.
    EXPECT_FALSE(make_indexed_namespace(tcl, a("sub"), a("i")));
}

// C++ gets a real != term that can be built into larger conditions, while Tcl gets one atom with
// the finished command. Both results are nonzero when the pointers differ.
TEST_F(Fragments, PointerComparisons) {
    const Term cxx = ptr_compare(c, a("p"), i(0));
    EXPECT_EQ(w(cxx), "p!=0");
    EXPECT_TRUE(cxx.is_compound(Atom("!="), 2));
    const Term t = ptr_compare(tcl, a("$p"), i(0));
    EXPECT_EQ(text(t), "'[string compare $p 0]'");
    EXPECT_EQ(w(ptr_compare(tcl, a("$p"), a("$q"))), "[string compare $p $q]");
}

TEST_F(Fragments, CommentsOpenAndCloseAroundTheirText) {
    // The semicolon lets a Tcl comment follow a command on the same line. The newline comes from
    // end_comment and is what closes the comment in Tcl.
    for (const auto& [language, comment] : {std::pair{c, "/* note */\n"}, std::pair{tcl, ";# note\n"}}) {
        MemoryOutput out;
        start_comment(language, out);
        out.write("note");
        end_comment(language, out);
        EXPECT_EQ(out.text(), comment);
    }
}

}  // namespace
}  // namespace eng::testing
