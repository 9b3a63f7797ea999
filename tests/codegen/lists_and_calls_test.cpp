// Argument and braced lists, calls and parameter lists.
#include "codegen/lists_and_calls.h"

#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using ListsAndCalls = ProgramTextTest;

// An empty result reads as "<fails>", so an unexpected failure shows up as a text mismatch instead
// of dereferencing an empty optional.
std::string shown(const std::optional<std::string>& text) { return text ? *text : "<fails>"; }

TEST_F(ListsAndCalls, ArgumentAndBracedListsNestAndPrintFloatsWithABlank) {
    // make_arg_string leaves the outermost list without braces, so [[[x]]] gives {{x}}. The blank
    // before a float belongs to the number and comes on top of the separator: [3.0, 1.0e20, 0.1]
    // starts with one blank and in Tcl has two between its elements.
    const BothTargets table[] = {
        {"[]", "", ""},
        {"[a, b, c]", "a, b, c", "a b c"},
        {"[1, [2, 3], []]", "1, {2, 3}, {}", "1 {2 3} {}"},
        {"[[[x]]]", "{{x}}", "{{x}}"},
        {"[1.5, 2]", " 1.5, 2", " 1.5 2"},
        {"[3.0, 1.0e20, 0.1]", " 3.0,  1.0e+20,  0.1", " 3.0  1.0e+20  0.1"},
        {"[i+1, f(x, y)]", "i+1, f(x,y)", "i+1 f(x,y)"},
        {"['$i', 'a b']", "$i, a b", "$i a b"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(shown(make_arg_string(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(shown(make_arg_string(tcl, term(row.input))), row.tcl) << row.input;
        EXPECT_EQ(shown(make_list_chars(c, term(row.input))), "{" + std::string(row.cxx) + "}") << row.input;
        EXPECT_EQ(shown(make_list_chars(tcl, term(row.input))), "{" + std::string(row.tcl) + "}") << row.input;
    }
    EXPECT_EQ(shown(make_list_chars(c, term("[1.5, 2]"))), "{ 1.5, 2}");
}

TEST_F(ListsAndCalls, ListsThatAreNoProperListsFail) {
    for (const char* input : {"a", "[a|b]", "[a, [b|c]]", "f(x)"}) {
        EXPECT_FALSE(make_arg_string(c, term(input))) << input;
        EXPECT_FALSE(make_list_chars(tcl, term(input))) << input;
    }
    // A tail that is still unbound makes no proper list either, just like the atom tail of [a|b].
    EXPECT_FALSE(make_arg_string(c, Term::cons(a("a"), Term::var())));
}

TEST_F(ListsAndCalls, CallsAsStatementsAndAsValues) {
    // C++ writes a call alike as statement and as value, so one column serves both; a Tcl value
    // stands in square brackets to be substituted. In [f, 2.5] the second blank of "f  2.5" is the
    // float's own.
    const struct {
        const char* call;
        const char* cxx;
        const char* tcl_statement;
        const char* tcl_value;
    } table[] = {
        {"[f, a, b]", "f(a, b)", "f a b", "[f a b]"},
        {"[f]", "f()", "f", "[f]"},
        {"[step_list, '$p', [1, 2]]", "step_list($p, {1, 2})", "step_list $p {1 2}", "[step_list $p {1 2}]"},
        {"[f, 2.5]", "f( 2.5)", "f  2.5", "[f  2.5]"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(shown(make_procedure_call(c, term(row.call))), row.cxx) << row.call;
        EXPECT_EQ(shown(make_procedure_call_chars(c, term(row.call))), row.cxx) << row.call;
        EXPECT_EQ(shown(make_procedure_call(tcl, term(row.call))), row.tcl_statement) << row.call;
        EXPECT_EQ(shown(make_procedure_call_chars(tcl, term(row.call))), row.tcl_value) << row.call;
    }
    // An empty list has no procedure name to call.
    EXPECT_FALSE(make_procedure_call(c, term("[]")));
    EXPECT_FALSE(make_procedure_call_chars(c, term("[f|x]")));
    EXPECT_EQ(command_substitute(c, "f(a)"), "f(a)");
    EXPECT_EQ(command_substitute(tcl, "f a"), "[f a]");
}

TEST_F(ListsAndCalls, ParameterListsTypeEachNameInCxx) {
    // C++ maps the model's types, so real and length both become double, while 'int**' stands as
    // given; Tcl keeps just the names.
    const BothTargets table[] = {
        {"[]", "", ""},
        {"[[int, id], [real, x]]", "int id, double x", "id x"},
        {"[[int, id], ['int**', dims]]", "int id, int** dims", "id dims"},
        {"[[boolean, on], [m, length], [class_template(delay, real), d]]", "BOOLEAN on, double length, delay<double> d",
         "on length d"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(shown(make_param_string(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(shown(make_param_string(tcl, term(row.input))), row.tcl) << row.input;
    }
    // Tcl writes no types, yet a parameter that is not a [type, name] pair fails there too.
    for (const char* bad : {"[x]", "[[int]]", "[[int, id], [real]]", "[[int, id, x]]", "params"}) {
        EXPECT_FALSE(make_param_string(c, term(bad))) << bad;
        EXPECT_FALSE(make_param_string(tcl, term(bad))) << bad;
    }
}

}  // namespace
}  // namespace eng::testing
