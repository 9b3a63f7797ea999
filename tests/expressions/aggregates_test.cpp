// Aggregates and context functions: the intermediates they become, their
// make blocks, and the references to intermediates made earlier.
#include <gtest/gtest.h>

#include "compile_goals.h"
#include "expressions/intermediate_references.h"
#include "model/change_log.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// The fixture's model with a population pop inside top, holding q.
class Aggregates : public CompileTest {
protected:
    // The base fixture has to be set up first, because the new submodel is placed inside its top.
    // The variable q lies within pop, so the tests on preceding and progenitor instances have a
    // component defined inside a population.
    void SetUp() override {
        CompileTest::SetUp();
        const Term pop = named("pop", "submodel", id("top"));
        refine(pop, "multiplication_spec", L({F("=", {A("type"), A("population")})}));
        named("q", "variable", pop);
    }

    // The walk of Expr for Comp (defining Owner) in Context with the
    // intermediates Inst: Units, IntermediatesOut and the result, or what
    // it raised.
    std::string walked(const std::string& expr, const std::string& inst = "[]", const std::string& comp = "$y",
                       const std::string& owner = "y", const std::string& context = "[]") const {
        // All parts are parsed as one term, so a variable name used in several of them is one
        // variable. With pop_x as the expression and in_pop as the context, P and Ph are the same
        // in both; parsing them apart would break that link.
        const Term args = term(with_ids("args(" + expr + ", " + inst + ", " + comp + ", [" + owner + "], " + context + ")"));
        const Term units = V(), inst_out = V(), result = V();
        // The fields are given by position. The last three, units, inst_out and result, are open
        // variables that the walk fills and that are printed below; the 1 before the other open
        // variables is the phase seen in most of the expected make blocks.
        const WalkCall call{args.arg(0), args.arg(2), args.arg(3), args.arg(4), V(), args.arg(1), term("[]"),
                            I(1), V(), units, inst_out, result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            // A raised term is turned into text like a result, so tests can compare outcomes and
            // errors with the same check. Component ids are replaced by labels in both cases, as
            // their numbers are no part of what is tested.
            return with_labels("raises " + shown(e.term()));
        }
        // The three results are printed inside one term so that a variable they share gets the
        // same letter throughout. The substr then drops the two characters "r(" and the closing
        // bracket: size - 3 characters from position 2, so "r(m,[],x)" gives "m,[],x".
        const std::string out = shown(F("r", {units, inst_out, result}));
        return with_labels(out.substr(2, out.size() - 3));
    }
};

// A over one dimension of 3 and over two, 3 outside 4; a population P.
const std::string a3 = "param(arr(this, a, [K]), m, [set(K, loop(3, _))], _, [])";
// The loops are listed from the innermost outwards while the indices run the other way: K, the
// first index, has the last loop, over 3, and J the first, over 4. Summing the outermost dimension
// therefore leaves an intermediate of size 4.
const std::string a34 = "param(arr(this, a, [K, J]), m, [set(J, loop(4, _)), set(K, loop(3, _))], _, [])";
// The value x is read in the instance P of pop. Its loop is a vm_loop over the population and
// carries no fixed size, unlike the set loops above, which is what the tests on counting and on
// variable sizes turn on.
const std::string pop_x = "param(arr(P, x, []), int, [sm(s, this, P, vm_loop(pop, [], [], Ph))], _, [])";
const std::string in_pop = "[sm(s, this, P, vm_loop(pop, [], [], Ph))]";

// The sum is the whole right side, so y itself is cleared and added to, and no separate
// intermediate is recorded: the plain assignments and the last argument are both empty. The name
// y_sum is still taken from the list of names. The increment waits for cleared(y) as well as for
// a, since adding before the clearing would lose terms, and increment(y) is handed back as what
// the finished value depends on.
TEST_F(Aggregates, ASumOfAnArrayTakesTheComponentsPlaceWithFourBlocks) {
    expect_outcomes({{"final_assignment(sum(elt([], a, m-[3])), $y, elt([], y, m-[]), [], 1, 1, [], _, A, O, C, P, I)",
                      "final_assignment(sum(elt([],a,m-[3])),$y,elt([],y,m-[]),[],1,1,[],[y_sum|A],[],"
                      "[make(clearing(y),[this_step(y)],[],1,[assign(arr(this,y,[]),0)]),"
                      "make(cleared(y),[clearing(y)],[],1,[]),"
                      "make(increment(y),[cleared(y),made_at(a,[set(B,loop(3,const_int))])],[set(B,loop(3,const_int))],1,"
                      "[assign(arr(this,y,[]),arr(this,a,[B])+arr(this,y,[]))])],[],[increment(y)],[])"}});
}

// The outermost dimension is summed; the inner one is the intermediate's
// own, indexed afresh where the value is read.
TEST_F(Aggregates, ASumOverTwoDimensionsKeepsTheInnerOne) {
    // The kept dimension has 4 elements, so clearing loops over 4 and sets each to 0, while the
    // increment loops over 4 and 3 and adds twelve values in all. The reading part has a loop
    // variable of its own, I, distinct from the B of the stored entry; reusing B would tie the
    // entry to one reader's loop.
    EXPECT_EQ(walked("sum(" + a34 + ")"),
              "m,[instance(internal,inter([],A,[set(B,loop(4,C))]),sum(param(arr(this,a,[D,E]),m,[set(E,loop(4,F)),"
              "set(D,loop(3,G))],H,[])),y_sum,m-[4])],part_result([set(I,loop(4,J))],"
              "[make(clearing(y_sum),[this_step(y_sum)],[set(B,loop(4,C))],1,[assign(arr(this,y_sum,[B]),0)]),"
              "make(cleared(y_sum),[clearing(y_sum)],[],1,[]),"
              "make(increment(y_sum),[cleared(y_sum),made_at(a,[set(K,loop(4,L)),set(M,loop(3,N))])],"
              "[set(K,loop(4,L)),set(M,loop(3,N))],1,[assign(arr(this,y_sum,[K]),arr(this,a,[M,K])+arr(this,y_sum,[K]))]),"
              "make(y_sum,[increment(y_sum)],[],1,[])],[made_at(y_sum,[set(I,loop(4,J))])],arr(this,y_sum,[I]))");
}

// The size of a fixed loop is known without running it, so the result is the size itself, with no
// intermediate and no make block. The units come from the loop: an open type gives const_int, a
// loop typed int gives int, and a loop over the enumeration colour gives n(colour).
TEST_F(Aggregates, ACountOfOnePlainLoopIsItsSize) {
    EXPECT_EQ(walked("count(param(arr(this, a, [K]), m, [set(K, loop(10, _))], _, []))"),
              "const_int,[],part_result([],[],[],10)");
    EXPECT_EQ(walked("count(param(arr(this, a, [K]), m, [set(K, loop(10, int))], _, []))"),
              "int,[],part_result([],[],[],10)");
    EXPECT_EQ(walked("count(param(arr(this, a, [K]), m, [set(K, loop(colour, _))], _, []))"),
              "n(colour),[],part_result([],[],[],colour)");
}

// The number of instances is known only when the model runs, so a counter is cleared and then
// raised by 1 for each instance. The increment waits for enumerate(s) besides the clearing,
// because the instances must have been listed before they can be gone through.
TEST_F(Aggregates, ACountOverAPopulationIsCountedUpFromZero) {
    EXPECT_EQ(walked("count(" + pop_x + ")"),
              "int,[instance(internal,inter([],A,[]),count(param(arr(B,x,[]),int,[sm(s,this,B,vm_loop(pop,[],[],C))],D,"
              "[])),y_count,int-[])],part_result([],[make(clearing(y_count),[this_step(y_count)],[],1,"
              "[assign(arr(this,y_count,[]),0)]),make(cleared(y_count),[clearing(y_count)],[],1,[]),"
              "make(increment(y_count),[cleared(y_count),enumerate(s),made_at(x,[sm(s,this,E,vm_loop(pop,[],[],F))])],"
              "[sm(s,this,E,vm_loop(pop,[],[],F))],1,[assign(arr(this,y_count,[]),arr(this,y_count,[])+1)]),"
              "make(y_count,[increment(y_count)],[],1,[])],[made_at(y_count,[])],arr(this,y_count,[]))");
}

// The start value and units of an aggregate follow the argument's units.
// Integers are combined as integers; values without units (any) may be
// reals, so their sum, least and greatest keep the units any (stored as
// reals) and start from the real bounds, and their product is a real.
TEST_F(Aggregates, StartValuesAndUnitsFollowTheArgument) {
    // The field start is the literal expected in the clearing block, as text, so the difference
    // between 1.0e+100 and 268435455 also shows whether the values are combined as reals or as
    // integers.
    struct Case {
        std::string expr, units, start;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"least(param(arr(this, a, [K]), int, [set(K, loop(3, _))], _, []))", "int", "268435455"},
             {"least(" + a3 + ")", "m", "1.0e+100"},
             {"greatest(param(arr(this, a, [K]), int, [set(K, loop(3, _))], _, []))", "int", "-268435455"},
             {"greatest(" + a3 + ")", "m", "-1.0e+100"},
             {"sum(param(arr(this, a, [K]), s, [set(K, loop(3, _))], _, []))", "s", "0"},
             {"sum(param(arr(this, a, [K]), int, [set(K, loop(3, _))], _, []))", "int", "0"},
             {"sum(param(arr(this, a, [K]), any, [set(K, loop(3, _))], _, []))", "any", "0"},
             {"least(param(arr(this, a, [K]), any, [set(K, loop(3, _))], _, []))", "any", "1.0e+100"},
             {"greatest(param(arr(this, a, [K]), any, [set(K, loop(3, _))], _, []))", "any", "-1.0e+100"},
             {"product(param(arr(this, a, [K]), any, [set(K, loop(3, _))], _, []))", "1", "1"},
             {"product(param(arr(this, a, [K]), const_int, [set(K, loop(3, _))], _, []))", "1", "1"},
             {"any(param(arr(this, a, [K]), boolean, [set(K, loop(3, _))], _, []))", "boolean", "0"},
             {"all(param(arr(this, a, [K]), boolean, [set(K, loop(3, _))], _, []))", "boolean", "1"},
         }) {
        const std::string out = walked(c.expr);
        // The units are the text up to the first comma, which works because no expected unit in
        // this table contains one.
        EXPECT_EQ(out.substr(0, out.find(',')), c.units) << c.expr;
        // The intermediate's name is y_ followed by the functor, cut from the expression at its
        // first bracket: least(...) gives y_least. The text searched for is the clearing block
        // from its condition to the assigned start value, so an equal number elsewhere in the
        // output cannot satisfy the check.
        EXPECT_NE(out.find("[this_step(y_" + c.expr.substr(0, c.expr.find('(')) + ")],[],1,[assign(arr(this,y_" +
                           c.expr.substr(0, c.expr.find('(')) + ",[])," + c.start + ")]"),
                  std::string::npos)
            << c.expr << "\n" << out;
    }
    // Ten characters cover cond_spec and the comma after it. Unlike the boolean case in the table,
    // the argument here has the units cond_spec, and the aggregate keeps them.
    EXPECT_EQ(walked("any(param(arr(this, a, [K]), cond_spec, [set(K, loop(3, _))], _, []))").substr(0, 10),
              "cond_spec,");
    // The compared values of a with-form start as those of least.
    EXPECT_NE(walked("with_least(param(arr(this, a, [K]), any, [set(K, loop(3, _))], _, []), "
                     "param(arr(this, b, [L]), m, [set(L, loop(3, _))], _, []))")
                  .find("[assign(arr(this,y_with_least,[]),1.0e+100)]"),
              std::string::npos);
}

// Each error leaves the model and its change log as they were.
TEST_F(Aggregates, TheErrorsOfAggregates) {
    // Building the model has left entries in the change log. They are fetched until none is left,
    // so that the anything_done check at the end speaks only of the walks in this test.
    while (fetch_update(V(), [] { return true; })) {
    }
    struct Case {
        std::string expr, context, comp, error;
    };
    // Aggregates need at least one loop to run over, hence the error for empty loop lists. In the
    // population case the outermost loop, over 3, would be summed and the population loop would
    // remain as the intermediate's dimension; its size varies, so the walk raises
    // avoid_var_size_inter. The sum over boolean is refused because the units do not reach real.
    for (const Case& c : std::initializer_list<Case>{
             {"sum(param(arr(this, a, []), m, [], _, []))", "[]", "$y",
              "raises needs_array_or_list(sum,param(arr(this,a,[]),m,[],A,[]))"},
             {"with_least(param(arr(this, a, []), m, [], _, []), 3)", "[]", "$y",
              "raises needs_array_or_list(with_least,param(arr(this,a,[]),m,[],A,[]))"},
             {"sum(param(arr(P, x, [J]), int, [sm(s, this, P, vm_loop(pop, [], [], Ph)), set(J, loop(3, _))], _, []))",
              "[]", "$y",
              "raises avoid_var_size_inter(param(arr(A,x,[B]),int,[sm(s,this,A,vm_loop(pop,[],[],C)),"
              "set(B,loop(3,D))],E,[]),[var])"},
             {"sum(param(arr(this, a, [K]), boolean, [set(K, loop(3, _))], _, []))", "[]", "$y",
              "raises mismatched_units(sum,sum(param(arr(this,a,[A]),boolean,[set(A,loop(3,B))],C,[])),boolean,real)"},
             {"in_preceding(x)", "[]", "$y", "raises no_preceding_instance"},
             {"in_progenitor(x)", "[]", "$y", "raises misplaced_progenitor_ref(in_progenitor(x))"},
             {"exists(3)", "[]", "$y", "raises no_such_function(exists(3),exists)"},
         })
        EXPECT_EQ(walked(c.expr, "[]", c.comp, "y", c.context), c.error) << c.expr;
    // The expressions above include one that fails over its units. A trying_units fact left behind
    // by an error would still be there for the next walk, so the store must hold none after all
    // the cases.
    EXPECT_FALSE(facts().first(term("trying_units(_)")));
    EXPECT_FALSE(anything_done());
}

// sum('') goes on to the application rule, which finds sum takes one argument.
TEST_F(Aggregates, AnEmptyArgumentIsNoAggregate) {
    // The quoted empty atom stands for having no argument, so the error reports 0 given where 1 is
    // wanted, and does not complain about a missing array.
    EXPECT_EQ(walked("sum('')"), "raises wrong_no_of_args(sum(''),built-in,sum,0,1)");
}

TEST_F(Aggregates, AtPhaseRunsInItsPhaseAfterTheStep) {
    // The first argument becomes the phase of the make block and the second is the value stored:
    // at_phase(3, 5) gives a block in phase 3, after on_step, that assigns 5. With a single
    // argument the block lands in phase 1.
    EXPECT_EQ(walked("at_phase(3, 5)"),
              "const_int,[instance(internal,inter([],A,[]),at_phase(3,5),y_at_phase,const_int-[])],"
              "part_result([],[make(y_at_phase,[on_step],[],3,[assign(arr(this,y_at_phase,[]),5)])],"
              "[made_at(y_at_phase,[])],arr(this,y_at_phase,[]))");
    EXPECT_NE(walked("at_phase(5)").find("make(y_at_phase,[on_step],[],1,"), std::string::npos);
}

// The block lastvalue(y_last) waits until y has been made before it stores the present a, so y
// still reads the value of the step before. For the same reason the reader depends on plain y_last
// and not on the storing block, which would close a circle. The store is set to 0 on reset, which
// is what the first step reads.
TEST_F(Aggregates, LastRemembersTheValueOfTheLastStep) {
    EXPECT_EQ(walked("last(" + a3 + ")"),
              "m,[instance(internal,inter([],A,[set(B,loop(3,C))]),last(param(arr(this,a,[D]),m,[set(D,loop(3,E))],F,[])),"
              "y_last,m-[3])],part_result([set(G,loop(3,H))],"
              "[make(cleared(y_last),[on_reset],[set(B,loop(3,C))],1,[assign(arr(this,y_last,[B]),0)]),"
              "make(lastvalue(y_last),[made_at(y,[set(G,loop(3,H))]),lastvalue(y),made_at(a,[set(I,loop(3,J))])],"
              "[set(I,loop(3,J))],1,[assign(arr(this,y_last,[I]),arr(this,a,[I]))]),"
              "make(y_last,[cleared(y_last),time],[set(B,loop(3,C))],1,[])],[y_last],arr(this,y_last,[G]))");
}

// A single store outside the population serves all instances: each one reads it and, after its own
// q is made, puts its x there for the next. It is cleared at every step, so the first instance
// reads 0. The reader depends on the clearing and on later(lastvalue(...)), and the storing block
// in turn waits for q, which keeps the read ahead of the overwrite within one instance.
TEST_F(Aggregates, InPrecedingLivesOneMultiInstanceLevelOut) {
    EXPECT_EQ(walked("in_preceding(" + pop_x + ")", "[]", "$q", "q", in_pop),
              "int,[instance(internal,inter([],A,[]),in_preceding(param(arr(B,x,[]),int,[sm(s,this,B,vm_loop(pop,[],[],C))],"
              "D,[])),q_in_preceding,int-[])],part_result([],[make(cleared(q_in_preceding),[this_step(q_in_preceding)],[],1,"
              "[assign(arr(this,q_in_preceding,[]),0)]),make(lastvalue(q_in_preceding),[this_step(q_in_preceding),q,"
              "lastvalue(q),made_at(x,[sm(s,this,E,vm_loop(pop,[],[],F))])],[sm(s,this,E,vm_loop(pop,[],[],F))],1,"
              "[assign(arr(this,q_in_preceding,[]),arr(E,x,[]))]),make(q_in_preceding,[cleared(q_in_preceding),this_step(q),"
              "enumerate(s)],[],1,[])],[made_at(cleared(q_in_preceding),[]),made_at(later(lastvalue(q_in_preceding)),[])],"
              "arr(this,q_in_preceding,[]))");
}

// Here each instance has a store of its own, so the entry's context holds the sm element and the
// value is assigned to arr(G,q_in_progenitor,[]) from the same instance's x. The reader goes
// through sprogen, a name built from the submodel name s, and the choose with nonnull yields 0 for
// an instance that has no progenitor.
TEST_F(Aggregates, InProgenitorIsReadThroughTheProgenitorPointer) {
    EXPECT_EQ(walked("in_progenitor(" + pop_x + ")", "[]", "$q", "q", in_pop),
              "int,[instance(internal,inter([sm(s,this,A,vm_loop(pop,[],[],B))],C,[]),in_progenitor(param(arr(D,x,[]),int,"
              "[sm(s,this,D,vm_loop(pop,[],[],E))],F,[])),q_in_progenitor,int-[])],part_result([sm(s,this,A,"
              "vm_loop(pop,[],[],B))],[make(cleared(q_in_progenitor),[],[],1,[]),make(lastvalue(q_in_progenitor),"
              "[on_reset,q,lastvalue(q),made_at(x,[sm(s,this,G,vm_loop(pop,[],[],H))])],[sm(s,this,G,vm_loop(pop,[],[],H))],"
              "1,[assign(arr(G,q_in_progenitor,[]),arr(G,x,[]))]),make(q_in_progenitor,[cleared(q_in_progenitor),"
              "this_step(q)],[sm(s,this,A,vm_loop(pop,[],[],B))],1,[])],[made_at(cleared(q_in_progenitor),"
              "[sm(s,this,A,vm_loop(pop,[],[],B))]),made_at(this_step(lastvalue(q_in_progenitor)),"
              "[sm(s,this,D,vm_loop(pop,[],[],E))])],choose(nonnull(arr('',sprogen,[])),arr(sprogen,q_in_progenitor,[]),0))");
}

// The payload is stored where the compared value wins; the form's value is
// the payload, in the payload's units.
TEST_F(Aggregates, AWithFormStoresItsPayload) {
    EXPECT_EQ(walked("with_greatest(param(arr(this, a, [K]), int, [set(K, loop(3, _))], _, []), "
                     "param(arr(this, b, [L]), m, [set(L, loop(3, _))], _, []))"),
              "m,[instance(internal,inter([],A,[]),with_greatest(param(arr(this,a,[B]),int,[set(B,loop(3,C))],D,[]),"
              "param(arr(this,b,[E]),m,[set(E,loop(3,F))],G,[])),y_payload,m-[]),instance(internal,inter([],H,[]),"
              "with_greatest(param(arr(this,a,[B]),int,[set(B,loop(3,C))],D,[]),param(arr(this,b,[E]),m,"
              "[set(E,loop(3,F))],G,[])),y_with_greatest,int-[])],part_result([],[make(clearing(y_with_greatest),"
              "[this_step(y_payload)],[],1,[assign(arr(this,y_with_greatest,[]),-268435455)]),"
              "make(cleared(y_with_greatest),[clearing(y_with_greatest)],[],1,[]),make(increment(y_payload),"
              "[cleared(y_with_greatest),made_at(b,[set(I,loop(3,J))]),made_at(a,[set(I,loop(3,J))])],[set(I,loop(3,J))],"
              "1,[cond_assign(arr(this,y_payload,[]),arr(this,a,[I]),arr(this,b,[I]),max,arr(this,y_with_greatest,[]))]),"
              "make(y_payload,[increment(y_payload)],[],1,[])],[made_at(y_payload,[])],arr(this,y_payload,[]))");
}

// An entry registered in advance, with its storage name still open, is
// bound by the intermediate that matches it; other units are refused.
TEST_F(Aggregates, ARegisteredEntryIsBoundOrRefusedForItsUnits) {
    // The key of the entry is the name a, the second argument of make_inter. In the first walk the
    // units are open and take m, and the storage name becomes a_for_y; in the second they are
    // already s, which clashes with m and raises the error instead of making another entry.
    const std::string x = "make_inter(param(arr(this, x, []), m, [], _, []), a)";
    EXPECT_EQ(walked(x, "[instance(internal, inter(_, Sc, _), a, _, _-[])]"),
              "m,[instance(internal,inter([],A,[]),a,a_for_y,m-[])],part_result([],[make(a_for_y,[made_at(x,[])],[],1,"
              "[assign(arr(this,a_for_y,[]),arr(this,x,[]))])],[made_at(a_for_y,[])],arr(this,a_for_y,[]))");
    EXPECT_EQ(walked(x, "[instance(internal, inter(_, Sc, _), a, _, s-[])]"), "raises bad_expinter_units(a_for_y,m,s)");
}

TEST_F(Aggregates, TwoEqualAggregatesOverReferencesAreNeverShared) {
    // The second sum gets the next free name, y_sum_0, and its own loop variables, so y adds two
    // separate stores that are each cleared and filled. Newer entries and blocks come first in the
    // lists, which is why y_sum_0 stands before y_sum in them, while the assignment keeps the
    // order of the expression.
    expect_outcomes({{"final_assignment(sum(elt([], a, m-[3])) + sum(elt([], a, m-[3])), $y, elt([], y, m-[]), [], 1, "
                      "1, [], N, A, O, C, P, I)",
                      "final_assignment(sum(elt([],a,m-[3]))+sum(elt([],a,m-[3])),$y,elt([],y,m-[]),[],1,1,[],"
                      "[y,y_sum,y_sum_0|A],[assign(arr(this,y,[]),arr(this,y_sum,[])+arr(this,y_sum_0,[]))],"
                      "[make(clearing(y_sum_0),[this_step(y_sum_0)],[],1,[assign(arr(this,y_sum_0,[]),0)]),"
                      "make(cleared(y_sum_0),[clearing(y_sum_0)],[],1,[]),make(increment(y_sum_0),[cleared(y_sum_0),"
                      "made_at(a,[set(B,loop(3,const_int))])],[set(B,loop(3,const_int))],1,"
                      "[assign(arr(this,y_sum_0,[]),arr(this,a,[B])+arr(this,y_sum_0,[]))]),"
                      "make(y_sum_0,[increment(y_sum_0)],[],1,[]),"
                      "make(clearing(y_sum),[this_step(y_sum)],[],1,[assign(arr(this,y_sum,[]),0)]),"
                      "make(cleared(y_sum),[clearing(y_sum)],[],1,[]),make(increment(y_sum),[cleared(y_sum),"
                      "made_at(a,[set(C,loop(3,const_int))])],[set(C,loop(3,const_int))],1,"
                      "[assign(arr(this,y_sum,[]),arr(this,a,[C])+arr(this,y_sum,[]))]),make(y_sum,[increment(y_sum)],[],1,[])],"
                      "[],[made_at(y_sum_0,[]),made_at(y_sum,[])],"
                      "[instance(internal,inter([],D,[]),sum(param(arr(this,a,[E]),m,[set(E,loop(3,const_int))],F,[])),"
                      "y_sum_0,m-[]),instance(internal,inter([],G,[]),sum(param(arr(this,a,[H]),m,"
                      "[set(H,loop(3,const_int))],I,[])),y_sum,m-[])])"}});
}

// Reuse: a name equal to the key of an intermediate whose storage name is
// bound reads the newest such intermediate.
TEST_F(Aggregates, ANameReadsTheNewestIntermediateWithThatKey) {
    // The two entries share the key a but differ in storage name and units, so the result shows
    // which of them was read. Lists of intermediates have the newest at the head, and a0 is put
    // there for the second walk.
    const std::string a = "instance(internal, inter([], Sc, []), a, a_for_y, int-[])";
    const std::string a0 = "instance(internal, inter([], Sc0, []), a, a_for_y_0, m-[])";
    EXPECT_EQ(walked("a", "[" + a + "]"),
              "int,[instance(internal,inter([],A,[]),a,a_for_y,int-[])],"
              "part_result([],[],[made_at(a_for_y,[])],arr(this,a_for_y,[]))");
    EXPECT_NE(walked("a", "[" + a0 + ", " + a + "]").find("part_result([],[],[made_at(a_for_y_0,[])],arr(this,a_for_y_0,[]))"),
              std::string::npos);
    // While its own binding is made, the name has no storage yet.
    EXPECT_EQ(walked("a", "[instance(internal, inter([], Sc, []), a, _, int-[])]"), "raises no_such_function(a,a)");
    // A draw of random numbers is made afresh each time.
    const std::string drawn = walked("rand(0, 1)", "[instance(internal, inter([], Sc, []), rand(0, 1), r_for_y, int-[])]");
    // The walk has to succeed as well; without this check, an error text that lacks r_for_y would
    // satisfy the next line.
    EXPECT_NE(drawn.find("part_result("), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("arr(this,r_for_y"), std::string::npos) << drawn;
    // The contrast to the random draw: trigger_magnitude('') equals its stored key and is read
    // from t_for_y, with no new block and no new entry.
    EXPECT_EQ(walked("trigger_magnitude('')",
                     "[instance(internal, inter([], Sc, []), trigger_magnitude(''), t_for_y, int-[])]"),
              "int,[instance(internal,inter([],A,[]),trigger_magnitude(''),t_for_y,int-[])],"
              "part_result([],[],[made_at(t_for_y,[])],arr(this,t_for_y,[]))");
}

// The lists of a level share their older part: a name reads the newest
// intermediate of the list it is given, whether that list is newer, older
// or a branch of the one asked about before.
TEST_F(Aggregates, ANameReadsTheIntermediatesOfItsOwnList) {
    // The list is held as a term and extended with cons, so newer and branch really share older as
    // their tail. Parsing three texts would give equal but separate lists and would not test the
    // shared part.
    const Term older = term("[instance(internal, inter([], _, []), a, a_for_y, int-[])]");
    const Term newer = Term::cons(term("instance(internal, inter([], _, []), a, a_for_y_0, int-[])"), older);
    const Term branch = Term::cons(term("instance(internal, inter([], _, []), a, a_for_y_1, int-[])"), older);
    const auto read = [&](const Term& list) {
        const Term result = V();
        // The fields have the same order as in walked. Only the list of intermediates differs
        // between the calls, so a different answer can come from nothing else.
        EXPECT_TRUE(make_intermediates(WalkCall{A("a"), id("y"), term("[y]"), term("[]"), V(), list, term("[]"), I(1),
                                                V(), V(), V(), result}));
        return shown(result);
    };
    // The order of the questions matters: a longer list, then its tail, then another list on the
    // same tail, then the first again. A lookup that kept its findings from the previous list
    // would return a_for_y_0 for older or a_for_y_1 at the end.
    EXPECT_EQ(read(newer), "part_result([],[],[made_at(a_for_y_0,[])],arr(this,a_for_y_0,[]))");
    EXPECT_EQ(read(older), "part_result([],[],[made_at(a_for_y,[])],arr(this,a_for_y,[]))");
    EXPECT_EQ(read(branch), "part_result([],[],[made_at(a_for_y_1,[])],arr(this,a_for_y_1,[]))");
    EXPECT_EQ(read(newer), "part_result([],[],[made_at(a_for_y_0,[])],arr(this,a_for_y_0,[]))");
}

TEST_F(Aggregates, AnIntermediateWithOwnDimensionsIsReadInTheReadersLoops) {
    // The entry matches by its key sum(a), so no make block is added. Its dimension loop(4) is
    // copied with a new variable, D, for both the index and the condition, and the entry keeps its
    // own B; readers in different loops can thus use the same store.
    EXPECT_EQ(walked("sum(a)", "[instance(internal, inter([], Sc, [set(J, loop(4, T))]), sum(a), y_sum, m-[4])]"),
              "m,[instance(internal,inter([],A,[set(B,loop(4,C))]),sum(a),y_sum,m-[4])],"
              "part_result([set(D,loop(4,E))],[],[made_at(y_sum,[set(D,loop(4,E))])],arr(this,y_sum,[D]))");
}

TEST_F(Aggregates, ReferencesToIntermediates) {
    // The arguments are the entry, the reader's context, the loops the reader wants, and then the
    // results: units, context, conditions and value. Nothing is undone after a call, which is
    // harmless as each goal is parsed afresh and its bindings go with it.
    const auto referred = [](const std::string& goal) {
        const Term g = term(goal);
        if (!refer_inter(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6))) return std::string("fails");
        return shown(g);
    };
    // The condition depends on the kind of entry: made_at(n) for a sum, plain n for last, and a
    // clearing plus a late value for in_preceding and in_progenitor. For a progenitor s2 becomes
    // the pointer s2progen, but under outside(s2) the value is read directly from that element's
    // own instance. The wanted loops must fit the entry's sizes: m-[5] fails against [] and fills
    // an open list with a new loop over 5. A constant entry and clashing units fail.
    for (const GoalCase& c : std::initializer_list<GoalCase>{
        {"refer_inter(instance(internal, inter([], S, []), sum(a), n, m-[]), [], [], U, C, E, V)",
         "refer_inter(instance(internal,inter([],A,[]),sum(a),n,m-[]),[],[],m,[],[made_at(n,[])],arr(this,n,[]))"},
        {"refer_inter(instance(internal, inter([], S, []), last(a), n, m-[]), [], [], U, C, E, V)",
         "refer_inter(instance(internal,inter([],A,[]),last(a),n,m-[]),[],[],m,[],[n],arr(this,n,[]))"},
        {"refer_inter(instance(internal, inter([sm(s2, O, P, K)], S, []), in_progenitor(a), n, m-[]), [], [], U, C, E, V)",
         "refer_inter(instance(internal,inter([sm(s2,A,B,C)],D,[]),in_progenitor(a),n,m-[]),[],[],m,[sm(s2,A,B,C)],"
         "[made_at(cleared(n),[sm(s2,A,B,C)]),made_at(this_step(lastvalue(n)),[])],"
         "choose(nonnull(arr('',s2progen,[])),arr(s2progen,n,[]),0))"},
        {"refer_inter(instance(internal, inter([sm(outside(s2), O, P, K)], S, []), in_progenitor(a), n, m-[]), [], [], "
         "U, C, E, V)",
         "refer_inter(instance(internal,inter([sm(outside(s2),A,B,C)],D,[]),in_progenitor(a),n,m-[]),[],[],m,"
         "[sm(outside(s2),A,B,C)],[made_at(cleared(n),[sm(outside(s2),A,B,C)]),made_at(this_step(lastvalue(n)),[])],"
         "arr(B,n,[]))"},
        {"refer_inter(instance(internal, inter([], S, []), in_preceding(a), n, m-[]), [p], [], U, C, E, V)",
         "refer_inter(instance(internal,inter([],A,[]),in_preceding(a),n,m-[]),[p],[],m,[],"
         "[made_at(cleared(n),[]),made_at(later(lastvalue(n)),[p])],arr(this,n,[]))"},
        {"refer_inter(instance(internal, inter([], S, []), x, n, m-[5]), [], [set(J, loop(5, int))], U, C, E, V)",
         "refer_inter(instance(internal,inter([],A,[]),x,n,m-[5]),[],[set(B,loop(5,int))],m,[],[made_at(n,[])],"
         "arr(this,n,[B]))"},
        {"refer_inter(instance(internal, inter([], S, []), x, n, m-[5]), [], [], U, C, E, V)", "fails"},
        {"refer_inter(instance(internal, inter([], S, []), x, n, m-[5]), [], L, U, C, E, V)",
         "refer_inter(instance(internal,inter([],A,[]),x,n,m-[5]),[],[set(B,loop(5,C))],m,[],[made_at(n,[])],"
         "arr(this,n,[B]))"},
        {"refer_inter(instance(constant, [y], [1, 2], n, int-[2]), [], [], U, C, E, V)", "fails"},
        {"refer_inter(instance(internal, inter([], S, []), sum(a), n, m-[]), [], [], s, C, E, V)", "fails"},
    })
        EXPECT_EQ(referred(c.goal), c.outcome) << c.goal;
}

TEST_F(Aggregates, TheReuseScopeGrowsUntilItIsClosed) {
    const Parsed p = parse("instance(internal, inter([], S, []), a, n, int-[])");
    EXPECT_TRUE(keep_name_in_context(A("s1"), p.term));
    // Adding s1 a second time succeeds without a second entry, as the list [s1,s2|A] below shows.
    EXPECT_TRUE(keep_name_in_context(A("s1"), p.term));
    EXPECT_TRUE(keep_name_in_context(A("s2"), p.term));
    // The scope is a list with an open end, here A, so later names can be added by binding that
    // end without touching the entries that already hold it.
    EXPECT_EQ(shown(p["S"]), "[s1,s2|A]");
    // Closing binds the open end to the empty list. From then on adding s3 still succeeds but
    // changes nothing, so callers need not know whether a scope is closed; closing it again is
    // allowed too.
    EXPECT_TRUE(prevent_inappropriate_reuse(p.term));
    EXPECT_TRUE(keep_name_in_context(A("s3"), p.term));
    EXPECT_TRUE(prevent_inappropriate_reuse(p.term));
    EXPECT_EQ(shown(p["S"]), "[s1,s2]");
    // A constant entry has its owner list where the others have inter(...), so it has no scope to
    // widen or close. Both calls must succeed on it and leave it as it is, because they may meet
    // it among the other entries.
    const Term constant = term("instance(constant, [y], [1, 2], n, int-[2])");
    EXPECT_TRUE(keep_name_in_context(A("s1"), constant));
    EXPECT_TRUE(prevent_inappropriate_reuse(constant));
    EXPECT_EQ(shown(constant), "instance(constant,[y],[1,2],n,int-[2])");
}

// A reference adds the submodel it reaches first to every intermediate's scope.
TEST_F(Aggregates, AReferenceWidensTheScopeOfTheIntermediatesMadeSoFar) {
    // Both entries are parsed inside one term to keep S and T within reach. They start open, and
    // the walk is expected to bind them in place and not in copies.
    const Parsed p = parse("r(instance(internal, inter([], S, []), a, n, int-[]), instance(internal, inter([], T, []), b, "
                           "m, int-[]))");
    const Term inst = L({p.term.arg(0), p.term.arg(1)});
    // The expression is a plain reference to x in pop, not an aggregate, and neither entry matches
    // it. Its path from the empty context goes first through s, so s is what both scopes receive.
    ASSERT_TRUE(make_intermediates(WalkCall{term(pop_x), id("y"), term("[y]"), term("[]"), V(), inst, term("[]"),
                                            I(1), V(), V(), V(), V()}));
    // Printing the two scopes within one term gives their open ends different letters, A and B,
    // which shows that they stay independent and can still grow apart.
    EXPECT_EQ(shown(F("f", {p["S"], p["T"]})), "f([s|A],[s|B])");
}

}  // namespace
}  // namespace eng::testing
