// Drawing containment: the contents of a container, the containers of an
// element, the paths between them, and the homes of lines.
#include "model/drawing_containment.h"

#include <algorithm>
#include <vector>

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// M holds the submodels A and B.  A holds the compartments P and Q and the
// variable V, a flow F from P to Q with its function node Fn placed on it,
// and an influence I from V to Fn.  B holds the variable W.
class DrawingContainmentTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        sub_a = node("A", "submodel", model);
        p = node("P", "compartment", sub_a);
        q = node("Q", "compartment", sub_a);
        v = node("V", "variable", sub_a);
        flow = arc("F", p, q, "flow");
        valve = node("Fn", "function", flow);
        influence = arc("I", v, valve, "influence");
        sub_b = node("B", "submodel", model);
        w = node("W", "variable", sub_b);
    }
    Term model, sub_a, p, q, v, flow, valve, influence, sub_b, w;
};

TEST_F(DrawingContainmentTest, ContentsAreThePartsThenEachLineAfterTheNodesPlacedOnIt) {
    const Term e = V();
    EXPECT_EQ(labels(e, [&](Cont k) { return find_all_comps(sub_a, e, k); }), (Strings{"V", "Q", "P", "Fn", "F", "I"}));
    EXPECT_EQ(labels(e, [&](Cont k) { return find_all_comps(model, e, k); }), (Strings{"B", "A"}));
    EXPECT_EQ(labels(e, [&](Cont k) { return find_all_comps(flow, e, k); }), Strings{});
    EXPECT_EQ(labels(e, [&](Cont k) { return find_all_comps(w, e, k); }), Strings{});
}

// A press orders its selection as the contents are listed, without
// listing them: every subset of the elements of A (and elements from
// elsewhere, which drop out) comes back in the order of the contents,
// including a node placed later and a line re-ended at it.
TEST_F(DrawingContainmentTest, ElementsInDrawingOrderFollowTheContents) {
    const Term later = node("L", "variable", sub_a);
    const Term relinked = arc("R", v, later, "influence");
    const std::vector<Term> all{p, q, v, flow, valve, influence, later, relinked, w, sub_b};
    const auto atoms_of = [](const std::vector<Term>& terms) {
        std::vector<Atom> out;
        for (const Term& t : terms) out.push_back(t.as_atom());
        return out;
    };
    const std::vector<Atom> contents = drawing_contents(sub_a.as_atom());
    for (unsigned subset = 0; subset < (1u << all.size()); subset += 7) {
        std::vector<Term> chosen;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (subset & (1u << i)) chosen.push_back(all[(i * 3) % all.size()]);
        std::vector<Atom> expected;
        for (Atom c : contents)
            if (std::find_if(chosen.begin(), chosen.end(), [c](const Term& t) { return t.as_atom() == c; }) !=
                chosen.end())
                expected.push_back(c);
        EXPECT_EQ(in_drawing_order(sub_a.as_atom(), atoms_of(chosen)), expected) << subset;
    }
    EXPECT_EQ(in_drawing_order(flow.as_atom(), atoms_of(all)), std::vector<Atom>{});
}

TEST_F(DrawingContainmentTest, TheContainerOfAnElement) {
    const std::pair<Term, Strings> cases[] = {
        {valve, {"A"}}, {flow, {"A"}},     {influence, {"A"}}, {v, {"A"}},
        {sub_a, {"M"}}, {model, {"root"}}, {A("root"), {}},    {w, {"B"}},
    };
    for (const auto& [element, containers] : cases) {
        SCOPED_TRACE(label(element));
        const Term c = V();
        EXPECT_EQ(labels(c, [&, &element = element](Cont k) { return find_all_comps(c, element, k); }), containers);
    }
    EXPECT_TRUE(find_all_comps(sub_a, valve));
    EXPECT_FALSE(find_all_comps(flow, valve));
    EXPECT_FALSE(find_all_comps(model, valve));
}

TEST_F(DrawingContainmentTest, WithBothUnboundOnlyNodesInContainersThatAreNoLines) {
    const Term c = V(), e = V(), pair = F("-", {c, e});
    EXPECT_EQ(labels(pair, [&](Cont k) { return find_all_comps(c, e, k); }),
              (Strings{"-(root,M)", "-(M,B)", "-(B,W)", "-(M,A)", "-(A,V)", "-(A,Q)", "-(A,P)"}));
}

TEST_F(DrawingContainmentTest, PathsUpwardEndWithRoot) {
    const Term c = V(), path = V(), pair = F("-", {c, path});
    EXPECT_EQ(labels(pair, [&](Cont k) { return contains(c, valve, path, k); }),
              (Strings{"-(Fn,[])", "-(A,[Fn])", "-(M,[Fn,A])", "-(root,[Fn,A,M])"}));
    EXPECT_EQ(labels(pair, [&](Cont k) { return contains(c, flow, path, k); }),
              (Strings{"-(F,[])", "-(A,[F])", "-(M,[F,A])", "-(root,[F,A,M])"}));
}

TEST_F(DrawingContainmentTest, PathsDownwardWalkParentsBeforeChildren) {
    const Term e = V(), path = V(), pair = F("-", {e, path});
    EXPECT_EQ(labels(pair, [&](Cont k) { return contains(model, e, path, k); }),
              (Strings{"-(M,[])", "-(B,[B])", "-(W,[W,B])", "-(A,[A])", "-(V,[V,A])", "-(Q,[Q,A])", "-(P,[P,A])",
                       "-(Fn,[Fn,A])", "-(F,[F,A])", "-(I,[I,A])"}));
}

TEST_F(DrawingContainmentTest, ContainsWithBothBoundIsATest) {
    struct Case {
        Term container, element;
        const char* path;  // nullptr: not contained
    };
    const Case cases[] = {
        {model, model, "[]"},    {model, v, "[V,A]"}, {sub_a, valve, "[Fn]"}, {A("root"), w, "[W,B,M]"},
        {sub_a, model, nullptr}, {sub_b, v, nullptr}, {flow, valve, nullptr}, {sub_a, flow, "[F]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.container) + " " + label(c.element));
        const Term path = V();
        int answers = 0;
        contains(c.container, c.element, path, [&] {
            ++answers;
            EXPECT_EQ(label(path), c.path ? c.path : "");
            return false;
        });
        EXPECT_EQ(answers, c.path ? 1 : 0);
        EXPECT_EQ(contains(c.container, c.element), c.path != nullptr);
    }
    int answers = 0;
    const Term x = V(), y = V();
    contains(x, y, [&] {
        ++answers;
        EXPECT_TRUE(identical(x, y));
        return false;
    });
    EXPECT_EQ(answers, 1);
}

TEST_F(DrawingContainmentTest, GetChainClimbsToTheNearestCommonContainer) {
    struct Case {
        Term node, start;
        const char* chain;  // Common/Path/Climbed, or nullptr
    };
    const Term stray = V();
    ASSERT_TRUE(is_new_model_class(stray));
    const Case cases[] = {
        {v, w, "M/[V,A]/[W,B]"},           {v, v, "V/[]/[]"},   {v, valve, "A/[V]/[Fn]"}, {model, w, "M/[]/[W,B]"},
        {w, A("root"), "root/[W,B,M]/[]"}, {stray, v, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.node) + " from " + label(c.start));
        const Term common = V(), path = V(), climbed = V();
        const bool found = get_chain(c.node, c.start, common, path, climbed);
        EXPECT_EQ(found, c.chain != nullptr);
        if (found && c.chain) {
            EXPECT_EQ(label(common) + "/" + label(path) + "/" + label(climbed), c.chain);
        }
    }
}

TEST_F(DrawingContainmentTest, LinesAndTheirHomes) {
    const Term l = V(), c = V();
    EXPECT_EQ(labels(c, [&](Cont k) { return draws_inside(flow, c, k); }), Strings{"A"});
    EXPECT_EQ(labels(c, [&](Cont k) { return draws_inside(influence, c, k); }), Strings{"A"});
    EXPECT_EQ(labels(l, [&](Cont k) { return draws_inside(l, sub_a, k); }), (Strings{"F", "I"}));
    EXPECT_EQ(labels(l, [&](Cont k) { return draws_inside(l, flow, k); }), Strings{});
    EXPECT_EQ(labels(l, [&](Cont k) { return draws_inside(l, c, k); }), Strings{});
    EXPECT_EQ(labels(l, [&](Cont k) { return chain_from_node(q, l, k); }), (Strings{"F", "I"}));
    EXPECT_EQ(labels(l, [&](Cont k) { return chain_from_node(v, l, k); }), Strings{});
    EXPECT_TRUE(home_to_node(influence, sub_a));
    EXPECT_FALSE(home_to_node(v, c));
}

TEST_F(DrawingContainmentTest, ALineEndingAtANodePlacedOnItselfHasNoHomeAndEndsEveryWalk) {
    const Term loop = arc("F2", p, q, "flow");
    const Term on_loop = node("N2", "function", loop);
    ASSERT_TRUE(has_changed_termination(loop, changed_to("finish", on_loop)));
    const Term c = V(), e = V(), path = V();
    EXPECT_FALSE(draws_inside(loop, c));
    EXPECT_EQ(labels(c, [&](Cont k) { return find_all_comps(c, on_loop, k); }), Strings{});
    EXPECT_EQ(labels(path, [&](Cont k) { return contains(c, on_loop, path, k); }), Strings{"[]"});
    EXPECT_EQ(labels(e, [&](Cont k) { return find_all_comps(sub_a, e, k); }), (Strings{"V", "Q", "P", "Fn", "F", "I"}));
    const Term l = V();
    EXPECT_EQ(labels(l, [&](Cont k) { return chain_from_node(on_loop, l, k); }), Strings{"F2"});
}

}  // namespace
}  // namespace eng::testing
