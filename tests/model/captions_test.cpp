// Captions, slash paths and the name hosts of link chains.
#include "model/captions.h"

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// M (named M) holds the submodel A (named A).  A holds the variable X
// (named x) with its implicit function node Fx, a ghost G of X, an
// unnamed compartment C filled from a cloud K by the flow F with its valve
// Fn, a free function Ff and an unnamed submodel S2 holding N.
class CaptionsTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        name_node(model, A("M"));
        sub = node("A", "submodel", model);
        name_node(sub, A("A"));
        x = node("X", "variable", sub);
        name_node(x, A("x"));
        x_fn = node("Fx", "function", sub);
        arc("ix", x_fn, x, "influence");
        ghost = node("G", "variable", sub);
        arc("g", x, ghost, "influence");
        stock = node("C", "compartment", sub);
        flow = arc("F", node("K", "cloud", sub), stock, "flow");
        valve = node("Fn", "function", flow);
        free_fn = node("Ff", "function", sub);
        unnamed = node("S2", "submodel", sub);
        inner = node("N", "variable", unnamed);
    }
    static std::string caption(const Term& element) {
        const Term c = V();
        return caption_for(element, c) ? "'" + show(c) + "'" : "none";
    }
    static std::string path(const Term& element) {
        const Term p = V();
        EXPECT_TRUE(abs_path_for(element, p));
        return show(p);
    }
    Term model, sub, x, x_fn, ghost, stock, flow, valve, free_fn, unnamed, inner;
};

TEST_F(CaptionsTest, CaptionOfWhatAnElementStandsFor) {
    const std::pair<Term, const char*> cases[] = {
        {x, "'x'"},     {x_fn, "'x'"},     {ghost, "'x'"}, {stock, "' '"}, {flow, "' '"},
        {valve, "' '"}, {free_fn, "none"}, {model, "'M'"}, {V(), "none"},
    };
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(label(element));
        EXPECT_EQ(caption(element), expected);
    }
    name_arc(flow, A("births"));
    EXPECT_EQ(caption(valve), "'births'");
}

TEST_F(CaptionsTest, SlashPathsNameTheContainersAboveAnElement) {
    name_arc(flow, A("births"));
    const Term numbered = node("M7", "submodel", A("root"));
    name_node(numbered, I(7));
    const Term in_free_fn = node("H", "variable", free_fn);
    const std::pair<Term, const char*> cases[] = {
        {x, "/M/A"},
        {sub, "/M"},
        {model, ""},
        {flow, ""},
        {valve, "/births"},
        {inner, "/M/A/ "},
        {node("V7", "variable", numbered), "/7"},
        {in_free_fn, ""},
        {node("H2", "variable", in_free_fn), "/ "},
    };
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(label(element));
        EXPECT_EQ(path(element), expected);
    }
    EXPECT_FALSE(abs_path_for(V(), V()));
}

// The relation r1 from X to the border node bA inside A, carried on by r2
// from A to the variable Z in M: r2 is drawn where the whole chain lies.
TEST_F(CaptionsTest, ARelationIsCaptionedByItsNameHost) {
    const Term r1 = arc("r1", x, node("bA", "border", sub), "relation");
    const Term r2 = arc("r2", sub, node("Z", "variable", model), "relation");
    tie(r1, r2);
    const Term local = arc("rl", x, stock, "relation");
    const Term nh = V();
    for (const Term& section : {r1, r2})
        EXPECT_EQ(labels(nh, [&](Cont k) { return find_name_host(section, nh, k); }), Strings{"r2"}) << label(section);
    EXPECT_EQ(labels(nh, [&](Cont k) { return find_name_host(local, nh, k); }), Strings{"rl"});

    // Unnamed, or named on a section that is not a name host: no caption.
    EXPECT_EQ(caption(r1), "none");
    EXPECT_EQ(caption(local), "none");
    name_arc(r1, A("inner"));
    EXPECT_EQ(caption(r1), "none");
    name_arc(r2, A("cross"));
    EXPECT_EQ(caption(r1), "'cross'");
    EXPECT_EQ(caption(r2), "'cross'");
    name_arc(local, A("here"));
    EXPECT_EQ(caption(local), "'here'");
}

TEST_F(CaptionsTest, AnInfluenceChainIsNamedAtEachOfItsEnds) {
    const Term bs = node("b1", "border", unnamed), bt = node("b2", "border", unnamed);
    const Term i1 = arc("i1", x, unnamed, "influence");
    const Term i2 = arc("i2", bs, inner, "influence");
    const Term i3 = arc("i3", bt, node("N3", "variable", unnamed), "influence");
    tie(i1, i2);
    tie(i1, i3);
    const Term nh = V();
    EXPECT_EQ(labels(nh, [&](Cont k) { return find_name_host(i1, nh, k); }), (Strings{"i3", "i2"}));
    EXPECT_EQ(labels(nh, [&](Cont k) { return find_name_host(i2, nh, k); }), Strings{"i2"});
    EXPECT_EQ(labels(nh, [&](Cont k) { return find_name_host(flow, nh, k); }), Strings{});
}

TEST_F(CaptionsTest, EverySectionOfAFlowChainHasTheBowtieSectionsName) {
    // f1 from C to the border b inside A, carried on by f2 from A to the
    // compartment D in M; f2's valve holds the equation.
    const Term f1 = arc("f1", stock, node("b", "border", sub), "flow");
    const Term f2 = arc("f2", sub, node("D", "compartment", model), "flow");
    tie(f1, f2);
    const Term v1 = node("v1", "function", f1), v2 = node("v2", "function", f2);
    ASSERT_TRUE(has_new_class_refinement(v2, of("value", I(1))));
    name_arc(f2, A("q"));
    for (const Term& e : {f1, f2, v1, v2}) EXPECT_EQ(caption(e), "'q'") << label(e);
}

}  // namespace
}  // namespace eng::testing
