// The make blocks of each instance kind: collect blocks of parameters, the
// main block and its expression, and the extra blocks that join values,
// tip squirts and retract delayed values from their pipes.
#include "compiler/component_blocks.h"

#include <gtest/gtest.h>

#include "block_terms.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "model/parameter_kinds.h"

namespace eng::testing {
namespace {

// Calls get_assignment on hand-made instances and compares the make blocks as text. In
// make(Target, Needs, Loops, Phase, Actions) the phase is 0 for initial values, -1 for parameters
// collected straight into their own target, and otherwise 1, as passed in by blocks_of.
class ComponentBlocks : public InstanceTreeTest {
protected:
    // get_assignment/8 of the instance read from text at the top level
    // (phase 1, no swaps, nothing in scope), shown as r(NewInstances,
    // Blocks) with labels, "fails", or what it raised.
    std::string blocks_of(const Term& instance, const std::string& path = "[]") {
        const Term added = V(), blocks = V();
        std::string out;
        const std::string error = raised([&] {
            out = get_assignment(instance, term(path), I(1), term("[]"), term("[]"), V(), added, blocks)
                      ? lettered(F("r", {added, blocks}))
                      : "fails";
        });
        // The prefix keeps an error apart from a normal result, which starts with r(.
        return error.empty() ? out : "raises " + error;
    }
    static Term instance(const char* kind, const Term& node, const Term& expr, const char* name,
                         const std::string& units = "1-[]") {
        // Built once and used in both places, so the reference and the instance share a single
        // units term.
        const Term ud = term(units);
        return F("instance", {A(kind), node, expr, F("elt", {A("path"), A(name), ud}), ud});
    }
    static Term ref(const char* name, const char* units = "1-[]") {
        // A reference with an empty path; in the expected actions it turns into arr(this,name,[]).
        return F("elt", {term("[]"), A(name), term(units)});
    }
};

TEST(VarsOnly, DropsNoneAndKeepsUnboundEntries) {
    EXPECT_EQ(shown(vars_only(term("[none, I, none, J, none]"))), "[A,B]");
    EXPECT_EQ(shown(vars_only(term("[]"))), "[]");
}

TEST_F(ComponentBlocks, ParametersAreCollectedFromTheRunningProgram) {
    const Term filed = named("pf", "variable", top);
    refine(filed, "param_type", A("file"));
    const Term plain = named("p", "variable", top);
    refine(plain, "min_val", I(0));
    // A parameter kept in a file has no value to compute, so a single block reads it at each step.
    // The 0 after the name counts its indices.
    EXPECT_EQ(blocks_of(instance("function", filed, A("use_param_state"), "pf")),
              "r([],[make(pf,[on_step],[],-1,[collect(arr(this,pf,[]),pf,0)])])");
    // One dimension of size 3 gives one loop over A, and the collect action then carries the count
    // 1 followed by A.
    EXPECT_EQ(blocks_of(instance("function", filed, A("use_param_state"), "pf", "1-[3]")),
              "r([],[make(pf,[on_step],[set(A,loop(3,B))],-1,[collect(arr(this,pf,[A]),pf,1,A)])])");
    // A dimension that names nothing known makes the call fail; it does not raise.
    EXPECT_EQ(blocks_of(instance("function", filed, A("use_param_state"), "pf", "1-[nosuch]")), "fails");
    // Inside a level: its pointer, its own loops' indices first.
    EXPECT_EQ(blocks_of(instance("function", filed, A("use_param_state"), "pf", "1-[3]"),
                        "[sm(s, this, P, fm_loop([I], [], _, _)), set(I, loop(4, int))]"),
              "r([],[make(pf,[on_step],[set(A,loop(3,B)),sm(s,this,C,fm_loop([D],[],E,F)),set(D,loop(4,int))],-1,"
              "[collect(arr(C,pf,[A]),pf,2,D,A)])])");
    // Having a value of its own, this parameter needs three blocks: init(p) sets it on reset,
    // update(p) collects it at each step, and p itself has no actions but waits for both. The
    // minimum of 0 is applied to the initial value as max(0,5).
    EXPECT_EQ(blocks_of(instance("function", plain, I(5), "p")),
              "r([],[make(update(p),[init(p),on_step],[],1,[collect(arr(this,p,[]),p,0)]),"
              "make(init(p),[on_reset],[],0,[assign(arr(this,p,[]),max(0,5))]),make(p,[init(p),update(p)],[],1,[])])");
    const Term discrete = named("e", "event", top);
    // The dimension var gives a vm_loop instead of a counted loop. The two blocks name init(e) as
    // a prerequisite, but no block made here has that target.
    EXPECT_EQ(blocks_of(instance("function", discrete, A("use_param_state"), "e", "1-[var]")),
              "r([],[make(update(e),[init(e),on_step],[sm(A,B,C,vm_loop(D,E,F,G))],1,[collect(arr(this,e,[H]),"
              "e,1,H)]),make(e,[init(e),update(e)],[sm(A,B,C,vm_loop(D,E,F,G))],1,[])])");
}

TEST_F(ComponentBlocks, KindsWithoutBlocksGiveNothing) {
    const Term v = with_function("v", "variable", top);
    EXPECT_EQ(blocks_of(instance("internal", v, I(1), "v")), "r([],[])");
    EXPECT_EQ(blocks_of(instance("variable", v, I(1), "v")), "r([],[])");
    // A compartment gives nothing here because its expression is none; the tests below show that
    // with a rate it does get blocks.
    EXPECT_EQ(blocks_of(instance("compartment", v, A("none"), "v")),
              "r([],[])");
}

TEST_F(ComponentBlocks, ComputedKindsGetTheirMainBlock) {
    const Term v = with_function("v", "variable", top);
    // The reference to x appears twice in the block, as a prerequisite and as the value read.
    EXPECT_EQ(blocks_of(instance("function", fn_of(v), ref("x"), "v")),
              "r([],[make(v,[x],[],1,[assign(arr(this,v,[]),arr(this,x,[]))])])");
    // The target is init(v) in phase 0 and on_reset joins the prerequisites. A second block
    // without actions makes v from init(v) and update(v), so readers of v wait for both.
    EXPECT_EQ(blocks_of(instance("init_function", fn_of(v), ref("x"), "v")),
              "r([],[make(init(v),[x,on_reset],[],0,[assign(arr(this,v,[]),arr(this,x,[]))]),"
              "make(v,[init(v),update(v)],[],1,[])])");
    // The only difference from a plain function is the extra prerequisite can_find_id, which names
    // the function node and not v.
    EXPECT_EQ(blocks_of(instance("id_function", fn_of(v), ref("x"), "v")),
              "r([],[make(v,[x,can_find_id(v_fn)],[],1,[assign(arr(this,v,[]),arr(this,x,[]))])])");
    // P is replaced by the phase 1. The additional block checked(v) has no actions and gives
    // others a target to wait for that comes after v.
    EXPECT_EQ(blocks_of(instance("limit", fn_of(v), term("with_phase(P, [], elt([], x, 1-[]) * P)"), "v")),
              "r([],[make(v,[x],[],1,[assign(arr(this,v,[]),*(arr(this,x,[]),1))]),make(checked(v),[v],[],1,[])])");
}

TEST_F(ComponentBlocks, ACompartmentsSquirtsAreAddedInATippingBlock) {
    const Term s = with_function("s", "compartment", top);
    // The expression is the flow part plus the squirt part. A squirt part of 0 makes no tipping
    // block. The compartment is not listed among its own prerequisites although its old value is
    // read, since update(s) would otherwise wait for s.
    EXPECT_EQ(blocks_of(instance("compartment", s,
                                 term("with_phase(P, [], (elt([], s, 1-[]) + elt([], f, 1-[]) * P) + 0)"), "s")),

              "r([],[make(update(s),[f,time],[],1,[assign(arr(this,s,[]),+(arr(this,s,[]),*(arr(this,f,[]),1)))])])");
    // The squirt q is added by tipped(s) in a separate assignment, yet q is a prerequisite of
    // update(s); tipped(s) itself waits only for on_step.
    EXPECT_EQ(blocks_of(instance("compartment", s,
                                 term("with_phase(P, [], (elt([], s, 1-[]) + elt([], f, 1-[]) * P) + "
                                      "elt([], q, 1-[]))"),
                                 "s")),

              "r([],[make(update(s),[f,q,time],[],1,[assign(arr(this,s,[]),+(arr(this,s,[]),*(arr(this,f,[]),1)))]),"
              "make(tipped(s),[on_step],[],1,[assign(arr(this,s,[]),+(arr(this,s,[]),arr(this,q,[])))])])");
}

// The magnitude tested is the trigger summed once per trigger dimension;
// a delayed value goes into its pipe after its own block has made Name.
TEST_F(ComponentBlocks, AMagnitudeTestsItsTriggerAndMayGoThroughAPipe) {
    const Term e1 = with_function("e1", "event", top), e2 = with_function("e2", "event", top);
    const Term scalar = with_function("m", "variable", top), arrayed = with_function("ma", "variable", top);
    const Term e0 = with_function("e0", "event", top);
    // This arc is needed for more than its dimensions: a magnitude without an event leading to it
    // is refused, as the last check of this test shows.
    arc("e0_to_m", e0, fn_of(scalar), "influence");
    for (const Term& e : {e1, e2}) {
        // Both events are 2 by 3 arrays of booleans, so a trigger from either takes two sums to
        // become one number.
        refine(fn_of(e), "units", term("array(array(boolean, 3), 2)"));
        arc(label(e) + "_to_ma", e, fn_of(arrayed), "influence");
    }
    const auto form = [&](const Term& node, const char* value) {
        BlockForm f;
        bool formed = false;
        std::string error = raised([&] { formed = event_form(node, A("m"), term(value), A("trig"), A("p"), f); });
        if (!error.empty()) return "raises " + error;
        return formed ? lettered(F("f", {f.target, f.prerequisites, f.expr})) : std::string("fails");
    };
    // The comma term first stores the trigger as the magnitude and then picks v when it is not 0,
    // and default(v) when it is.
    EXPECT_EQ(form(fn_of(scalar), "v"),
              "f(m,p,,(=(trigger_magnitude(),trig),choose(!=(trig,0),v,default(v))))");
    EXPECT_EQ(form(fn_of(arrayed), "v"),
              "f(m,p,,(=(trigger_magnitude(),trig),choose(!=(sum(sum(trig)),0),v,default(v))))");
    // With after, the form no longer makes m: its target is for_next_time(m) and m is put in front
    // of the given prerequisites. The same test as before is wrapped in delay_for with the pipe
    // and the delay 2.
    EXPECT_EQ(form(fn_of(scalar), "after(2, v, pipe)"),
              "f(for_next_time(m),[m|p],"
              "delay_for(pipe,2,,(=(trigger_magnitude(),trig),choose(!=(trig,0),v,default(v)))))");
    const Term mixed = with_function("mixed", "variable", top);
    arc("e0_to_mixed", e0, fn_of(mixed), "influence");
    arc("e1_to_mixed", e1, fn_of(mixed), "influence");
    // An input of any type agrees with every other; the sizes merge.
    EXPECT_EQ(form(fn_of(mixed), "v"),
              "f(m,p,,(=(trigger_magnitude(),trig),choose(!=(sum(sum(trig)),0),v,default(v))))");
    // No arc leads from an event to this node, so nothing could trigger it, and the call raises
    // instead of making a block that never fires.
    const Term quiet = with_function("quiet", "variable", top);
    EXPECT_EQ(blocks_of(instance("magnitude", fn_of(quiet), term("event(elt([], x, 1-[]), elt([], t, 1-[]))"), "q")),
              "raises no_triggering_events(quiet)");
}

TEST_F(ComponentBlocks, RawActionsAreSplitByKind) {
    const struct {
        const char *kind, *expr, *raw, *result;
    } cases[] = {
        {"magnitude", "_", "[assign(T, delay_for(pipe, 2, v))]",
              "r(A,[insert_to_pipe(ref_to(pipe),2,v)],"
              "[make(n,[on_step],[ctx],1,[assign(B,retract_from_pipe(ref_to(pipe),graph_id(n)))])])"},
        {"magnitude", "_", "[assign(T, v)]",
              "r(A,[assign(B,v)],[])"},
        {"compartment", "_", "[assign(T, (a + b) + 0)]",
              "r(A,[assign(B,+(a,b))],[])"},
        {"compartment", "_", "[assign(T, (a + b) + s)]",
              "r(A,[assign(B,+(a,b))],[make(tipped(n),[on_step],[ctx],1,[assign(B,+(a,s))])])"},
        {"compartment", "_", "[assign(T, a + b)]",
              "r(A,[assign(B,+(a,b))],[])"},
        {"al_function", "al_spec(c, x, Slot)", "[assign(T, choose(c, x, x))]",
              "r(al_spec(c,x,x),[assign(A,c)],[])"},
        {"al_function", "al_spec(c, x, Slot)", "[assign(T, choose(c, x, y))]",
              "r(al_spec(c,x,A),[assign(B,choose(c,x,y))],[])"},
        {"limit", "_", "[assign(T, v)]",
              "r(A,[assign(B,v)],[make(checked(n),[n],[ctx],1,[])])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.raw);
        // The expression and the raw actions are read as one term, and the expression is shown
        // again afterwards, so that a Slot filled by the call can be seen.
        const Term args = term(std::string("a(") + c.expr + ", " + c.raw + ")");
        // The name n, the context [ctx] and the phase 1 reach only the additional blocks. In the
        // delayed case the main action puts v into the pipe, and an additional block on the next
        // on_step takes it out into the target.
        const FinalActions f =
            final_actions(Atom(c.kind), 0, args.arg(0), A("n"), args.arg(1), term("[]"), term("[ctx]"), I(1), true);
        // A sum is split only if its left side is itself a sum: (a + b) + s puts s into tipped(n),
        // while a + b stays whole. For an alarm, choose(c,x,x) has equal branches, so the slot
        // gets x and the action keeps just c; with x and y the slot stays unbound.
        EXPECT_EQ(lettered(F("r", {args.arg(0), f.actions, Term::list(f.extras)})), c.result);
    }
}

TEST_F(ComponentBlocks, AnAlarmPutsItsActionValueIntoItsLoopEntry) {
    const Term v = with_function("al", "variable", top);
    // One variable stands both in the loop entry of the path and in the al_spec, so binding it in
    // one place fills the other.
    const Term slot = V();
    const Term action = F("al_action", {A("alarm"), slot});
    const Term path = L({F("sm", {A("al"), A("this"), V(), F("fm_loop", {L({}), L({}), action, V()})})});
    const Term added = V(), blocks = V();
    const Term spec = F("al_spec", {ref("c", "boolean-[]"), ref("x"), slot});
    ASSERT_TRUE(get_assignment(instance("al_function", fn_of(v), spec, "al"), path, I(1), term("[]"), term("[]"), V(),
                               added, blocks));
    // The path is shown together with the blocks to prove that the caller's own term was filled
    // with the value of x. The main block then assigns only the condition c, through the level's
    // pointer A, and each of its inputs gets a made_for block of its own.
    EXPECT_EQ(lettered(F("r", {added, blocks, path})),
              "r([],[make(al,[made_for(al,c,3),made_for(al,x,2),made_for(al,x,1)],"
              "[sm(al,this,A,fm_loop([],[],al_action(alarm,arr(this,x,[])),B))],1,[assign(arr(A,al,[]),"
              "arr(this,c,[]))]),make(made_for(al,c,3),[c],[],1,[]),make(made_for(al,x,2),[x],[],1,[]),"
              "make(made_for(al,x,1),[x],[],1,[])],"
              "[sm(al,this,A,fm_loop([],[],al_action(alarm,arr(this,x,[])),B))])");
}

// A stock that is a plain parameter: its initial value is computed into
// init(Name), joined with its update, and the blocks link.
TEST_F(ComponentBlocks, APlainParameterStockLinks) {
    // Made without a function node, unlike the stocks above, and given no param_type; is_parameter
    // must still accept it, with code 1.
    const Term s = named("s", "compartment", top);
    const Term code = V();
    ASSERT_TRUE(is_parameter(s, code));
    EXPECT_EQ(lettered(code), "1");
    const Term first = V(), second = V();
    ASSERT_TRUE(get_assignment(instance("init_function", s, I(10), "s"), term("[]"), I(1), term("[]"), term("[]"),
                               V(), V(), first));
    ASSERT_TRUE(get_assignment(instance("compartment", s, term("with_phase(P, [], elt([], s, 1-[]) + 2 * P)"), "s"),
                               term("[]"), I(1), term("[]"), term("[]"), V(), V(), second));
    // These blocks name update(s) as a prerequisite but do not make it; it comes from the second
    // call.
    EXPECT_EQ(lettered(first),
              "[make(init(s),[on_reset],[],0,[assign(arr(this,s,[]),10)]),make(s,[init(s),update(s)],[],1,[])]");
    // The left side of the sum is a plain reference, so 2*P is a flow part and not a squirt, and
    // no tipping block is made. With P as 1 it becomes *(2,1).
    EXPECT_EQ(lettered(second),
              "[make(update(s),[time],[],1,[assign(arr(this,s,[]),+(arr(this,s,[]),*(2,1)))])]");
    std::vector<Term> all, more;
    list_to_vector(first, all);
    list_to_vector(second, more);
    // The two lists must be linked as one, since s needs init(s) from the first and update(s) from
    // the second.
    all.insert(all.end(), more.begin(), more.end());
    std::string error;
    std::optional<Term> converted;
    // The result is stored outside the lambda, so an exception and a link without a result can be
    // told apart by the two checks that follow.
    error = error_of([&] { converted = link_blocks(Term::list(all), I(4)); });
    EXPECT_EQ(error, "");
    EXPECT_TRUE(converted.has_value());
}

}  // namespace
}  // namespace eng::testing
