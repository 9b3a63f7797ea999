// Forms that reshape the compile: local bindings, flatten/1, ready/1 and
// the trigger magnitude in a trial compile.
#include <gtest/gtest.h>

#include "compile_goals.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

// A goal and its outcome, for goals built from pieces.
struct TextCase {
    std::string goal, outcome;
};

class SpecialForms : public CompileTest {
protected:
    // The walk of Expr for y at the top level in Phase with the
    // intermediates Inst: Units, IntermediatesOut and the result, or what
    // it raised.
    std::string walked(const std::string& expr, const Term& phase, const std::string& inst = "[]") const {
        const Term args = term(with_ids("args(" + expr + ", " + inst + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), id("y"), term("[y]"), term("[]"), V(), args.arg(1), term("[]"),
                            phase, V(), units, inst_out, result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        const std::string out = shown(F("r", {units, inst_out, result}));
        return with_labels(out.substr(2, out.size() - 3));
    }
};

const std::string a = "param(arr(this, a, []), int, [], _, [])";
const std::string b = "param(arr(this, b, []), m, [], _, [])";
const std::string made = "[instance(internal, inter([], [], []), k, k_for_y, int-[])]";

// ready/1 compiles nothing: it waits for each array it names, once, in the
// order first met, and keeps the intermediates made before it.
TEST_F(SpecialForms, ReadyWaitsForWhatItsArgumentReads) {
    EXPECT_EQ(walked("ready(" + a + " + " + b + " * " + a + ")", I(1), made),
              "int,[instance(internal,inter([],[],[]),k,k_for_y,int-[])],part_result([],[],[a,b],1)");
    EXPECT_EQ(walked("ready(3)", I(1)), "int,[],part_result([],[],[],1)");
}

// Only a trial compile stands in for the magnitude; a build compiles the
// built-in function.
TEST_F(SpecialForms, TheTrialCompileTakesTheTriggerMagnitudeFromTheInputs) {
    EXPECT_EQ(walked("trigger_magnitude('')", A("dummy")), "raises no_triggering_events(y)");
    EXPECT_EQ(walked("trigger_magnitude('')", I(1)),
              "raises wrong_no_of_args(trigger_magnitude(''),built-in,trigger_magnitude,0,1)");
}

// A local is an intermediate named for the rest of its binding: made once,
// read through its storage name.
TEST_F(SpecialForms, ALocalBindingMakesAnIntermediateTheRestReads) {
    expect_outcomes({{"final_assignment((a = 3, a + 1), $y, elt([], y, int-[]), [], 1, 1, [], _, A, O, C, P, I)",
                      "final_assignment((a=3,a+1),$y,elt([],y,int-[]),[],1,1,[],[a_for_y,y|A],"
                      "[assign(arr(this,y,[]),arr(this,a_for_y,[])+1)],"
                      "[make(a_for_y,[],[],1,[assign(arr(this,a_for_y,[]),3)])],[],[made_at(a_for_y,[])],"
                      "[instance(internal,inter([],[],[]),a,a_for_y,const_int-[])])"}});
}

const std::string v_in_m = "param(arr(this, v, []), m, [], _, [])";
const std::string pop_x = "param(arr(P, x, []), int, [sm(s, this, P, vm_loop(pop, [int], [], Ph))], _, [])";

// The left-hand side declares what the value must be: a name in brackets
// one dimension of open size, a reference its own units.
TEST_F(SpecialForms, TheLeftHandSideDeclaresDimensionsAndUnits) {
    const TextCase cases[] = {
        {"([b] = [1, 2, 3], 5)",
         "const_int,[instance(constant,['_b__for_y',y],[1,2,3],array,const_int-[3]),"
         "instance(internal,inter([],[],[set(A,loop(3,B))]),[b],'_b__for_y',const_int-[3])],part_result([],"
         "[make('_b__for_y',[],[set(C,loop(3,D))],1,[assign(arr(this,'_b__for_y',[C]),arr('',array,[C]))])],[],5)"},
        // A list cannot be kept: an intermediate has no dimension of
        // variable size.
        {"({b} = " + pop_x + ", 5)",
         "raises avoid_var_size_inter(param(arr(A,x,[]),int,[sm(s,this,A,vm_loop(pop,[int],[],B))],C,[]),[var])"},
        // An array bound to a plain name is registered as what it is, and
        // only once.
        {"(a = [1, 2, 3], 5)",
         "const_int,[instance(internal,inter([],[],[set(A,loop(3,B))]),a,a_for_y,const_int-[3]),"
         "instance(constant,[a_for_y,y],[1,2,3],array,const_int-[3])],part_result([],"
         "[make(a_for_y,[],[set(C,loop(3,D))],1,[assign(arr(this,a_for_y,[C]),arr('',array,[C]))])],[],5)"},
        {"(param(arr(this, r, []), int, [], _, []) = 3, r)",
         "const_int,[instance(internal,inter([],[],[]),r,r_for_y,const_int-[])],part_result([],"
         "[make(r_for_y,[],[],1,[assign(arr(this,r_for_y,[]),3)])],[made_at(r_for_y,[])],arr(this,r_for_y,[]))"},
        {"(param(arr(this, r, []), 1, [], _, []) = 1/2, 3)",
         "const_int,[instance(internal,inter([],[],[]),r,r_for_y,const_ratio-[])],part_result([],"
         "[make(r_for_y,[],[],1,[assign(arr(this,r_for_y,[]),1/2)])],[],3)"},
        {"(param(arr(this, r, []), int, [], _, []) = 1/2, 3)", "raises wrong_param_units(param(arr(this,r,[]),int,"
                                                               "[],A,[]),int,const_ratio)"},
        {"(param(arr(this, r, []), int, [], _, []) = " + v_in_m + ", 3)",
         "raises wrong_param_units(param(arr(this,r,[]),int,[],A,[]),int,m)"},
        // A reference without units, as the trial compile makes for a
        // local, takes the value's before the rest reads it.
        {"(param(arr(this, r, []), U, [], _, []) = " + v_in_m + ", param(arr(this, r, []), U, [], _, []) * 2)",
         "m,[instance(internal,inter([],[],[]),r,r_for_y,m-[])],part_result([],[make(r_for_y,[made_at(v,[])],[],1,"
         "[assign(arr(this,r_for_y,[]),arr(this,v,[]))])],[made_at(r,[])],arr(this,r,[])*2)"},
        // The value's loops must end the reference's.
        {"(param(arr(this, r, []), int, [], _, []) = [1, 2], 3)", "fails"},
        {"(3 = 4, 5)", "fails"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(walked(c.goal, I(1)), c.outcome) << c.goal;
}

// The units check comes after the rest: the rest's own errors are met
// first.
TEST_F(SpecialForms, TheUnitsOfALocalAreCheckedLast) {
    EXPECT_EQ(walked("(param(arr(this, r, []), int, [], _, []) = " + v_in_m + ", channel_is(x))", I(1)),
              "raises needs_channel_parameter(x)");
}

// After a binding no intermediate is shared with another expression, but
// a name still reaches its local, also past a binding nested inside.
TEST_F(SpecialForms, ANestedBindingLeavesTheOuterLocalInReach) {
    EXPECT_EQ(walked("(a = 3, (b = a, b) + a)", I(1), made),
              "int,[instance(internal,inter([],[],[]),b,b_for_y,const_int-[]),"
              "instance(internal,inter([],[],[]),a,a_for_y,const_int-[]),"
              "instance(internal,inter([],[],[]),k,k_for_y,int-[])],part_result([],"
              "[make(a_for_y,[],[],1,[assign(arr(this,a_for_y,[]),3)]),"
              "make(b_for_y,[made_at(a_for_y,[])],[],1,[assign(arr(this,b_for_y,[]),arr(this,a_for_y,[]))])],"
              "[made_at(a_for_y,[]),made_at(b_for_y,[])],arr(this,b_for_y,[])+arr(this,a_for_y,[]))");
}

const std::string pop = "sm(s, this, P, vm_loop(pop, [int], [], Ph))";
const std::string inner_pop = "sm(s2, P, Q, vm_loop(pop, [int], [], Ph2))";

// flatten makes one loop entry of the population loop and every loop
// outside it; the loops inside it stay.
TEST_F(SpecialForms, FlattenGroupsThePopulationLoopWithTheLoopsAroundIt) {
    const TextCase cases[] = {
        {"flatten(param(arr(Q, x, [I]), int, [set(I, loop(3, int)), " + inner_pop + ", " + pop + "], _, []))",
         "int,[],part_result([set(A,loop(3,int)),[sm(s2,B,C,vm_loop(pop,[int],[],D)),"
         "sm(s,this,B,vm_loop(pop,[int],[],E))]],[],[made_at(x,[set(A,loop(3,int)),sm(s2,B,C,vm_loop(pop,[int],[],D)),"
         "sm(s,this,B,vm_loop(pop,[int],[],E))])],arr(C,x,[A]))"},
        {"flatten(param(arr(this, x, [I]), int, [set(I, loop(3, int))], _, []))",
         "raises no_list_to_flatten(param(arr(this,x,[A]),int,[set(A,loop(3,int))],B,[]))"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(walked(c.goal, I(1)), c.outcome) << c.goal;
}

TEST_F(SpecialForms, ErrorsLeaveTheChangeLogAsItWas) {
    while (fetch_update(V(), [] { return true; })) {
    }
    for (const std::string& expr : {"(param(arr(this, r, []), int, [], _, []) = " + v_in_m + ", 3)",
                                   std::string("flatten(5)"), std::string("trigger_magnitude('')")})
        EXPECT_EQ(walked(expr, A("dummy")).substr(0, 7), "raises ") << expr;
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
