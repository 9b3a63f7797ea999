// Function nodes whose kind depends on triggers, bounds or their place:
// states, limit and magnitude events, squirts, conditions, alarms and
// triggered channels, built through the model vocabulary.
#include "compiler/trigger_kinds.h"

#include <gtest/gtest.h>

#include "compiler/instance_tree.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

// Every test builds its nodes under top through the helpers below, asks for the instances of one
// function node, and compares the printed term. Path and host are fixed by the test, so a changed
// string points at the kind chosen or at the expression built for it.
class TriggerKinds : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        set_up_initial_state();
    }
    // Stores the equation as the value of the host's function node, not of the host. The host is
    // returned, and tests reach the function again through fn_of.
    Term computed(const std::string& label, const char* cls, const Term& equation) {
        const Term c = with_function(label, cls, top);
        refine(fn_of(c), "value", equation);
        return c;
    }
    // A discrete input from a new event into the host's function node.
    Term trigger(const Term& host, const std::string& event) {
        // The arc ends at the function node, which is where the kinds look for their triggers. Its
        // label joins event and host, so one event name can serve several hosts without equal arc
        // labels.
        const Term e = with_function(event, "event", top);
        arc(event + "_to_" + label(host), e, fn_of(host), "influence");
        return e;
    }
    // Folds three outcomes into one string: the printed answer, "fails" when the dispatch gives no
    // instance, or the text of the error it raised. A test can so tell a quiet refusal from an
    // exception.
    std::string dispatched(const Term& fn, const Term& path = A("path")) {
        const Term instances = V(), patterns = V();
        std::string out;
        const std::string error = raised([&] {
            // Both lists are printed inside one term so that the letters run through both. In the
            // first state test, C in input(in_hierarchy,C,none,any) and C in instance(E,e1,F,C,G)
            // are therefore provably the same variable: the expression reads the element its
            // pattern will bind.
            out = instance_of(A("function"), fn, path, instances, patterns) ? lettered(F("r", {instances, patterns}))
                                                                            : "fails";
        });
        return error.empty() ? out : error;
    }
    ScriptedFrontEnd front_end;
};

// Rules become nested choices in their written order: 1 if e1 happens, else 2 if e2 happens, else
// prev(0). The trigger magnitude is the sum of both inputs. Both instances carry the same
// elt(path,B,...), so the initial value is written where the state lives. Without a reset rule the
// initial value stays an open variable, printed as A.
TEST_F(TriggerKinds, AStateChoosesByItsRulesAndSharesItsTargetWithItsInitialValue) {
    const Term st = computed("st", "state", term("(on(1, e1), on(2, e2))"));
    trigger(st, "e1");
    trigger(st, "e2");
    EXPECT_EQ(dispatched(fn_of(st)),
              "r([instance(init_function,st,A,elt(path,B,-(1,[])),-(1,[])),"
              "instance(state,st_fn,,(=(trigger_magnitude(),+(input(in_hierarchy,C,none,any),"
              "input(in_hierarchy,D,none,any))),choose(happens(input(in_hierarchy,C,none,any)),1,"
              "choose(happens(input(in_hierarchy,D,none,any)),2,prev(0)))),elt(path,B,-(1,[])),-(1,[]))],"
              "[instance(E,e1,F,C,G),instance(H,e2,I,D,J)])");
    // The 'reset...' rule supplies the initial value, so init_function now has 0 where the first
    // state had an open variable.
    const Term reset = computed("rs", "state", term("(on(1, e3), on(0, 'reset...'))"));
    trigger(reset, "e3");
    const std::string shown = dispatched(fn_of(reset));
    // Position 0 means the answer starts with this text; what the state instance computes is left
    // unchecked here.
    EXPECT_EQ(shown.find("r([instance(init_function,rs,0,elt(path,A,-(1,[])),-(1,[])),instance(state,rs_fn,"), 0u)
        << shown;
}

// An equation with no on(...) rule makes the dispatch fail even though a trigger is present.
// Instantiating the whole tree turns that failure into an error naming the host, st, rather than
// its function node.
TEST_F(TriggerKinds, AStateWithoutRulesIsRefused) {
    const Term st = computed("st", "state", term("e1 + 1"));
    trigger(st, "e1");
    EXPECT_EQ(dispatched(fn_of(st)), "fails");
    EXPECT_EQ(raised([&] { instantiate_all(top, V()); }), "instantiation_failure(st)");
}

// The fourth argument of check_limit tells which bounds exist: 1 for a minimum, 2 for a maximum, 3
// for both. A missing bound is passed as 0, so that number is what separates it from a real bound
// of 0. Two bounds give an int result, one gives a boolean. The element of the internal history
// returns as the last argument of check_limit.
TEST_F(TriggerKinds, ALimitEventTestsItsBoundsAgainstAHistory) {
    const struct {
        const char* label;
        std::optional<Term> min, max;
        const char* result;
    } cases[] = {
        {"both", I(0), I(9),
         "r([instance(internal,hist(both_fn),none,elt(path,A,-(diffs,[])),-(diffs,[])),"
         "instance(limit,both_fn,with_phase(B,[],check_limit(5,0,9,3,B,elt(path,A,-(diffs,[])))),"
         "elt(path,C,-(int,[])),-(int,[]))],[])"},
        {"low", I(2), std::nullopt,
         "r([instance(internal,hist(low_fn),none,elt(path,A,-(diffs,[])),-(diffs,[])),"
         "instance(limit,low_fn,with_phase(B,[],check_limit(5,2,0,1,B,elt(path,A,-(diffs,[])))),"
         "elt(path,C,-(boolean,[])),-(boolean,[]))],[])"},
        {"high", std::nullopt, I(9),
         "r([instance(internal,hist(high_fn),none,elt(path,A,-(diffs,[])),-(diffs,[])),"
         "instance(limit,high_fn,with_phase(B,[],check_limit(5,0,9,2,B,elt(path,A,-(diffs,[])))),"
         "elt(path,C,-(boolean,[])),-(boolean,[]))],[])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Term e = computed(c.label, "event", I(5));
        refine(fn_of(e), "param_type", A("file"));
        // A bound is set only where the case has one, so the function node really lacks the other
        // instead of holding a zero.
        if (c.min) refine(fn_of(e), "min_val", *c.min);
        if (c.max) refine(fn_of(e), "max_val", *c.max);
        EXPECT_EQ(dispatched(fn_of(e)), c.result);
    }
}

// A plain value is wrapped as event(3,input), with the trigger's element as the input. A value of
// after(2,3) also yields an internal pipe instance, and the pipe's element is added as a third
// argument, giving after(2,3,elt(...)).
TEST_F(TriggerKinds, AMagnitudeIsDrivenByItsTriggersAndADelayGetsItsPipe) {
    const Term plain = computed("m", "event", I(3));
    trigger(plain, "t1");
    EXPECT_EQ(dispatched(fn_of(plain)),
              "r([instance(magnitude,m_fn,event(3,input(in_hierarchy,A,none,any)),elt(path,B,-(1,[])),-(1,[]))],"
              "[instance(C,t1,D,A,E)])");
    const Term delayed = computed("d", "event", F("after", {I(2), I(3)}));
    trigger(delayed, "t2");
    EXPECT_EQ(dispatched(fn_of(delayed)),
              "r([instance(internal,pipe(d_fn),none,elt(path,A,-(class_template(delay,B),[])),"
              "-(class_template(delay,B),[])),instance(magnitude,d_fn,event(after(2,3,elt(path,A,"
              "-(class_template(delay,B),[]))),input(in_hierarchy,C,none,any)),elt(path,D,-(1,[])),-(1,[]))],"
              "[instance(E,t2,F,C,G)])");
    // With no trigger there is nothing to drive the magnitude, which raises an error naming the
    // host instead of failing quietly.
    const Term quiet = computed("q", "event", I(3));
    EXPECT_EQ(dispatched(fn_of(quiet)), "no_antecedents_for_derived(q)");
}

// Here the host is an arc, not a node. The same function is tried before and after its trigger
// arrives: first the error names the squirt, then the result has the form of a plain event's
// magnitude.
TEST_F(TriggerKinds, ASquirtIsAMagnitude) {
    const Term cloud = named("k", "cloud", top), s = named("s", "compartment", top);
    const Term squirt = arc("sq", cloud, s, "squirt");
    name_arc(squirt, A("sq"));
    // The function node is made by hand under the arc, since computed() builds its host as a node
    // under top.
    const Term fn = node("sq_fn", "function", squirt);
    refine(fn, "value", I(4));
    EXPECT_EQ(dispatched(fn), "no_antecedents_for_derived(sq)");
    const Term e = with_function("t", "event", top);
    arc("t_to_sq", e, fn, "influence");
    EXPECT_EQ(dispatched(fn),
              "r([instance(magnitude,sq_fn,event(4,input(in_hierarchy,A,none,any)),elt(path,B,-(1,[])),-(1,[]))],"
              "[instance(C,t,D,A,E)])");
}

// The lookup becomes choose("true",3,4): the value for index 2 is taken when true, the value for
// index 1 otherwise. A trigger wraps either kind in a choice on its input being non-zero. The else
// value follows the kind: 0 for the lookup, "false" for the test.
TEST_F(TriggerKinds, AConditionIsALookupOrATestGuardedByItsTriggers) {
    const Term lookup = computed("lk", "condition", term("index(2) is 3 and index(1) is 4"));
    const Term test = computed("ts", "condition", term("1 > 0"));
    const struct {
        Term host;
        const char *quiet, *triggered;
    } cases[] = {
        {lookup, "r([instance(id_function,lk_fn,soloarr(choose(\"true\",3,4)),elt(path,A,-(1,[])),-(1,[]))],[])",
         "r([instance(id_function,lk_fn,,(=(trigger_magnitude(),input(in_hierarchy,A,none,any)),"
         "choose(!=(input(in_hierarchy,A,none,any),0),soloarr(choose(\"true\",3,4)),0)),elt(path,B,-(1,[])),"
         "-(1,[]))],[instance(C,lk_t,D,A,E)])"},
        {test, "r([instance(function,ts_fn,>(1,0),elt(path,A,-(1,[])),-(1,[]))],[])",
         "r([instance(function,ts_fn,,(=(trigger_magnitude(),input(in_hierarchy,A,none,any)),"
         "choose(!=(input(in_hierarchy,A,none,any),0),>(1,0),\"false\")),elt(path,B,-(1,[])),-(1,[]))],"
         "[instance(C,ts_t,D,A,E)])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.host));
        // The untriggered form must be checked first, because the trigger added next stays on the
        // same function node.
        EXPECT_EQ(dispatched(fn_of(c.host)), c.quiet);
        trigger(c.host, label(c.host) + "_t");
        EXPECT_EQ(dispatched(fn_of(c.host)), c.triggered);
    }
    // The test's else value is the boolean member false, and the trigger
    // magnitude's argument the empty atom.
    const Term instances = V();
    ASSERT_TRUE(instance_of(A("function"), fn_of(test), A("path"), instances, V()));
    // The first instance's third argument is the pair of trigger equation and guarded choice. Its
    // parts are printed with text, which shows the quotes and the empty argument that the lettered
    // form leaves out.
    const Term expr = instances.deref().arg(0).arg(2);
    EXPECT_EQ(text(expr.arg(1).arg(2)), "'\"false\"'");
    EXPECT_EQ(text(expr.arg(0).arg(0)), "trigger_magnitude('')");
}

// An alarm without triggers has 1 as the second argument of al_spec, a triggered one has its
// input. The open Slot is bound to al_action(B,A), where B is the alarm's element and A the last
// argument of al_spec.
TEST_F(TriggerKinds, AlarmsBindTheActionSlotOfTheirSubmodelLoop) {
    const Term first = computed("al1", "alarm", I(1));
    const Term second = computed("al2", "alarm", I(2));
    trigger(second, "t");
    // Slot is a variable inside the parsed path, so a binding made by one call is seen by later
    // calls that use this same term.
    const Parsed path = parse("[sm(s, this, p, fm_loop(i, t, Slot, ph)), set(x, y)]");
    EXPECT_EQ(dispatched(fn_of(first), path.term),
              "r([instance(al_function,al1_fn,al_spec(1,1,A),elt([sm(s,this,p,fm_loop(i,t,al_action(B,A),ph)),"
              "set(x,y)],B,-(1,[])),-(1,[]))],[])");
    // Kept: a second alarm of the submodel meets the same action.
    const Term instances = V(), patterns = V();
    ASSERT_TRUE(instance_of(A("function"), fn_of(first), path.term, instances, V()));
    const Term other = V();
    ASSERT_TRUE(instance_of(A("function"), fn_of(second), path.term, other, patterns));
    const Term one = instances.deref().arg(0), two = other.deref().arg(0);
    // Argument 3 is the element and its argument 1 the variable also held by al_action; the next
    // check does the same for the last argument of al_spec. Identity, not mere likeness, shows
    // that both alarms share them.
    EXPECT_TRUE(identical(one.arg(3).arg(1), two.arg(3).arg(1)));
    EXPECT_TRUE(identical(one.arg(2).arg(2), two.arg(2).arg(2)));
    EXPECT_EQ(lettered(two.arg(2)), "al_spec(2,input(in_hierarchy,A,none,any),B)");
    EXPECT_EQ(lettered(patterns), "[instance(A,t,B,C,D)]");
}

// Three paths offer no slot to bind: an empty one, one whose submodel has a vm_loop, and one with
// no submodel entry at all. The dispatch just fails; instantiate_node reports it under the host's
// label.
TEST_F(TriggerKinds, AnAlarmOutsideAFixedSubmodelLoopIsRefused) {
    const Term alarm = computed("al", "alarm", I(1));
    for (const char* path : {"[]", "[sm(s, this, p, vm_loop(pop, [], [], ph))]", "[set(x, y)]"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(dispatched(fn_of(alarm), term(path)), "fails");
        EXPECT_EQ(raised([&] { instantiate_node(fn_of(alarm), V(), term(path), V()); }),
                  "instantiation_failure(al)");
    }
}

// The guard is the one a triggered lookup condition gets, with 0 as the else value, for all three
// classes. The first three letters of the class make the labels: imm, rep and los.
TEST_F(TriggerKinds, ATriggeredChannelGivesNothingUntilItsTriggerHappens) {
    for (const char* cls : {"immigration", "reproduction", "loss"}) {
        SCOPED_TRACE(cls);
        const std::string name = std::string(cls).substr(0, 3);
        const Term ch = computed(name, cls, F("/", {I(1), I(2)}));
        trigger(ch, name + "_t");
        EXPECT_EQ(dispatched(fn_of(ch)),
                  "r([instance(function," + name +
                      "_fn,,(=(trigger_magnitude(),input(in_hierarchy,A,none,any)),"
                      "choose(!=(input(in_hierarchy,A,none,any),0),/(1,2),0)),elt(path,B,-(1,[])),-(1,[]))],"
                      "[instance(C," + name + "_t,D,A,E)])");
    }
}

}  // namespace
}  // namespace eng::testing
