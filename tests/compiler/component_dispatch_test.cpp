// The dispatch of one component to its instances and patterns: the order
// of the alternatives, the aliases that share another instance's storage,
// parameters with their defaults, and the removal of orphans.
#include "compiler/component_dispatch.h"

#include <gtest/gtest.h>

#include "compiler/instance_tree.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"

namespace eng::testing {
namespace {

// Each test builds a small instance tree, hands one component to instance_of and compares the
// outcome as text. The helper `dispatched` binds the component's class, or failing that its type,
// passes it on with two fresh variables, and prints what they were bound to as
// r(instances,patterns). Equal letters in that text mean one shared variable, which is how the
// tests see that an alias uses another instance's storage. Other tests watch the side effects: the
// query sent to the front end, the logged removals and the bindings left by exchangeable builders.
class ComponentDispatch : public InstanceTreeTest {
protected:
    void TearDown() override {
        // The builders live outside the fixture, so one left here would still answer for its kind
        // in the next test.
        kind_builders() = KindBuilders{};
        InstanceTreeTest::TearDown();
    }
    // Instances and patterns of a component, or "fails".
    std::string dispatched(const Term& node) {
        // All three start unbound: cls is filled by the lookup below, the other two by the
        // dispatch itself.
        const Term cls = V(), instances = V(), patterns = V();
        if (!has_class(node, cls) && !has_type(node, cls)) return "no class";
        // The path is a plain atom, which comes back as the first argument of elt(path,...) in the
        // expected parameters.
        if (!instance_of(cls, node, A("path"), instances, patterns)) {
            // A failing dispatch must leave both outputs unbound. This is an expectation and no
            // assertion, so the case still reports "fails" to its caller.
            EXPECT_TRUE(instances.is_var() && patterns.is_var()) << "a failure left a binding";
            return "fails";
        }
        // Both lists are lettered inside one term. Lettered apart, each would start again at A and
        // storage shared between instance and pattern would no longer show.
        return lettered(F("r", {instances, patterns}));
    }
};

// All components stand in one tree that is finished before the first dispatch, so arcs and
// function nodes added late still count for components named early.
TEST_F(ComponentDispatch, EachKindOfComponentReachesItsAlternative) {
    const Term p = named("p", "variable", top);
    refine(p, "units", A("int"));
    refine(p, "min_val", I(1));
    // With bounds 1 and 4 the midpoint is 2.5, which integer units cut to the 2 in the third field
    // of p's instance.
    refine(p, "max_val", I(4));
    const Term filed = named("pf", "variable", top);
    refine(filed, "param_type", A("file"));
    const Term ghost = named("g", "variable", top);
    // The ghost yields an instance of its own name, while its pattern names p; both carry the same
    // last two fields, B and C.
    arc("ghosting", p, ghost, "influence");
    const Term fed = with_function("x", "variable", top);
    const Term free_fn = node("free", "function", top);
    const Term cloud = named("k", "cloud", top);
    const Term state = with_function("st", "state", top);
    const Term stock = named("s", "compartment", top);
    const Term flow = arc("f", cloud, stock, "flow");
    // The function node is what lets f dispatch. The flow b has the same ends but no such node,
    // and fails.
    const Term valve = node("f_fn", "function", flow);
    const Term bare_flow = arc("b", cloud, stock, "flow");
    const Term plain_event = named("e", "event", top);
    const Term limit_event = with_function("le", "event", top);
    // Set on the function node, not on the event: le is therefore matched with le_fn like any
    // host, whereas the bare event e becomes a parameter with use_param_state.
    refine(fn_of(limit_event), "param_type", A("file"));
    const Term starter = named("cd", "condition", top);
    const Term target = named("v2", "variable", top);
    const Term outgoing = arc("out", starter, target, "influence");
    const Term birth = with_function("birth", "creation", top);
    const Term inner = named("Inner", "submodel", top);
    const struct {
        Term node;
        const char* result;
    } cases[] = {
        {cloud, "r([],[])"},
        {state, "r([],[])"},
        {p, "r([instance(function,p,2,elt(path,A,-(int,[])),-(int,[]))],[])"},
        {filed, "r([instance(function,pf,use_param_state,elt(path,A,-(1,[])),-(1,[]))],[])"},
        {plain_event, "r([instance(function,e,use_param_state,elt(path,A,-(1,[])),-(1,[]))],[])"},
        {ghost, "r([instance(variable,g,A,B,C)],[instance(D,p,E,B,C)])"},
        // A host shares its function node's storage; the function node's
        // kind becomes the host's third field.
        {fed, "r([instance(variable,x,A,B,C)],[instance(A,x_fn,D,B,C)])"},
        {limit_event, "r([instance(event,le,A,B,C)],[instance(A,le_fn,D,B,C)])"},
        {birth, "r([instance(creation,birth,A,B,C)],[instance(A,birth_fn,D,B,C)])"},
        {fn_of(fed), "r([instance(variable,x_fn,A,B,C)],[instance(variable,x,D,B,C)])"},
        {free_fn, "r([],[])"},
        {flow, "r([instance(flow,f,A,B,C)],[instance(function,f_fn,D,B,C)])"},
        {bare_flow, "fails"},
        // Only an outgoing arc: the pattern names the component itself.
        {starter, "r([instance(condition,cd,A,B,C)],[instance(A,cd,D,B,C)])"},
        {outgoing, "fails"},
        {inner, "fails"},
        {stock, "fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.node));
        EXPECT_EQ(dispatched(c.node), c.result);
    }
    (void)valve;
}

// A flow chain across two submodel borders whose middle section carries
// the value: the other sections are aliases of it.
TEST_F(ComponentDispatch, SectionsOfAFlowChainShareTheBowTieSection) {
    const Term s1 = named("S1", "submodel", top), s2 = named("S2", "submodel", top);
    // The chain runs from a to the border b1 inside S1, from S1 to S2 at the top, and from the
    // border b2 to b inside S2.
    const Term from = named("a", "compartment", s1), b1 = node("b1", "border", s1);
    const Term b2 = node("b2", "border", s2), to = named("b", "compartment", s2);
    const Term sections[] = {arc("f1", from, b1, "flow"), arc("f2", s1, s2, "flow"), arc("f3", b2, to, "flow")};
    // Each section gets a function node, so having one can't be what singles out the middle
    // section; the value set below does that.
    for (int i = 0; i < 3; ++i) node("fn" + std::to_string(i + 1), "function", sections[i]);
    // Only neighbours are tied. f1 and f3 have no direct link, yet both must end up at f2.
    tie(sections[0], sections[1]);
    tie(sections[1], sections[2]);
    refine(fn_of(sections[1]), "value", I(3));
    EXPECT_EQ(dispatched(sections[0]), "r([instance(variable,f1,A,B,C)],[instance(D,f2,E,B,C)])");
    EXPECT_EQ(dispatched(sections[1]), "r([instance(flow,f2,A,B,C)],[instance(function,fn2,D,B,C)])");
    EXPECT_EQ(dispatched(sections[2]), "r([instance(variable,f3,A,B,C)],[instance(D,f2,E,B,C)])");
}

TEST_F(ComponentDispatch, AParameterWithoutAnyDefaultFails) {
    const Term p = named("p", "variable", top);
    refine(p, "units", A("m"));
    // There is neither a value nor a max_val, so no midpoint can be formed and no default is left.
    refine(p, "min_val", I(1));
    EXPECT_EQ(dispatched(p), "fails");
    const Term root = V();
    // Called directly the dispatch merely fails; instantiating the whole tree turns that into an
    // error that names the component.
    EXPECT_EQ(raised([&] { instantiate_all(top, root); }), "instantiation_failure(p)");
}

TEST_F(ComponentDispatch, AnOrphanIsRemovedAndTheUserTold) {
    ScriptedFrontEnd front_end({"result:ok"});
    const Term lonely = named("lonely", "condition", top);
    // Building the tree has already written to the log. Emptying it here leaves just the
    // dispatch's own entries for the check on removals.
    drain_log();
    EXPECT_EQ(dispatched(lonely), "r([],[])");
    // Asserted because the next line reads the first command.
    ASSERT_EQ(front_end.commands().size(), 1u);
    EXPECT_EQ(front_end.commands()[0], "Query {remove_orphan lonely Top} info top {} {ok}");
    // A fresh variable matches any class or parent, so these two checks show that none at all is
    // left.
    EXPECT_FALSE(has_class(lonely, V()));
    EXPECT_FALSE(is_part_of(lonely, V()));
    const Strings removals = shown(drain_log());
    EXPECT_NE(std::find(removals.begin(), removals.end(), "remove(node_class(" + show(lonely) + ",condition))"),
              removals.end())
        << ::testing::PrintToString(removals);
}

// The function node counts as a part, so the component is neither removed nor reported: no command
// goes out and the class stays.
TEST_F(ComponentDispatch, AnOrphanWithPartsStaysAndFails) {
    ScriptedFrontEnd front_end;
    const Term holder = named("holder", "alarm", top);
    node("held", "function", holder);
    EXPECT_EQ(dispatched(holder), "fails");
    EXPECT_TRUE(front_end.commands().empty());
    EXPECT_TRUE(has_class(holder, A("alarm")));
}

// Binds the output before declining, so the dispatch has something to undo; `dispatched` checks
// that the stray atom is gone.
KindOutcome binds_then_passes(const Term&, const Term&, const Term&, const Term& instances, const Term&) {
    unify(instances, Term::list({Term::atom("stray")}));
    return KindOutcome::passed;
}
KindOutcome binds_then_fails(const Term&, const Term&, const Term&, const Term& instances, const Term&) {
    unify(instances, Term::list({Term::atom("stray")}));
    return KindOutcome::failed;
}
// Reports built only when both outputs could be bound; the conditional applies to the whole
// conjunction.
KindOutcome builds(const Term&, const Term& node, const Term&, const Term& instances, const Term& patterns) {
    return unify(instances, Term::list({node})) && unify(patterns, Term(atoms::nil)) ? KindOutcome::built
                                                                                       : KindOutcome::failed;
}

TEST_F(ComponentDispatch, KindBuildersCommitAsTheySayAndPassingLeavesNoBinding) {
    const Term stock = named("s", "compartment", top);
    const Term arrival = with_function("in", "immigration", top);
    const struct {
        KindBuilder builder;
        const char *stock, *channel;
    } cases[] = {
        {binds_then_passes, "fails", "fails"},
        {binds_then_fails, "fails", "fails"},
        {builds, "r([s],[])", "r([in],[])"},
    };
    for (const auto& c : cases) {
        // One builder serves both kinds in each round: the compartment reaches the first slot, the
        // immigration the second. Each round overwrites both, so nothing needs resetting in
        // between.
        kind_builders().compartment = c.builder;
        kind_builders().channel = c.builder;
        EXPECT_EQ(dispatched(stock), c.stock);
        EXPECT_EQ(dispatched(arrival), c.channel);
    }
}

}  // namespace
}  // namespace eng::testing
