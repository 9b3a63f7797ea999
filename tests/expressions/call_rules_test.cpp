// The walk's application rule: calls of built-in functions, library
// procedures and operators, their units and values, the special forms,
// the prerequisites of changing values and the build errors of calls.
#include <gtest/gtest.h>

#include <regex>

#include "compile_goals.h"
#include "equations/macro_table.h"

namespace eng::testing {
namespace {

// References written as x:m stand for param(arr(this, x, []), m, [], _, []).
std::string refs(const std::string& text) {
    // The name part takes letters only, while the units part also takes digits, so that x:1 can
    // stand for a dimensionless reference. Compound units such as m*m cannot be written this way,
    // as the match ends at the first operator.
    static const std::regex reference("([A-Za-z]+):([A-Za-z0-9]+)");
    return std::regex_replace(text, reference, "param(arr(this, $1, []), $2, [], _, [])");
}

// Fixture that walks one expression at a time through make_intermediates. It supplies the unit ha,
// worth 10000 m*m, for the root cases, and the one-argument macro twice for the argument counts.
class CallRules : public CompileTest {
protected:
    void SetUp() override {
        CompileTest::SetUp();
        facts().assertz(term("unit_definition(ha, 10000*m*m)"));
        reset_macros();
        ASSERT_TRUE(add_macro(A("Local"), term("twice(x) = x * 2")));
    }
    // Removes the facts that tests assert and the trying_units rows that successful walks leave
    // behind, so that a later test does not find them. The base TearDown runs last, after the
    // fixture's own use of facts().
    void TearDown() override {
        reset_macros();
        for (const char* f : {"trying_units(_, _)", "function(_, _, _, _)", "sample(_)",
                              "fragment_expansion(_, _, _, _, _)", "table_data_is(_)"})
            facts().retractall(term(f));
        CompileTest::TearDown();
    }

    // The walk of Expr (x:u references expanded) for Comp in Context:
    // Units, the intermediates out and the result, or what it raised.
    std::string walked(const std::string& expr, const std::string& context = "[]", const std::string& phase = "1",
                       const std::string& comp = "$y") const {
        // Parsing all four parts as one term keeps a variable name used in both the expression and
        // the context the same variable.
        const Term args = term(with_ids("args(" + refs(expr) + ", " + comp + ", " + context + ", " + phase + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), args.arg(1), term("[y]"), args.arg(2), V(), term("[]"), term("[]"),
                            args.arg(3), V(), units, inst_out, result};
        try {
            // A false return and a raised error are told apart, since some cases expect the walk
            // to fail without an error.
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        const std::string out = shown(F("r", {units, inst_out, result}));
        return out.substr(2, out.size() - 3);
    }

    struct WalkCase {
        const char* expr;
        const char* outcome;
    };
    void expect_walks(std::initializer_list<WalkCase> cases, const std::string& context = "[]") const {
        for (const WalkCase& c : cases) EXPECT_EQ(walked(c.expr, context), c.outcome) << c.expr;
    }
};

TEST_F(CallRules, ReferenceShorthandExpands) {
    EXPECT_EQ(refs("sin(x:m)"), "sin(param(arr(this, x, []), m, [], _, []))");
    EXPECT_EQ(refs("a:km * b:m"), "param(arr(this, a, []), km, [], _, []) * param(arr(this, b, []), m, [], _, [])");
}

TEST_F(CallRules, SignatureRowsAreFoundByTheLoweredNameAndWrittenAsTheRowWritesThem) {
    expect_walks({
        {"'SIN'(x:1)", "1,[],part_result([],[],[made_at(x,[])],sin(arr(this,x,[])))"},
        {"cur_phase", "1,[],part_result([],[],[time],cur_phase)"},
    });
}

TEST_F(CallRules, CallsOfUnknownNamesOrWithTheWrongNumberOfArgumentsAreBuildErrors) {
    // The two numbers in wrong_no_of_args are the count given and the count taken: max(1, 2, 3)
    // reports 3 and 2. The name is reported as written, so 'MAX' keeps its capitals although the
    // row is found as max.
    expect_walks({
        {"rand('')", "raises wrong_no_of_args(rand(''),built-in,rand,0,2)"},
        {"max(1, 2, 3)", "raises wrong_no_of_args(max(1,2,3),built-in,max,3,2)"},
        {"'MAX'(1, 2, 3)", "raises wrong_no_of_args('MAX'(1,2,3),built-in,'MAX',3,2)"},
        {"foo(x:m)", "raises no_such_function(foo(param(arr(this,x,[]),m,[],A,[])),foo)"},
        {"twice(1, 2)", "raises wrong_no_of_args(twice(1,2),'Local',twice,2,1)"},
        {"sin(x:m)", "raises mismatched_units(sin,sin(param(arr(this,x,[]),m,[],A,[])),[m],[1])"},
    });
}

TEST_F(CallRules, AMismatchRetractsTheRowItReportsWhileASuccessLeavesItsRow) {
    // The mismatch has to come first: the row left by the successful call would make the check for
    // no rows fail.
    walked("sin(x:m)");
    EXPECT_FALSE(facts().first(term("trying_units(_, _)")));
    walked("sin(x:1)");
    EXPECT_TRUE(facts().first(term("trying_units(sin, [1])")));
}

TEST_F(CallRules, ALocalFunctionTheEquationUsedAndThatIsGoneIsNamed) {
    // Name and argument count must both match an entry: gone(1) matches gone/1 and is reported as
    // lost, while gone(1, 2) is just an unknown function.
    refine(id("y"), "uses_local_fns", term("[gone/1, other/2]"));
    EXPECT_EQ(walked("gone(1)"), "raises lost_user_defined_fn(gone(1),gone,1)");
    EXPECT_EQ(walked("gone(1, 2)"), "raises no_such_function(gone(1,2),gone)");
}

TEST_F(CallRules, ProductsAndQuotientsTakeTheirUnitsFromTheDimensionedOperand) {
    // For a:km * b:m the kilometres are converted by the factor 1000.0/1.0, so 2 km times 3 m
    // gives 6000 in m*m. With units any no factor is added and the result stays any.
    expect_walks({
        {"2 * x:m", "m,[],part_result([],[],[made_at(x,[])],2*arr(this,x,[]))"},
        {"2 / x:s", "1/s,[],part_result([],[],[made_at(x,[])],2/arr(this,x,[]))"},
        {"x:s / 2", "s,[],part_result([],[],[made_at(x,[])],arr(this,x,[])/2)"},
        {"a:km * b:m",
         "m*m,[],part_result([],[],[made_at(b,[]),made_at(a,[])],1*(1*(1000.0/1.0))*(arr(this,a,[])*arr(this,b,[])))"},
        {"a:any * b:m", "any,[],part_result([],[],[made_at(b,[]),made_at(a,[])],arr(this,a,[])*arr(this,b,[]))"},
    });
}

TEST_F(CallRules, DimensionlessOrBooleanProductsGoToTheOperatorRows) {
    expect_walks({
        {"2 * 3", "const_int,[],part_result([],[],[],2*3)"},
        {"a:boolean * b:m",
         "raises mismatched_units(*,param(arr(this,a,[]),boolean,[],A,[])*param(arr(this,b,[]),m,[],B,[]),"
         "[boolean,m],[1,1])"},
    });
}

TEST_F(CallRules, PowersAndRootsRaiseOrTakeRootsOfTheBaseUnits) {
    // The conversion to base units goes inside the root: 4 ha becomes 40000 m*m, whose root is 200
    // m. A dimensionless argument needs none of this and keeps the plain sqrt call.
    expect_walks({
        {"sqrt(x:ha)", "m,[],part_result([],[],[made_at(x,[])],(10000.0*arr(this,x,[]))^(1/2))"},
        {"x:ha ^ (1/2)", "m,[],part_result([],[],[made_at(x,[])],(10000.0*arr(this,x,[]))^(1/2))"},
        {"x:m ^ 2", "1*m*m,[],part_result([],[],[made_at(x,[])],arr(this,x,[])^2)"},
        {"sqrt(z:1)", "1,[],part_result([],[],[made_at(z,[])],sqrt(arr(this,z,[])))"},
    });
}

TEST_F(CallRules, ExponentsThatGiveNoUnitPowerAreBuildErrors) {
    facts().assertz(term("function('Local', half, const_ratio, [])"));
    // An exponent made of constants is worked out for the units but left as written in the value:
    // 4/(2*1) is 2 and gives m*m, while 1/(2*1) asks for a square root that m does not have. The
    // call to half gives no such number, so it falls to the operator's signature, which refuses m.
    expect_walks({
        {"x:m ^ (1/ -2)", "raises no_nth_root_for_units(m,-2)"},
        {"x:m ^ (4/(2*1))", "m*m,[],part_result([],[],[made_at(x,[])],(1.0*arr(this,x,[]))^(4/(2*1)))"},
        {"x:m ^ (1/(2*1))", "raises no_nth_root_for_units(1*m,2)"},
        {"x:m ^ half",
         "raises mismatched_units(^,param(arr(this,x,[]),m,[],A,[])^half,[m,const_ratio],[real,const_ratio])"},
    });
}

TEST_F(CallRules, SumsOfRatesAndDefaultsKeepTheFirstArgumentsUnits) {
    // The s of b is neither checked nor converted, and ++ is written out as a plain +. default
    // gives the value 0 but still waits for x.
    expect_walks({
        {"a:m ++ b:s", "m,[],part_result([],[],[made_at(b,[]),made_at(a,[])],arr(this,a,[])+arr(this,b,[]))"},
        {"default(x:s)", "s,[],part_result([],[],[made_at(x,[])],0)"},
    });
}

TEST_F(CallRules, ValuesThatChangeEveryStepWaitForTimeByTheNameAsWritten) {
    expect_walks({
        {"rand(1, 2)", "1,[],part_result([],[],[time],rand(1,2))"},
        {"'Rand'(1, 2)", "1,[],part_result([],[],[],rand(1,2))"},
    });
    // draw is not built in, so it needs a function row to be found at all; sample(draw) marks it
    // as a value that waits for time, as rand does.
    facts().assertz(term("function('Local', draw, real, [real])"));
    facts().assertz(term("sample(draw)"));
    EXPECT_EQ(walked("draw(1)"), "1,[],part_result([],[],[time],draw(1))");
}

TEST_F(CallRules, SofarMarksWhatItsArgumentWaitsFor) {
    const char* loop = "[set(I, loop(3, int))]";
    // The same reference is marked later(x) inside an enclosing loop and this_step(x) without one.
    // The capitalised name leaves the prerequisite unmarked. rand waits for time itself, not for a
    // made_at entry, and there the walk fails.
    EXPECT_EQ(walked("sofar(x:m)", loop), "m,[],part_result([],[],[made_at(later(x),[])],arr(this,x,[]))");
    EXPECT_EQ(walked("sofar(x:m)"), "m,[],part_result([],[],[made_at(this_step(x),[])],arr(this,x,[]))");
    EXPECT_EQ(walked("'SOFAR'(x:m)"), "m,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("sofar(rand(1, 2))"), "fails");
}

TEST_F(CallRules, SpecialFormsCarryThePositionOfTheTargetAmongTheNamesInUse) {
    // The added position comes first in stop and graph, last in stage_incr, and just before the
    // final argument in check_limit. Bare names such as c and d pass through as they are, though
    // elsewhere an unknown name is an error.
    expect_walks({
        {"stop(x:m)", "int,[],part_result([],[],[made_at(x,[])],stop_on_id(1,arr(this,x,[])))"},
        {"graph(x:m)", "1,[],part_result([],[],[made_at(x,[])],graph(1,arr(this,x,[])))"},
        {"stage_incr(x:m, 1, z:s, c, d, e)",
         "real,[],part_result([],[],[made_at(z,[]),made_at(x,[])],"
         "stage_incr(arr(this,x,[]),1,arr(this,z,[]),c,d,e,1))"},
        {"check_limit(x:m, b, c, d, 1, z:s)",
         "int,[],part_result([],[],[time,made_at(z,[]),made_at(x,[])],"
         "check_limit(arr(this,x,[]),b,c,d,1,1,arr(this,z,[])))"},
        {"stage_incr(x:m, 2, z:s, 3, 4, 5)",
         "raises no_such_function(stage_incr(param(arr(this,x,[]),m,[],A,[]),2,param(arr(this,z,[]),s,[],B,[]),3,4,5),"
         "stage_incr)"},
    });
    const Parsed p = parse("names([p, y, q | T])");
    Term r = V();
    // y is second in [p, y, q | T], hence the 2 in stop_on_id.
    ASSERT_TRUE(make_intermediates(WalkCall{term("stop(1)"), id("y"), term("[a, y]"), term("[]"), V(), term("[]"),
                                            term("[]"), I(1), p.term.arg(0), V(), V(), r}));
    EXPECT_EQ(shown(r), "part_result([],[],[],stop_on_id(2,1))");
    const Term open = V();
    // An unbound list of names is filled in by the walk: z is added and the tail stays open for
    // further names. r is replaced by a new variable because the first walk has already bound it.
    ASSERT_TRUE(make_intermediates(WalkCall{term("stop(1)"), id("y"), term("[z]"), term("[]"), V(), term("[]"),
                                            term("[]"), I(1), open, V(), V(), r = V()}));
    EXPECT_EQ(shown(open), "[z|A]");
}

TEST_F(CallRules, GraphInATrialCompileNeedsTheDialogsTableData) {
    EXPECT_EQ(walked("graph(x:m)", "[]", "dummy"),
              "raises missing_graph_or_table_data(graph(param(arr(this,x,[]),m,[],A,[])))");
    // The fact only has to be there: empty dims and current are enough for graph to be accepted.
    facts().assertz(term("table_data_is([dims = [], current = [], units = 1])"));
    EXPECT_EQ(walked("graph(x:m)", "[]", "dummy"), "1,[],part_result([],[],[made_at(x,[])],graph(1,arr(this,x,[])))");
}

// Nesting deeper than the walk allows is refused with an error, not a crash.
TEST_F(CallRules, AnExpressionNestedTooDeepIsRefused) {
    // The term is built in a loop and not parsed, so the depth is met by the walk itself. 1500
    // levels exceed the limit of 1000 named in the error, while the 100 levels below pass.
    Term deep = I(1);
    for (int i = 0; i < 1500; ++i) deep = F("sin", {deep});
    try {
        make_intermediates(WalkCall{deep, id("y"), term("[y]"), term("[]"), V(), term("[]"), term("[]"), I(1), V(), V(),
                                    V(), V()});
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(shown(e.term()), "expression_too_deep(1000)");
    }
    Term shallow = I(1);
    for (int i = 0; i < 100; ++i) shallow = F("sin", {shallow});
    EXPECT_TRUE(make_intermediates(WalkCall{shallow, id("y"), term("[y]"), term("[]"), V(), term("[]"), term("[]"),
                                            I(1), V(), V(), V(), V()}));
}

TEST_F(CallRules, WithoutATargetPositionTheTermIsUndecipherable) {
    // A closed list without y has no open tail to add it to, so no position can be given. The
    // second case has an empty list in place of [y], and raises even though the names in use are
    // unbound.
    const Term closed = term("[a, b]");
    EXPECT_THROW(make_intermediates(WalkCall{term("sin(1)"), id("y"), term("[y]"), term("[]"), V(), term("[]"),
                                             term("[]"), I(1), closed, V(), V(), V()}),
                 EngineError);
    try {
        make_intermediates(WalkCall{term("sin(1)"), id("y"), term("[]"), term("[]"), V(), term("[]"), term("[]"), I(1),
                                    V(), V(), V(), V()});
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(with_labels(shown(e.term())), "undecipherable_operand(sin(1),$y)");
    }
}

}  // namespace
}  // namespace eng::testing
