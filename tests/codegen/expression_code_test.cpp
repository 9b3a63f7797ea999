// Expressions and references of the instructions as target expressions.
#include "codegen/expression_code.h"
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using ExpressionCode = ProgramTextTest;

// The text of the value (as the statement writer writes it), "fail" when
// there is none.
std::string value_text(Language language, const char* expression, const Term& used = term("[x, y | _]")) {
    // The default list is parsed anew on each call, so names added by one expression cannot reach
    // the next; a test that wants them shared passes its own list.
    const auto value = make_evaluation_routine(language, term(expression), used);
    return value ? w(*value) : "fail";
}

std::string scalar_text(Language language, const char* reference) {
    // Goes through make_scalar, which gives a place to assign to, where value_text gives something
    // to read.
    const auto scalar = make_scalar(language, term(reference), term("[x | _]"));
    return scalar ? w(*scalar) : "fail";
}

TEST_F(ExpressionCode, ReferencesAndSpecialFormsGiveTheirTargetValues) {
    // Indices in the instructions count from 1. C++ arrays count from 0, so i becomes i-1 and i+1
    // becomes plain i, while the constant 3 is left as 3-1; Tcl keeps the index as it is. In the
    // stage_incr row the left operand of the sum, p->s, is passed again as the first argument, so
    // the sum is handled as a whole and not operand by operand. Commands in Tcl take single words,
    // hence the inner [expr ...] around p->d*2.
    const BothTargets cases[] = {
        {"arr(p1, x, [glob(i, [])])", "p1->x[i-1]", "[set ${p1}::x($i)]"},
        {"arr(p1, x, [glob(i, []) + 1, 3])", "p1->x[i][3-1]", "[set ${p1}::x([expr $i+1],3)]"},
        {"arr('', g, [])", "g", "$g"},
        {"glob(n, [])", "n", "$n"},
        {"glob(g, 5)", "5", "5"},
        {"glob(g, glob(h, arr('', y, [])))", "y", "$y"},
        {"ind(p, pop)", "p->instanceid[0]", "[set ${p}::instanceid]"},
        {"ind(p, 2)", "p->instanceid[2]", "[lindex [set ${p}::instanceid] 2]"},
        {"is_new_instance(m)", "m->new_instance", "[set ${m}::new_instance]"},
        {"2.5", "2.5", "2.5"},
        {"time(3)", "ts[3]", "[glob_element ts 3]"},
        {"ind_time(1)", "ts[1]", "[glob_element ts 1]"},
        {"dt(2)", "dts[2]", "[glob_element dts 2]"},
        {"cur_phase", "ts[0]", "[glob_element ts 0]"},
        {"cur_step", "dts[0]", "[glob_element dts 0]"},
        {"assign(arr(p, x, []), arr(p, y, [])+1)", "p->x = p->y+1", "[set ${p}::x [expr [set ${p}::y]+1]]"},
        {"vorela_int(arr(p, x, []))", "(int)(p->x)", "int([set ${p}::x])"},
        {"graph(7, arr('', x, []))", "graphpoint(x, 7)", "[graphpoint $x 7]"},
        {"stop_on_id(7, arr('', x, []))", "stop_on_id(7, x)", "[stop_on_id 7 $x]"},
        {"arr(p, s, []) + stage_incr(arr(p, r, []), 1, arr(p, d, []) * 2, a4, a5, a6, a7)",
         "p->s+stage_incr(p->s, &(p->r), 1, p->d*2, a4, a5, a6, a7)",
         "[set ${p}::s]+[stage_incr ${p}::s ${p}::r 1 [expr [set ${p}::d]*2] a4 a5 a6 a7]"},
        {"check_limit(arr(p, v, []), lo, hi, arr(p, l, []))", "check_limit(p->v, lo, hi, &(p->l))",
         "[check_limit [set ${p}::v] lo hi ${p}::l]"},
        {"check_limit(arr(p, v, []), arr(p, l, []))", "check_limit(p->v, &(p->l))", "[check_limit [set ${p}::v] ${p}::l]"},
        {"ref_to(arr(p, pipe, []))", "&(p->pipe)", "${p}::pipe"},
        {"rand", "ryn_rand", "ryn_rand"},
        {"arctan(k) + abs(-1)", "atan(k)+myabs(-1)", "atan(k)+abs(-1)"},
        {"a / b", "(double)(a)/b", "double(a)/b"},
        {"choose(x > 1, 1, 0)", "x>1?1:0", "x>1?1:0"},
        {"some_constant", "some_constant", "some_constant"},
    };
    for (const BothTargets& k : cases) {
        EXPECT_EQ(value_text(c, k.input), k.cxx) << k.input;
        EXPECT_EQ(value_text(tcl, k.input), k.tcl) << k.input;
    }
}

// A routine called inside an expression that writes into a variable gets
// its address: in Tcl the variable's name, which expr reads only as a
// string, so it is written in double quotes there.
TEST_F(ExpressionCode, VariablesThatRoutinesInsideExpressionsWriteArePassedByAddress) {
    // Inside the double quotes Tcl still replaces $i, so with i at 3 the routine receives the name
    // s(3) and not the value of that element. The last row shows that this also holds for a call
    // deep in a larger expression.
    const BothTargets cases[] = {
        {"use_rand(arr(p, s, []))", "use_rand(&(p->s))", "use_rand(\"${p}::s\")"},
        {"use_rand(arr('', s, [glob(i, [])]))", "use_rand(&(s[i-1]))", "use_rand(\"s($i)\")"},
        {"retract_from_pipe(ref_to(arr(p, pipe, [])), 9)", "retract_from_pipe(&(p->pipe),9)",
         "retract_from_pipe(\"${p}::pipe\",9)"},
        {"2 * use_rand(arr(p, s, [])) + 1", "2*use_rand(&(p->s))+1", "2*use_rand(\"${p}::s\")+1"},
    };
    for (const BothTargets& k : cases) {
        EXPECT_EQ(value_text(c, k.input), k.cxx) << k.input;
        EXPECT_EQ(value_text(tcl, k.input), k.tcl) << k.input;
    }
}

TEST_F(ExpressionCode, AFormThatMatchedAndThenFailsFailsTheWholeEvaluation) {
    // These must not fall back to being copied like some_constant in the table above. check_limit
    // is accepted with two or four arguments and needs a reference as the last one, so 5 in that
    // place fails, as do other counts. One unbound variable is enough to fail a sum whose other
    // parts can be converted.
    for (const char* failing : {"graph(7, _)", "ref_to(5)", "assign(5, 1)", "check_limit(x, 5)", "check_limit(x)",
                                "check_limit", "1 + time(1) + _", "arr(p, x, [_]) + 1", "_"}) {
        EXPECT_EQ(value_text(c, failing), "fail") << failing;
        EXPECT_EQ(value_text(tcl, failing), "fail") << failing;
    }
}

TEST_F(ExpressionCode, GraphIdsAreNameNumbersOfTheUsedNamesList) {
    // The same list serves the first two calls, so numbers given out earlier must hold later: y is
    // already in second place, z is added as 3 and found there the second time, and w becomes 4.
    const Term used = term("[x, y | _]");
    EXPECT_EQ(value_text(c, "graph_id(y)", used), "2");
    EXPECT_EQ(value_text(c, "graph_id(z) + graph_id(z) + graph_id(w)", used), "3+3+4");
    EXPECT_EQ(unnumbered(text(used)), "[x,y,z,w|_]");
    // This list is closed, so there is no tail to take the new name and the call fails.
    EXPECT_EQ(value_text(c, "graph_id(z)", term("[x, y]")), "fail");
}

TEST_F(ExpressionCode, ScalarsAreReferencesThatCanBeAssigned) {
    // A Tcl command that sets a variable wants its name, so the outer $ is left off: g here
    // against $g as a value. Indices inside the name are still values. The brackets in (*q)->x are
    // needed because -> binds tighter than *. An unbound variable in place of the index list
    // counts as no index, but an unbound index inside a list fails, and so does a plain number.
    const BothTargets cases[] = {
        {"arr('', g, [])", "g", "g"},
        {"arr(p, x, [glob(i, []), j + 1, 3])", "p->x[i-1][j][3-1]", "${p}::x($i,[expr j+1],3)"},
        {"arr('*q', x, [])", "(*q)->x", "${*q}::x"},
        {"glob(n, [time(2)])", "n[ts[2]-1]", "n([glob_element ts 2])"},
        {"glob(n, _)", "n", "n"},
        {"glob(n, 5)", "fail", "fail"},
        {"time(2)", "fail", "fail"},
        {"arr(p, x, [_])", "fail", "fail"},
        {"arr(_, x, [])", "fail", "fail"},
        {"arr(p, _, [])", "fail", "fail"},
        {"glob(_, [])", "fail", "fail"},
    };
    for (const BothTargets& k : cases) {
        EXPECT_EQ(scalar_text(c, k.input), k.cxx) << k.input;
        EXPECT_EQ(scalar_text(tcl, k.input), k.tcl) << k.input;
    }
}

TEST_F(ExpressionCode, AFailedEvaluationLeavesTheUsedNamesListAsItWas) {
    const Term used = term("[x | _]");
    // On its own graph_id(new) would add its name in second place. When the other operand fails,
    // that binding must be undone, or the name would keep a number that no written code uses.
    EXPECT_FALSE(make_evaluation_routine(c, term("graph_id(new) + _"), used));
    EXPECT_EQ(unnumbered(text(used)), "[x|_]");
}

}  // namespace
}  // namespace eng::testing
