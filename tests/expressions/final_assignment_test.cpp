// The compile entry of a component's equation: the block it gives, the
// conversion into the component's units, the build error report, and the
// intermediate that takes the component's place.
#include <gtest/gtest.h>

#include <regex>

#include "compile_goals.h"
#include "expressions/build_error_report.h"

namespace eng::testing {
namespace {

class FinalAssignment : public CompileTest {
protected:
    // The final assignment of Expr for component Comp whose own element is
    // Target, shown as its Actions, OtherMakes, Context, Prerequisites and
    // InstOut, or what it raised.
    std::string assigned(const std::string& expr, const std::string& target = "elt([], y, m-[])",
                         const std::string& comp = "$y", const std::string& substitutions = "[]") const {
        const Term args = term(with_ids("args(" + expr + ", " + comp + ", " + target + ", " + substitutions + ")"));
        const Term out = term("out(Actions, OtherMakes, Context, Prerequisites, InstOut)");
        try {
            if (!final_assignment(args.arg(0), args.arg(1), args.arg(2), args.arg(3), I(1), I(1), term("[]"), V(),
                                  out.arg(0), out.arg(1), out.arg(2), out.arg(3), out.arg(4)))
                return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        return shown(out);
    }
};

TEST_F(FinalAssignment, AReferenceInOtherUnitsIsConvertedWhereEquationsCarryUnits) {
    EXPECT_EQ(assigned("elt([], x, km-[])"),
              "out([assign(arr(this,y,[]),arr(this,x,[])*(1000.0/1.0))],[],[],[made_at(x,[])],[])");
    EXPECT_EQ(assigned("elt([], x, km-[])", "elt([], p, m-[])", "$p"),
              "out([assign(arr(this,p,[]),arr(this,x,[]))],[],[],[made_at(x,[])],[])");
    EXPECT_EQ(assigned("elt([], x, m-[])"), "out([assign(arr(this,y,[]),arr(this,x,[]))],[],[],[made_at(x,[])],[])");
}

// A number without references, and a dimensionless value, go into a
// component with units unconverted.
TEST_F(FinalAssignment, PlainNumbersAndDimensionlessValuesAreStoredAsTheyAre) {
    EXPECT_EQ(assigned("2.5", "elt([], y, s-[])"), "out([assign(arr(this,y,[]),2.5)],[],[],[],[])");
    EXPECT_EQ(assigned("0", "elt([], y, s-[])"), "out([assign(arr(this,y,[]),0)],[],[],[],[])");
    EXPECT_EQ(assigned("elt([], x, 1-[])", "elt([], y, s-[])"),
              "out([assign(arr(this,y,[]),arr(this,x,[]))],[],[],[made_at(x,[])],[])");
}

TEST_F(FinalAssignment, TheValuesLoopsOpenAroundTheComponentsOwnPath) {
    EXPECT_EQ(assigned("elt([sm(s, this, P, fm_loop([], [], _, _))], x, m-[3])",
                       "elt([sm(s, this, Q, fm_loop([], [], _, _))], y, m-[])"),
              "out([assign(arr(A,y,[B]),arr(A,x,[B]))],[],"
              "[set(B,loop(3,const_int)),sm(s,this,A,fm_loop([],[],C,D))],"
              "[made_at(x,[set(B,loop(3,const_int)),sm(s,this,A,fm_loop([],[],C,D))])],[])");
    // A population's instances are enumerated before a value is read in them.
    EXPECT_EQ(assigned("elt([sm(pop, this, P, vm_loop(pop, [int], [], _))], x, m-[])"),
              "out([assign(arr(this,y,[none]),arr(A,x,[]))],[],[sm(pop,this,A,vm_loop(pop,[int],[],B))],"
              "[enumerate(pop),made_at(x,[sm(pop,this,A,vm_loop(pop,[int],[],B))])],[])");
}

// A retrieval picks one instance: the population member by its ids, the
// grid cell's neighbour by its direction.  The value it gives has no
// dimension of the retrieval, so the component's own element is assigned.
TEST_F(FinalAssignment, AValueRetrievedFromOneInstanceGivesTheComponentNoIndex) {
    const std::string out = assigned("element(elt([sm(pop, this, P, vm_loop(pop, [int], [], _))], x, m-[]), 3)");
    EXPECT_EQ(out.substr(0, out.find("],[enumerate")),
              "out([assign(arr(this,y,[]),arr(A,x,[]))],[],"
              "[sm(pop,this,A,vm_retrieve(pop,1,[3])),sm(pop,this,A,vm_loop(start_only,B,C,D))")
        << out;
}

// The component's own instance term is not bound by its compile.
TEST_F(FinalAssignment, TheComponentsOwnPathStaysUnbound) {
    const Parsed target = parse("elt([sm(s, O, P, K)], y, m-[])");
    const Term actions = V();
    ASSERT_TRUE(final_assignment(term("elt([sm(s, this, R, fm_loop([], [], _, _))], x, m-[])"), id("y"),
                                 target.term, term("[]"), I(1), I(1), term("[]"), V(), actions, V(), V(), V(), V()));
    EXPECT_EQ(shown(target.term), "elt([sm(s,A,B,C)],y,m-[])");
    // Both are read in the one instance of s that the block runs in.
    EXPECT_EQ(shown(actions), "[assign(arr(A,y,[]),arr(A,x,[]))]");
}

// The associated value's path substitution is undone for the block only
// through an exclusive relation.
TEST_F(FinalAssignment, AnExclusiveRelationPutsTheSubstitutionBackIntoTheContext) {
    const Term a = named("a", "submodel", id("top")), b = named("b", "submodel", id("top"));
    relation("r", a, b, false);
    relation("q", b, a, true);
    const std::string reference = "input(in_assoc, elt([sm(b, this, P, fm_loop([], [], _, _))], x, m-[]), $R, m)";
    const std::string subs =
        "[path_substitution([sm(a, this, PA, fm_loop([], [], _, _))], [sm(b, this, PB, fm_loop([], [], _, _))], $R)]";
    const auto context_of = [&](const std::string& role) {
        std::string r = reference, s = subs;
        r.replace(r.find("$R"), 2, role);
        s.replace(s.find("$R"), 2, role);
        const std::string out = assigned(r, "elt([], y, m-[])", "$y", s);
        return out.substr(out.find("],[],") + 5, out.find(",[made_at") - out.find("],[],") - 5);
    };
    EXPECT_EQ(context_of("$r"), "[sm(a,this,B,fm_loop([],[],C,D))]");
    EXPECT_EQ(context_of("$q"), "[sm(b,this,A,fm_loop([],[],B,C))]");
}

class BuildErrors : public FinalAssignment {
protected:
    void SetUp() override {
        FinalAssignment::SetUp();
        facts().assertz(term("error_free(build)"));
        drain_log();
    }
    static bool build_error_free() { return facts().first(term("error_free(build)")); }
};

TEST_F(BuildErrors, OtherDimensionsAreReportedAndTheBuildEnds) {
    ScriptedFrontEnd front_end({"result:ok"});
    EXPECT_EQ(assigned("elt([], x, m-[])", "elt([], y, s-[])"), "raises aborted");
    EXPECT_EQ(front_end.commands(),
              std::vector<std::string>{
                  "Query {conversion_failure y top mismatched_dimensions(s,s,m,m)} warning execution {} {ok show_full}"});
    EXPECT_FALSE(build_error_free());
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(BuildErrors, ShowFullShowsTheErrorWithReferencesByName) {
    ScriptedFrontEnd front_end({"result:show_full", "result:ok"});
    EXPECT_EQ(assigned("sin(elt([], x, m-[]))"), "raises aborted");
    std::vector<std::string> sent = front_end.commands();
    for (std::string& command : sent) command = with_labels(std::regex_replace(command, std::regex("_[0-9]+"), "_"));
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "Query {conversion_failure y top mismatched_units(sin,sin(param(arr(this,x,\\[\\]),m,"
                        "\\[\\],_,\\[\\])),\\[m\\],\\[1\\])} warning execution {} {ok show_full}",
                        "Query {mismatched_units sin sin(x) \\[m\\] \\[1\\]} info execution {} {ok}"}));
    EXPECT_FALSE(build_error_free());
}

TEST_F(BuildErrors, ErrorsOfTheReferencesAndTheWalkAreReported) {
    for (const char* expr : {"elt([], x, n(mauve)-[])", "prev(x)", "elt([], x, m-[\"mauve\"])", "row_count('')"}) {
        ScriptedFrontEnd front_end({"result:ok"});
        EXPECT_EQ(assigned(expr), "raises aborted") << expr;
        ASSERT_EQ(front_end.commands().size(), 1u) << expr;
        EXPECT_EQ(front_end.commands()[0].rfind("Query {conversion_failure y top ", 0), 0u) << expr;
    }
}

// A component drawn nowhere is captioned by a blank, and an error term the
// rewriter cannot take apart is shown in full as it is.
TEST_F(BuildErrors, AReportForAComponentOutsideTheModelStillEndsTheBuild) {
    ScriptedFrontEnd front_end({"result:show_full", "result:ok"});
    EXPECT_EQ(raised([] { report(Term::atom("nowhere"), term("bad([a|b])")); }), "aborted");
    EXPECT_EQ(front_end.commands(),
              (std::vector<std::string>{"Query {conversion_failure \\  \\  bad(\\[a|b\\])} warning execution {} {ok show_full}",
                                        "Query {bad \\[a|b\\]} info execution {} {ok}"}));
    EXPECT_FALSE(build_error_free());
}

// The aggregate example: the sum's blocks take the component's name and
// its final block becomes the component's block.
const char* const sum_blocks =
    "[make(clearing(sum1), [], [], 1, [assign(arr(this, sum1, []), 0)]), "
    "make(increment(sum1), [clearing(sum1)], [set(I, loop(3, int))], 1, "
    "[assign(arr(this, sum1, []), arr(this, sum1, []) + arr(this, x, [I]))]), "
    "make(sum1, [increment(sum1)], [], 1, [])]";
const char* const sum_instance = "[instance(internal, inter([], S, []), sum(x), sum1, m-[])]";

TEST_F(FinalAssignment, AnIntermediateOfTheWholeValueTakesTheComponentsPlace) {
    EXPECT_EQ(outcome(std::string("intermediate_in_place(elt([], y, m-[]), 1, part_result([], ") + sum_blocks +
                      ", [made_at(sum1, [])], arr(this, sum1, [])), " + sum_instance + ", [], [], B)"),
              "intermediate_in_place(elt([],y,m-[]),1,part_result([],[make(clearing(sum1),[],[],1,"
              "[assign(arr(this,sum1,[]),0)]),make(increment(sum1),[clearing(sum1)],[set(A,loop(3,int))],1,"
              "[assign(arr(this,sum1,[]),arr(this,sum1,[])+arr(this,x,[A]))]),make(sum1,[increment(sum1)],[],1,[])],"
              "[made_at(sum1,[])],arr(this,sum1,[])),[instance(internal,inter([],B,[]),sum(x),sum1,m-[])],[],[],"
              "block([],[make(clearing(y),[],[],1,[assign(arr(this,y,[]),0)]),make(increment(y),[clearing(y)],"
              "[set(A,loop(3,int))],1,[assign(arr(this,y,[]),arr(this,y,[])+arr(this,x,[A]))])],[],[increment(y)],[]))");
}

TEST_F(FinalAssignment, TheIntermediateTakenOutLeavesTheOthersInTheirOrder) {
    // The first entry stored as sum1 has other dimensions than the
    // component's and stays; the second is taken out.
    const std::string instances =
        "[instance(internal, inter([], s1, []), max(z), m1, m-[]), "
        "instance(internal, inter([], s2, []), sum(w), sum1, m-[3]), "
        "instance(internal, inter([], s3, []), sum(x), sum1, m-[]), "
        "instance(internal, inter([], s4, []), min(w), w1, m-[])]";
    const std::string goal = std::string("intermediate_in_place(elt([], y, m-[]), 1, part_result([], ") + sum_blocks +
                             ", [made_at(sum1, [])], arr(this, sum1, [])), " + instances + ", [], [], B)";
    const std::string shown_goal = outcome(goal);
    const std::string kept = "[instance(internal,inter([],s1,[]),max(z),m1,m-[]),"
                             "instance(internal,inter([],s2,[]),sum(w),sum1,m-[3]),"
                             "instance(internal,inter([],s4,[]),min(w),w1,m-[])]))";
    ASSERT_GE(shown_goal.size(), kept.size()) << shown_goal;
    EXPECT_EQ(shown_goal.substr(shown_goal.size() - kept.size()), kept) << shown_goal;
}

TEST_F(FinalAssignment, TheIntermediateKeepsItsOwnPlaceUnlessEveryConditionHolds) {
    const auto in_place = [](const std::string& blocks, const std::string& extra, const std::string& value,
                             const std::string& instances, const std::string& phase = "1") {
        return "intermediate_in_place(elt([], y, m-[]), " + phase + ", part_result([], " + blocks + ", " + extra +
               ", " + value + "), " + instances + ", [], [], B)";
    };
    const std::string extra = "[made_at(sum1, [])]", value = "arr(this, sum1, [])";
    for (const std::string& goal : {
             // other indices than the component's
             in_place(sum_blocks, extra, "arr(this, sum1, [J])", sum_instance),
             // a further prerequisite
             in_place(sum_blocks, "[made_at(sum1, []), time]", value, sum_instance),
             // no such intermediate, or other dimensions
             in_place(sum_blocks, extra, value, "[]"),
             in_place(sum_blocks, extra, value, "[instance(internal, inter([], S, []), sum(x), sum1, m-[3])]"),
             // a list of intermediates still open at its end
             in_place(sum_blocks, extra, value, "[instance(internal, inter([], S, []), sum(x), sum1, m-[]) | T]"),
             // its block runs in an earlier phase
             in_place(sum_blocks, extra, value, sum_instance, "2"),
             // what it waits for is made outside its own context
             in_place("[make(increment(sum1), [], [set(I, loop(3, int))], 1, []), "
                      "make(sum1, [increment(sum1)], [sm(s, this, P, K)], 1, [])]",
                      extra, value, sum_instance),
             // it is assigned inside a population loop outside the context
             in_place("[make(sum1, [], [sm(pop, this, P, vm_loop(pop, [int], [], _))], 1, "
                      "[assign(arr(this, sum1, []), 1)])]",
                      extra, value, sum_instance),
         })
        EXPECT_EQ(outcome(goal), "fails") << goal;
}

TEST_F(FinalAssignment, AssignmentsInsidePopulationLoopsOutsideTheContext) {
    expect_outcomes({
        {"assigned_in_vm_subloop(arr(this, s, []), [], [make(s, [], [sm(p, this, Q, vm_loop(pop, [], [], _))], 1, "
         "[assign(arr(this, s, []), 1)])])",
         "assigned_in_vm_subloop(arr(this,s,[]),[],[make(s,[],[sm(p,this,A,vm_loop(pop,[],[],B))],1,"
         "[assign(arr(this,s,[]),1)])])"},
        // The population loop is part of the context itself.
        {"assigned_in_vm_subloop(arr(this, s, []), [sm(p, this, Q, vm_loop(pop, [], [], _))], "
         "[make(s, [], [sm(p, this, Q, vm_loop(pop, [], [], _))], 1, [assign(arr(this, s, []), 1)])])",
         "fails"},
        // The block's context does not end with the context.
        {"assigned_in_vm_subloop(arr(this, s, []), [sm(t, this, R, fm_loop([], [], _, _))], "
         "[make(s, [], [sm(p, this, Q, vm_loop(pop, [], [], _))], 1, [assign(arr(this, s, []), 1)])])",
         "fails"},
        // Another array is assigned.
        {"assigned_in_vm_subloop(arr(this, s, []), [], [make(t, [], [sm(p, this, Q, vm_loop(pop, [], [], _))], 1, "
         "[assign(arr(this, t, []), 1)])])",
         "fails"},
    });
}

}  // namespace
}  // namespace eng::testing
