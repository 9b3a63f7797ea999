// Compartments, immigration, reproduction and losses: their levels and
// rate stores, the initial value that shares a compartment's storage, and
// the patterns that reach their function nodes and flows.
#include "compiler/stock_instances.h"

#include <gtest/gtest.h>

#include "compiler/channel_instances.h"
#include "compiler/instance_tree.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

class StockInstances : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        set_up_initial_state();
    }
    // Runs the instance rule for the node's own class and shows both results in one term,
    // r(instances, patterns). Because they are lettered together, a letter that occurs in both is
    // one shared variable, which is how the expected strings prove shared storage. A refusal gives
    // "fails"; a raised error gives its own text instead.
    std::string dispatched(const Term& node) {
        const Term cls = V(), instances = V(), patterns = V();
        if (!has_class(node, cls)) return "no class";
        std::string out;
        const std::string error = raised([&] {
            out = instance_of(cls, node, A("path"), instances, patterns) ? lettered(F("r", {instances, patterns}))
                                                                         : "fails";
        });
        return error.empty() ? out : error;
    }
    // The instances of the top level after a whole instantiation.
    std::vector<Term> top_level() {
        // The root holds a list of submodel instances. The path takes the first one, then the
        // xrefs in its third argument, the level in those, and that level's component list. A root
        // left unbound by a failed instantiation gives an empty vector, so the caller's checks
        // fail without reading into a variable.
        const Term root = V();
        EXPECT_TRUE(instantiate_all(top, root));
        std::vector<Term> made;
        if (root.deref().is_compound())
            list_to_vector(root.deref().arg(1).arg(0).arg(2).arg(0).arg(0), made);
        return made;
    }
    // A discrete input into the host's function node.
    void trigger(const Term& host) {
        // The arc ends at the function node, not at the host itself. For a loss this alone
        // switches the expected form from the phased loses to a single comparison with rand(0,1).
        const Term e = with_function(label(host) + "_event", "event", top);
        arc(label(e) + "_to_" + label(host), e, fn_of(host), "influence");
    }
    ScriptedFrontEnd front_end;
};

TEST_F(StockInstances, ACompartmentWithAnEquationSharesItsTargetWithTheFunctionNode) {
    const Term s = with_function("s", "compartment", top);
    refine(fn_of(s), "units", A("kg"));
    refine(fn_of(s), "value", I(10));
    // Letter C is the target of the compartment and also of the init_function pattern for s_fn, so
    // the initial value is written to the compartment's own storage. Letter A likewise ties the
    // increment to the internal diffs instance.
    EXPECT_EQ(dispatched(s),
              "r([instance(internal,st(s),none,elt(path,A,-(diffs,[])),-(diffs,[])),"
              "instance(compartment,s,with_phase(B,[],++(++(elt(path,C,-(kg,[])),stage_incr(elt(path,A,-(diffs,[])),"
              "B,0,0,0,0)),0)),elt(path,C,-(kg,[])),-(kg,[]))],"
              "[instance(init_function,s_fn,D,elt(path,C,-(kg,[])),-(kg,[]))])");
    const std::vector<Term> made = top_level();
    ASSERT_EQ(made.size(), 3u) << label(Term::list(made));
    // In identifier order: the compartment's two instances, then the
    // function node's, which its init_function pattern met.
    EXPECT_EQ(label(made[2].deref().arg(0)), "init_function");
    EXPECT_EQ(label(made[2].deref().arg(2)), "10");
    // Equal text would not be enough here: identical also requires any unbound parts to be the
    // same variables, so both instances end up with one identifier.
    EXPECT_TRUE(identical(made[2].deref().arg(3), made[1].deref().arg(3))) << label(Term::list(made));
}

TEST_F(StockInstances, ACompartmentWithoutFunctionNodeCarriesItsOwnInitialValue) {
    const Term plain = named("p", "compartment", top);
    refine(plain, "units", A("kg"));
    refine(plain, "value", I(5));
    // With no function node to meet, the init_function instance appears among the instances, with
    // the value 5 and the same target A as the compartment, and again as the pattern.
    EXPECT_EQ(dispatched(plain),
              "r([instance(init_function,p,5,elt(path,A,-(kg,[])),-(kg,[])),"
              "instance(internal,st(p),none,elt(path,B,-(diffs,[])),-(diffs,[])),"
              "instance(compartment,p,with_phase(C,[],++(++(elt(path,A,-(kg,[])),stage_incr(elt(path,B,-(diffs,[])),"
              "C,0,0,0,0)),0)),elt(path,A,-(kg,[])),-(kg,[]))],"
              "[instance(init_function,p,5,elt(path,A,-(kg,[])),-(kg,[]))])");
    // A file parameter is read at run time.
    const Term filed = named("f", "compartment", top);
    // No value is set on this compartment; the parameter type is enough for it to be accepted,
    // with use_param_state in the place of the number.
    refine(filed, "param_type", A("file"));
    const std::string shown = label(Term::list(top_level()));
    EXPECT_NE(shown.find("instance(init_function,f,use_param_state,elt("), std::string::npos) << shown;
    // Without a default value the compartment is refused.
    const Term bare = named("b", "compartment", top);
    // This node is added last because its refusal makes the instantiation of the whole tree raise,
    // which would spoil the top_level() call above.
    refine(bare, "units", A("kg"));
    EXPECT_EQ(dispatched(bare), "fails");
    EXPECT_EQ(raised([&] { instantiate_all(top, V()); }), "instantiation_failure(b)");
}

TEST_F(StockInstances, BoundsOfTheInitNodeGoIntoTheIncrement) {
    const struct {
        const char* label;
        // An absent bound leaves the property unset on the function node rather than setting it to
        // zero.
        std::optional<Term> min, max;
        // The fourth argument of stage_incr tells which bounds exist, 1 for a lower and 2 for an
        // upper, so both give 3. A missing bound is written as 0: a lower bound of -5 alone gives
        // 1,-5,0.
        const char* increment;
    } cases[] = {
        {"both", I(0), I(100), "stage_incr(elt(path,A,-(diffs,[])),B,0,3,0,100)"},
        {"upper", std::nullopt, I(100), "stage_incr(elt(path,A,-(diffs,[])),B,0,2,0,100)"},
        {"lower", I(-5), std::nullopt, "stage_incr(elt(path,A,-(diffs,[])),B,0,1,-5,0)"},
        {"neither", std::nullopt, std::nullopt, "stage_incr(elt(path,A,-(diffs,[])),B,0,0,0,0)"},
        {"empty", A(""), A(""), "stage_incr(elt(path,A,-(diffs,[])),B,0,0,0,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Term s = with_function(c.label, "compartment", top);
        refine(fn_of(s), "value", I(1));
        if (c.min) refine(fn_of(s), "min_val", *c.min);
        if (c.max) refine(fn_of(s), "max_val", *c.max);
        const Term instances = V();
        ASSERT_TRUE(instance_of(A("compartment"), s, A("path"), instances, V()));
        // The second instance is the compartment, after the internal one; its value is with_phase,
        // whose third argument is the level. The level's first operand is the sum of target and
        // increment, so arg(0).arg(1) below picks out stage_incr.
        const Term level = instances.deref().arg(1).arg(0).arg(2).arg(2);
        EXPECT_EQ(lettered(level.arg(0).arg(1)), c.increment);
    }
}

TEST_F(StockInstances, FlowsAndSquirtsGiveTheRatesAndTheirPatternsInOrder) {
    const Term cloud = named("k", "cloud", top);
    const Term s = with_function("s", "compartment", top);
    refine(fn_of(s), "value", I(1));
    const Term other = with_function("o", "compartment", top);
    refine(fn_of(other), "value", I(1));
    // The function node is made beneath the arc, and it is this node, not the arc, that the
    // pattern names as the source of the rate.
    node("in_fn", "function", arc("in", cloud, s, "flow"));
    node("out_fn", "function", arc("out", s, other, "flow"));
    node("sq_fn", "function", arc("sq", cloud, s, "squirt"));
    const Term instances = V(), patterns = V();
    ASSERT_TRUE(instance_of(A("compartment"), s, A("path"), instances, patterns));
    const Term level = instances.deref().arg(1).arg(0).arg(2).arg(2);
    // The inflow D and the outflow E, negated, go inside stage_incr and are integrated; the squirt
    // F is added outside it, directly to the level. Each letter returns as the target in the
    // pattern of its function node, and the patterns follow in the order initial value, inflow,
    // outflow, squirt.
    EXPECT_EQ(lettered(F("r", {level, patterns})),
              "r(++(++(elt(path,A,-(1,[])),stage_incr(elt(path,B,-(diffs,[])),C,++(D,-(E)),0,0,0)),F),"
              "[instance(init_function,s_fn,G,elt(path,A,-(1,[])),-(1,[])),instance(H,in_fn,I,D,J),"
              "instance(K,out_fn,L,E,M),instance(N,sq_fn,O,F,P)])");
}

TEST_F(StockInstances, AChannelAddsOrIntegratesItsFunctionValue) {
    const Term driven = with_function("driven", "reproduction", top);
    refine(fn_of(driven), "value", F("+", {I(1), I(1)}));
    trigger(driven);
    const Term steady = with_function("steady", "immigration", top);
    refine(fn_of(steady), "value", I(2));
    // The triggered channel adds its function's storage B straight to its own level. The
    // untriggered one below passes it, as D, through stage_incr under with_phase. Both start from
    // rand(0,1), and the value set on the function node does not appear here, only a pattern for
    // that node.
    EXPECT_EQ(dispatched(driven),
              "r([instance(reproduction,driven,+(elt(path,A,-(1,[])),B),elt(path,A,-(1,[])),-(real,[])),"
              "instance(init_function,driven,rand(0,1),elt(path,A,-(1,[])),-(real,[])),"
              "instance(internal,st(driven),none,elt(path,C,-(diffs,[])),-(diffs,[]))],"
              "[instance(function,driven_fn,D,B,E)])");
    EXPECT_EQ(dispatched(steady),
              "r([instance(immigration,steady,with_phase(A,[],+(elt(path,B,-(1,[])),"
              "stage_incr(elt(path,C,-(diffs,[])),A,D,0,0,0))),elt(path,B,-(1,[])),-(real,[])),"
              "instance(init_function,steady,rand(0,1),elt(path,B,-(1,[])),-(real,[])),"
              "instance(internal,st(steady),none,elt(path,C,-(diffs,[])),-(diffs,[]))],"
              "[instance(function,steady_fn,E,D,F)])");
    // Nothing feeds this one: no alternative takes it.
    EXPECT_EQ(dispatched(named("lone", "immigration", top)), "fails");
}

TEST_F(StockInstances, ALossDrawsOrTestsItsFunctionValue) {
    const Term driven = with_function("driven", "loss", top);
    refine(fn_of(driven), "value", F("/", {I(1), I(2)}));
    trigger(driven);
    const Term steady = with_function("steady", "loss", top);
    refine(fn_of(steady), "value", F("/", {I(1), I(2)}));
    // The driven loss compares one random draw with the function's storage, while the steady one
    // hands that storage and the phase variable to loses. In both, the storage read is the target
    // in the function pattern, and the loss has a separate boolean target.
    EXPECT_EQ(dispatched(driven),
              "r([instance(loss,driven,<(rand(0,1),elt(path,A,-(B,[]))),elt(path,C,-(boolean,[])),-(boolean,[]))],"
              "[instance(function,driven_fn,D,elt(path,A,-(B,[])),E)])");
    EXPECT_EQ(dispatched(steady),
              "r([instance(loss,steady,with_phase(A,[],loses(elt(path,B,-(C,[])),A)),elt(path,D,-(boolean,[])),"
              "-(boolean,[]))],[instance(function,steady_fn,E,elt(path,B,-(C,[])),F)])");
    // Once instantiated, each loss reads its function node's own storage.
    const std::vector<Term> made = top_level();
    // Gives the storage of the first instance made for a node. If there is none, the empty term
    // returned makes the comparison below fail.
    const auto target_of = [&](const Term& node) {
        for (const Term& m : made)
            if (identical(m.deref().arg(1), node)) return m.deref().arg(3);
        return Term();
    };
    // Counts the losses found, since the loop would pass without testing anything if neither had
    // been instantiated.
    int checked = 0;
    for (const Term& m : made) {
        const Term expr = m.deref().arg(2);
        if (identical(m.deref().arg(1), driven)) {
            // In <(rand(0,1),elt(...)) the storage read is the second operand.
            EXPECT_TRUE(identical(expr.arg(1), target_of(fn_of(driven)))) << label(Term::list(made));
            ++checked;
        }
        if (identical(m.deref().arg(1), steady)) {
            // Here it lies deeper: the third argument of with_phase is loses, and the storage is
            // the first argument of that.
            EXPECT_TRUE(identical(expr.arg(2).arg(0), target_of(fn_of(steady)))) << label(Term::list(made));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

// A function value with dimensions, or in another submodel, has no
// storage where the loss would read it: the loss is refused.
TEST_F(StockInstances, ALossIsRefusedAFunctionValueItCannotReach) {
    const Term wide = with_function("wide", "loss", top);
    // An array of three reals gives the function value a dimension, while the loss reads a single
    // element.
    refine(fn_of(wide), "units", F("array", {A("real"), I(3)}));
    refine(fn_of(wide), "value", I(1));
    EXPECT_EQ(dispatched(wide), "fails");
    EXPECT_EQ(raised([&] { instantiate_all(top, V()); }), "instantiation_failure(wide)");
}

TEST_F(StockInstances, ALossFedFromAnotherSubmodelIsRefused) {
    const Term inner = named("Inner", "submodel", top);
    const Term far = named("far", "loss", inner);
    const Term source = node("far_fn", "function", top);
    refine(source, "value", I(1));
    const Term border = node("border", "border", inner);
    // The influence reaches far in two arcs, a1 from the outer function to the submodel and a2 on
    // from the border node inside it, so the value's source lies one level above the loss.
    tie(arc("a1", source, inner, "influence"), arc("a2", border, far, "influence"));
    EXPECT_EQ(dispatched(far), "fails");
}

}  // namespace
}  // namespace eng::testing
