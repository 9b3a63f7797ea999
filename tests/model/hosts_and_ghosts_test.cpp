// Hosts, implicit function nodes, what is drawn by itself, ghosts and the
// bases of ghosts and of flow chains.
#include "model/hosts_and_ghosts.h"

#include <array>

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// One top-level model M holding: a variable V with its implicit function
// node Fv (influence iv), a compartment A filled from a cloud K by a flow F
// with its valve Fn, a free function G, a function node Fk feeding the
// cloud (which has no equation), a border node Bd and a variable P that is
// not drawn.
class HostsTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        var = node("V", "variable", model);
        var_fn = node("Fv", "function", model);
        var_link = arc("iv", var_fn, var, "influence");
        stock = node("A", "compartment", model);
        cloud = node("K", "cloud", model);
        flow = arc("F", cloud, stock, "flow");
        valve = node("Fn", "function", flow);
        free_fn = node("G", "function", model);
        cloud_fn = node("Fk", "function", model);
        cloud_link = arc("ik", cloud_fn, cloud, "influence");
        border = node("Bd", "border", model);
        plain = node("P", "variable", model);
        for (const Term& e : {var, var_fn, var_link, stock, cloud, flow, valve, free_fn, cloud_link, border}) draw(e);
    }
    Term model, var, var_fn, var_link, stock, cloud, flow, valve, free_fn, cloud_fn, cloud_link, border, plain;
};

TEST_F(HostsTest, HostOfAnElement) {
    const std::pair<Term, Strings> cases[] = {
        {var, {"V"}}, {flow, {"F"}}, {border, {"Bd"}}, {var_fn, {"V"}}, {valve, {"F"}}, {free_fn, {}}, {cloud_fn, {}},
    };
    for (const auto& [element, hosts] : cases) {
        SCOPED_TRACE(label(element));
        const Term host = V();
        EXPECT_EQ(labels(host, [&, &element = element](Cont k) { return get_host(element, host, k); }), hosts);
    }
}

// st(Node), the derivative store of a component, names no node: it is not
// a function node, so it is its own host.
TEST_F(HostsTest, AnElementThatNamesNoNodeIsItsOwnHost) {
    for (const Term& element : {F("st", {var}), F("st", {var_fn})}) {
        SCOPED_TRACE(show(element));
        const Term host = V();
        ASSERT_TRUE(get_host(element, host));
        EXPECT_EQ(show(host), show(element));
    }
}

TEST_F(HostsTest, ImplicitFunctionWorksFromEitherSide) {
    struct Case {
        Term host, fn;
        Strings pairs;
    };
    const Term h = V(), f = V();
    const Case cases[] = {
        {var, f, {"-(V,Fv)"}},
        {flow, f, {"-(F,Fn)"}},
        {h, var_fn, {"-(V,Fv)"}},
        {h, valve, {"-(F,Fn)"}},
        {var, var_fn, {"-(V,Fv)"}},
        {var, valve, {}},
        {cloud, f, {}},
        {h, cloud_fn, {}},
        {h, free_fn, {}},
        {stock, f, {}},
        {h, f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.host) + " " + label(c.fn));
        const Term pair = F("-", {c.host, c.fn});
        EXPECT_EQ(labels(pair, [&](Cont k) { return implicit_function(c.host, c.fn, k); }), c.pairs);
    }
}

TEST_F(HostsTest, WhatIsDrawnByItself) {
    const std::pair<Term, bool> cases[] = {
        {var, true},     {stock, true},  {flow, true},      {free_fn, true}, {cloud_link, true},
        {var_fn, false}, {valve, false}, {var_link, false}, {border, false}, {plain, false},
    };
    for (const auto& [element, drawn] : cases) {
        SCOPED_TRACE(label(element));
        EXPECT_EQ(appears(element), drawn);
    }
    // Once per key held: a variable with a bounding box and a centre twice.
    ASSERT_TRUE(has_new_graphical_attribute(var, of("centre", Ints({5, 5}))));
    int times = 0;
    appears(var, [&] {
        ++times;
        return false;
    });
    EXPECT_EQ(times, 2);
    EXPECT_TRUE(border_node(border));
    EXPECT_FALSE(border_node(var));
}

// Ghosts of the compartment A: V2 beside it, reached by g1, and W in the
// submodel S, reached by the chain x1 (A to S) -> x2 (border Bs to W).
class GhostsTest : public HostsTest {
public:
    void SetUp() override {
        HostsTest::SetUp();
        ghost = node("V2", "variable", model);
        near_link = arc("g1", stock, ghost, "influence");
        sub = node("S", "submodel", model);
        far_ghost = node("W", "variable", sub);
        sub_border = node("Bs", "border", sub);
        outer = arc("x1", stock, sub, "influence");
        inner = arc("x2", sub_border, far_ghost, "influence");
        tie(outer, inner);
        for (const Term& e : {ghost, far_ghost, near_link, outer, inner}) draw(e);
    }
    Term ghost, near_link, sub, far_ghost, sub_border, outer, inner;
};

TEST_F(GhostsTest, AGhostStandsForTheStartOfItsInfluenceChain) {
    const std::pair<Term, const char*> bases[] = {
        {ghost, "V2"}, {far_ghost, "W"}, {var, "V"}, {stock, "A"}, {var_fn, "Fv"}, {var_link, "iv"},
    };
    const std::pair<Term, const char*> ghost_of[] = {{ghost, "A"}, {far_ghost, "A"}};
    for (const auto& [element, own] : bases) {
        SCOPED_TRACE(label(element));
        const Term base = V();
        ASSERT_TRUE(find_base(element, base));
        const char* expected = own;
        for (const auto& [g, b] : ghost_of)
            if (identical(g, element)) expected = b;
        EXPECT_EQ(label(base), expected);
        EXPECT_EQ(is_ghost(element), std::string(expected) != own);
    }
    const Term arc_made = V();
    EXPECT_EQ(labels(arc_made, [&](Cont k) { return made_ghost_by(far_ghost, arc_made, k); }), Strings{"x2"});
    // An influence from a function node makes no ghost.
    EXPECT_EQ(labels(arc_made, [&](Cont k) { return made_ghost_by(var, arc_made, k); }), Strings{});
}

TEST_F(GhostsTest, GhostLinksAndGhostsOfAComponent) {
    const Term a = V(), from = V(), to = V(), link = F("-", {a, to});
    EXPECT_EQ(labels(link, [&](Cont k) { return ghost_link(a, stock, to, k); }),
              (Strings{"-(x1,W)", "-(x2,W)", "-(g1,V2)"}));
    EXPECT_EQ(labels(F("-", {a, from}), [&](Cont k) { return ghost_link(a, from, far_ghost, k); }),
              (Strings{"-(x2,A)", "-(x1,A)"}));
    EXPECT_FALSE(ghost_link(var_link, V(), V()));
    const Term g = V();
    EXPECT_EQ(labels(g, [&](Cont k) { return find_ghosts(stock, g, k); }), (Strings{"W", "V2"}));
    EXPECT_EQ(labels(g, [&](Cont k) { return find_ghosts(var, g, k); }), Strings{});
}

TEST_F(GhostsTest, ABranchingChainIsAGhostLinkOnlyWhenEveryEndIsDrawn) {
    // x1 also forks into S to W3 (through border Bt), which is not drawn.
    const Term other_border = node("Bt", "border", sub);
    const Term undrawn = node("W3", "variable", sub);
    const Term branch = arc("x3", other_border, undrawn, "influence");
    tie(outer, branch);
    const Term g = V(), to = V();
    for (const Term& section : {outer, inner, branch}) EXPECT_FALSE(ghost_link(section, V(), to)) << label(section);
    EXPECT_EQ(labels(g, [&](Cont k) { return find_ghosts(stock, g, k); }), Strings{"V2"});
    EXPECT_TRUE(is_ghost(far_ghost));  // still a ghost; only the link's drawing differs

    draw(undrawn);
    EXPECT_EQ(labels(to, [&](Cont k) { return ghost_link(outer, V(), to, k); }), (Strings{"W3", "W"}));
    EXPECT_EQ(labels(g, [&](Cont k) { return find_ghosts(stock, g, k); }), (Strings{"W3", "W", "V2"}));
}

// A three-section flow chain across two submodel borders: f1 from A to the
// border b1 inside S1, f2 from S1 to S2 in M, f3 from the border b2 inside
// S2 to B; each section has its valve fn1, fn2, fn3.
class FlowChainTest : public ModelQueryTest {
public:
    enum class Middle { plain, valued, fed };

    void build(const char* type, Middle middle) {
        ModelQueryTest::SetUp();
        const Term model = node("M", "submodel", A("root"));
        const Term s1 = node("S1", "submodel", model), s2 = node("S2", "submodel", model);
        const Term from = node("A", "compartment", s1), b1 = node("b1", "border", s1);
        const Term b2 = node("b2", "border", s2), to = node("B", "compartment", s2);
        sections = {arc("f1", from, b1, type), arc("f2", s1, s2, type), arc("f3", b2, to, type)};
        for (int i = 0; i < 3; ++i) valves[i] = node("fn" + std::to_string(i + 1), "function", sections[i]);
        tie(sections[0], sections[1]);
        tie(sections[1], sections[2]);
        if (middle == Middle::valued) {
            EXPECT_TRUE(has_new_class_refinement(valves[1], of("value", I(3))));
        }
        if (middle == Middle::fed) arc("u", node("U", "variable", model), valves[1], "influence");
    }
    std::array<Term, 3> sections, valves;
};

TEST_F(FlowChainTest, BaseBowtieSectionAndGhostsOfEachSection) {
    struct Case {
        const char* type;
        Middle middle;
        const char* base;
        std::array<Strings, 3> ghosts;  // of f1, f2, f3
    };
    const Case cases[] = {
        {"flow", Middle::plain, "f1", {{{"f3", "f2"}, {}, {}}}},
        {"flow", Middle::valued, "f2", {{{"f3", "f2"}, {"f3", "f1"}, {}}}},
        {"flow", Middle::fed, "f2", {{{"f3", "f2"}, {}, {}}}},
        {"squirt", Middle::valued, "f2", {{{}, {}, {}}}},
    };
    for (const Case& c : cases) {
        build(c.type, c.middle);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(c.type) + " middle " + std::to_string(static_cast<int>(c.middle)) + " " +
                         label(sections[i]));
            const Term base = V(), bowtie = V(), g = V();
            ASSERT_TRUE(find_base(sections[i], base));
            EXPECT_EQ(label(base), c.base);
            ASSERT_TRUE(bowtie_section(sections[i], bowtie));
            EXPECT_EQ(label(bowtie), c.base);
            EXPECT_EQ(labels(g, [&](Cont k) { return find_ghosts(sections[i], g, k); }), c.ghosts[i]);
        }
    }
}

TEST_F(HostsTest, AnArcInNoChainIsItsOwnBowtieSection) {
    const Term b = V();
    ASSERT_TRUE(bowtie_section(cloud_link, b));
    EXPECT_EQ(label(b), "ik");
    const Term base = V();
    ASSERT_TRUE(find_base(flow, base));
    EXPECT_EQ(label(base), "F");
    EXPECT_FALSE(find_base(V(), base));
}

}  // namespace
}  // namespace eng::testing
