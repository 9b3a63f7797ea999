// References to stored values: members, array elements, identity
// components, values and passable forms.
#include "codegen/references.h"

#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using References = ProgramTextTest;

// Gives a failed result a text of its own, so successes and failures can be compared in the same
// way.
std::string shown(const std::optional<Term>& t) { return t ? text(*t) : "<fails>"; }

// In C++ a reference is already its value. Tcl needs a substitution: a plain name takes $, also
// with an index, because Tcl substitutes $i inside the parentheses. A name containing ${p} must go
// through [set ...], since $ cannot be put before a name that itself has to be substituted first.
// A compound term such as i+1 is computed by expr and the result is then used as the name to read.
TEST_F(References, ValueOfAReference) {
    const BothTargets table[] = {
        {"'this->x'", "'this->x'", "'[set this->x]'"},
        {"x", "x", "'$x'"},
        {"'x(1,$i)'", "'x(1,$i)'", "'$x(1,$i)'"},
        {"'x($i)'", "'x($i)'", "'$x($i)'"},
        {"'${p}::x'", "'${p}::x'", "'[set ${p}::x]'"},
        {"'a<1>::x'", "'a<1>::x'", "'[set a<1>::x]'"},
        {"i+1", "i+1", "'[set [expr i+1]]'"},
        {"'$i'*2", "'$i'*2", "'[set [expr $i*2]]'"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(text(refer_value(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(text(refer_value(tcl, term(row.input))), row.tcl) << row.input;
    }
}

// C++ passes an address, while Tcl passes the variable's name, so the reference goes through
// unchanged.
TEST_F(References, PassableFormOfAReference) {
    EXPECT_EQ(text(refer(c, a("x"))), "'&(x)'");
    EXPECT_EQ(text(refer(c, a("p->x"))), "'&(p->x)'");
    EXPECT_EQ(text(refer(tcl, a("${p}::x"))), "'${p}::x'");
}

// In C++ a dereferenced pointer needs parentheses, because -> binds tighter than *. In Tcl the
// braces end the variable name before ::, as $this::x would read x in a namespace called this. An
// empty pointer leaves the bare member name.
TEST_F(References, MembersOfAnInstance) {
    const struct {
        const char* pointer;
        const char* cxx;
        const char* tcl;
    } table[] = {
        {"this", "this->x", "${this}::x"},
        {"p2", "p2->x", "${p2}::x"},
        {"'*p'", "(*p)->x", "${*p}::x"},
        {"'p->next'", "p->next->x", "[set p->next]::x"},
        {"'a<1>'", "a<1>->x", "[set a<1>]::x"},
        {"'$q'", "$q->x", "[set $q]::x"},
        {"'p(1,$i)'", "p(1,$i)->x", "${p(1,$i)}::x"},
        {"''", "x", "x"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(w(make_struct_reference(c, term(row.pointer), a("x"))), row.cxx) << row.pointer;
        EXPECT_EQ(w(make_struct_reference(tcl, term(row.pointer), a("x"))), row.tcl) << row.pointer;
    }
}

// The two results differ only in Tcl: a qualified name is read with [set ...], a bare one with $.
TEST_F(References, MemberAndItsValue) {
    const auto [cxx_ref, cxx_value] = make_struct_reference_and_value(c, a("this"), a("x"));
    EXPECT_EQ(w(cxx_ref), "this->x");
    EXPECT_EQ(w(cxx_value), "this->x");
    const auto [tcl_ref, tcl_value] = make_struct_reference_and_value(tcl, a("this"), a("x"));
    EXPECT_EQ(w(tcl_ref), "${this}::x");
    EXPECT_EQ(w(tcl_value), "[set ${this}::x]");
    const auto [bare_ref, bare_value] = make_struct_reference_and_value(tcl, a(""), a("x"));
    EXPECT_EQ(w(bare_ref), "x");
    EXPECT_EQ(w(bare_value), "$x");
}

// ptr(f) marks an argument the callee writes. Only C++ shows the difference, since a Tcl name
// serves both reading and writing.
TEST_F(References, MembersAsArgumentsPassedForWritingOrNot) {
    EXPECT_EQ(w(msr_with_ptrs(c, a("p"), term("ptr(f)"))), "&(p->f)");
    EXPECT_EQ(w(msr_with_ptrs(c, a("p"), a("f"))), "p->f");
    EXPECT_EQ(w(msr_with_ptrs(tcl, a("p"), term("ptr(f)"))), "${p}::f");
    EXPECT_EQ(w(msr_with_ptrs(tcl, a("p"), a("f"))), "${p}::f");
}

TEST_F(References, ArrayElementsIndexedOutermostFirst) {
    const BothTargets table[] = {
        {"[]", "x", "x"},
        {"[i, j]", "'x[i][j]'", "'x(i,j)'"},
        {"['$i', 2]", "'x[$i][2]'", "'x($i,2)'"},
        {"[i-1]", "'x[i-1]'", "'x(i-1)'"},
        {"[2.5]", "'x[2.5]'", "'x( 2.5)'"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(shown(make_indexed_reference(c, a("x"), term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(shown(make_indexed_reference(tcl, a("x"), term(row.input))), row.tcl) << row.input;
    }
    // Indices that are not a proper list make the call fail; they are not dropped.
    EXPECT_EQ(shown(make_indexed_reference(c, a("x"), a("i"))), "<fails>");
    EXPECT_EQ(shown(make_indexed_reference(tcl, a("x"), term("[i|j]"))), "<fails>");
}

// For pop, C++ reads element 0, but Tcl takes the whole identity without lindex.
TEST_F(References, ComponentsOfAnInstanceIdentity) {
    const BothTargets table[] = {
        {"pop", "p->instanceid[0]", "[set ${p}::instanceid]"},
        {"2", "p->instanceid[2]", "[lindex [set ${p}::instanceid] 2]"},
        {"'$k'", "p->instanceid[$k]", "[lindex [set ${p}::instanceid] $k]"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(w(get_element_ref(c, a("p->instanceid"), term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(w(get_element_ref(tcl, a("${p}::instanceid"), term(row.input))), row.tcl) << row.input;
    }
}

// A single identifier stands alone; from two on, Tcl wraps them in [list ...] so that they form
// one word.
TEST_F(References, ContextIdentifiersOfIndexedNamespaces) {
    const BothTargets table[] = {
        {"[]", "''", "''"},
        {"[a]", "a", "a"},
        {"[3]", "3", "3"},
        {"[a, b]", "'a, b'", "'[list a b]'"},
        {"[a, b, c]", "'a, b, c'", "'[list a b c]'"},
        {"['$i', '$j']", "'$i, $j'", "'[list $i $j]'"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(shown(make_list_context_id(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(shown(make_list_context_id(tcl, term(row.input))), row.tcl) << row.input;
    }
    EXPECT_EQ(shown(make_list_context_id(tcl, a("ids"))), "<fails>");
}

}  // namespace
}  // namespace eng::testing
