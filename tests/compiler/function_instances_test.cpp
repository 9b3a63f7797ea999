// Function nodes with an equation: references rewritten into the storage
// of other instances, unresolved names refused, formal parameters, the
// plain kinds and the trigger sums handed to the trigger-driven rows.
#include "compiler/function_instances.h"

#include <gtest/gtest.h>

#include "compiler/component_settings.h"
#include "compiler/instance_tree.h"
#include "expressions/formal_parameter_marker.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"

namespace eng::testing {
namespace {

class FunctionInstances : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        set_up_initial_state();
    }
    void TearDown() override {
        trigger_kind_rows() = TriggerKindRows{};
        InstanceTreeTest::TearDown();
    }
    Term parameter(const std::string& label, int64_t value) {
        const Term p = named(label, "variable", top);
        refine(p, "units", A("real"));
        refine(p, "value", I(value));
        return p;
    }
    // A component whose function node holds the equation.
    Term computed(const std::string& label, const char* cls, const char* equation) {
        const Term c = with_function(label, cls, top);
        refine(fn_of(c), "value", term(equation));
        return c;
    }
    // An identified input into the host's function node, named as given.
    void feed(const Term& source, const Term& host, const char* name) {
        const Term a = arc(label(source) + "_to_" + label(host), source, fn_of(host), "influence");
        EXPECT_TRUE(has_new_attribute(
            a, of("role", L({F("use", {A("none"), A("in_hierarchy"), A(name), A("real")})}))));
    }
    // A discrete input, named by its source's caption.
    void trigger(const Term& source, const Term& host) {
        arc(label(source) + "_to_" + label(host), source, fn_of(host), "influence");
    }
    std::string dispatched(const Term& fn) {
        const Term instances = V(), patterns = V();
        std::string out;
        const std::string error = raised([&] {
            out = instance_of(A("function"), fn, A("path"), instances, patterns)
                      ? lettered(F("r", {instances, patterns}))
                      : "fails";
        });
        return error.empty() ? out : error;
    }
    ScriptedFrontEnd front_end;
};

TEST_F(FunctionInstances, InputsBecomeReadsOfTheSourcesStorage) {
    const Term a = parameter("a", 1), b = parameter("b", 2);
    const Term c = computed("c", "variable", "a + b * a");
    feed(a, c, "a");
    feed(b, c, "b");
    EXPECT_EQ(dispatched(fn_of(c)),
              "r([instance(function,c_fn,+(input(in_hierarchy,A,none,real),*(input(in_hierarchy,B,none,real),"
              "input(in_hierarchy,A,none,real))),elt(path,C,-(1,[])),-(1,[]))],"
              "[instance(D,a,E,A,F),instance(G,b,H,B,I)])");
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const Term level = root.deref().arg(1).arg(0).arg(2).arg(0).arg(0);
    std::vector<Term> made;
    ASSERT_TRUE(list_to_vector(level, made));
    ASSERT_EQ(made.size(), 4u);
    const Term sum = made[3].deref().arg(2);
    EXPECT_TRUE(identical(sum.arg(0).arg(1), made[0].deref().arg(3))) << lettered(level);
    EXPECT_TRUE(identical(sum.arg(1).arg(0).arg(1), made[1].deref().arg(3))) << lettered(level);
    EXPECT_TRUE(identical(made[2].deref().arg(3), made[3].deref().arg(3))) << "the host shares its storage";
}

TEST_F(FunctionInstances, ANameWithoutAnInputIsRefusedWithItsBrackets) {
    const Term a = parameter("a", 1);
    const struct {
        const char *label, *equation, *error;
    } cases[] = {
        {"c1", "a + zz", "bad_parameter(c1,zz)"},
        {"c2", "a + [zz]", "bad_parameter(c2,[zz])"},
        {"c3", "latency(zz) + {yy}", "bad_parameter(c3,zz)"},
        {"c4", "{yy} + a", "bad_parameter(c4,{yy})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        const Term host = computed(c.label, "variable", c.equation);
        feed(a, host, "a");
        EXPECT_EQ(dispatched(fn_of(host)), c.error);
    }
    EXPECT_EQ(raised([&] { instantiate_all(top, V()); }), "bad_parameter(c1,zz)");
}

TEST_F(FunctionInstances, PlainKindsFollowTheHost) {
    const Term formal = with_function("fp", "variable", top);
    refine(fn_of(formal), "value", formal_parameter(Term(atoms::nil), Term(atoms::nil)));
    const Term stock = computed("s", "compartment", "10");
    refine(fn_of(stock), "units", A("kg"));
    const Term birth = computed("birth", "creation", "table('')");
    // The equation of a ghost's function node is not the ghost's own: the
    // node is an alias of its host.
    const Term base = parameter("base", 1);
    const Term ghost = computed("g", "variable", "7");
    draw(arc("ghosting", base, ghost, "influence"));
    draw(base);
    draw(ghost);
    const struct {
        Term fn;
        const char* result;
    } cases[] = {
        {fn_of(formal), "r([instance(function,fp_fn,A,elt(path,B,-(1,[])),-(1,[]))],[])"},
        {fn_of(stock), "r([instance(init_function,s_fn,10,elt(path,A,-(kg,[])),-(kg,[]))],[])"},
        {fn_of(birth), "r([instance(init_function,birth_fn,table_const(1),elt(path,A,-(1,[])),-(1,[]))],[])"},
        {fn_of(ghost), "r([instance(variable,g_fn,A,B,C)],[instance(variable,g,D,B,C)])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.fn));
        EXPECT_EQ(dispatched(c.fn), c.result);
    }
}

// A parameter's stored value is rewritten with no inputs: its names stay,
// its table and channel forms unfold.
TEST_F(FunctionInstances, ADefaultValueIsRewrittenWithoutContext) {
    const Term p = named("p", "variable", top);
    refine(p, "value", term("table(i) + traffic(c) + x"));
    const Term d = V();
    ASSERT_TRUE(choose_default_value(p, A("real"), I(1), d));
    EXPECT_EQ(text(d), "element(table_const(1),i)+ceil(c-c)+x");
}

// Rows of the trigger-driven kinds as a test fills them: a state keeps its
// rewritten equation, a triggered channel shows its trigger sum.
bool state_row(const FunctionNodeView& view, KindChoice& choice) {
    choice.kind = Term::atom("state");
    choice.expr = view.equation;
    return true;
}
bool channel_row(const FunctionNodeView& view, KindChoice& choice) {
    choice.kind = Term::atom("function");
    choice.expr = view.trig;
    choice.tail = view.trigger_patterns;
    return true;
}

TEST_F(FunctionInstances, TriggerDrivenHostsGoToTheirRowsAndFailWithoutOne) {
    const Term e1 = with_function("e1", "event", top), e2 = with_function("e2", "event", top);
    const Term st = computed("st", "state", "on(e1, e2)");
    trigger(e1, st);
    trigger(e2, st);
    trigger_kind_rows().state = nullptr;
    EXPECT_EQ(dispatched(fn_of(st)), "fails");
    trigger_kind_rows().state = state_row;
    EXPECT_EQ(dispatched(fn_of(st)),
              "r([instance(state,st_fn,on(input(in_hierarchy,A,none,any),input(in_hierarchy,B,none,any)),"
              "elt(path,C,-(1,[])),-(1,[]))],[instance(D,e1,E,A,F),instance(G,e2,H,B,I)])");
    // Only a state's equation may name its discrete inputs.
    const Term v = computed("v", "variable", "e1 * 2");
    trigger(e1, v);
    EXPECT_EQ(dispatched(fn_of(v)), "bad_parameter(v,e1)");
}

TEST_F(FunctionInstances, TheTriggerSumAddsTheDiscreteInputs) {
    const Term e1 = with_function("e1", "event", top), e2 = with_function("e2", "event", top);
    const Term quiet = computed("quiet", "reproduction", "0.5");
    const Term driven = computed("driven", "reproduction", "0.5");
    trigger(e2, driven);
    trigger(e1, driven);
    trigger_kind_rows().triggered_channel = channel_row;
    // Without discrete inputs the trigger sum is 1 and the plain row holds.
    EXPECT_EQ(dispatched(fn_of(quiet)),
              "r([instance(function,quiet_fn,0.500000,elt(path,A,-(1,[])),-(1,[]))],[])");
    EXPECT_EQ(dispatched(fn_of(driven)),
              "r([instance(function,driven_fn,+(input(in_hierarchy,A,none,any),input(in_hierarchy,B,none,any)),"
              "elt(path,C,-(1,[])),-(1,[]))],[instance(D,e1,E,A,F),instance(G,e2,H,B,I)])");
}

}  // namespace
}  // namespace eng::testing
