// Selection saves: what goes with the selection, how the saved node is
// narrowed to the submodel that holds the selection, and what a selection
// save leaves out.
#include "modelfiles/selection_closure.h"
#include "writer_test_support.h"

namespace eng::testing {
namespace {

// Checks which elements go along when a selection is saved, and what the saved text then holds.
// Elements with a bounding box or a curve count as drawn and have to be selected themselves, while
// undrawn ones follow from what they are joined to, as a function node follows its variable. The
// fixtures build a model that mixes both kinds; the tests select parts of it, ask the closure
// predicates directly and then compare the saved records.
const Term yes = Term::atom("yes"), no = Term::atom("no");

class SelectionTest : public WriterTest {
public:
    // A node with a bounding box: drawn by itself.
    static Term drawn_node(int n, const char* cls, const Term& container) {
        const Term node = node_in(n, cls, container);
        place(node, "bounding_box", Ints({0, 0, 10, 10}));
        return node;
    }
};

// Model M holds submodel S, which holds submodel T, which holds variable c
// with its implicit function node fc (the influence i joins them).
class NestedVariable : public SelectionTest {
public:
    // The function node gets no bounding box, so only the influence to c can bring it along. Node
    // 3 is drawn and stays unselected, as the element that must remain behind. The refinement
    // complete is set to show that a selection save drops it.
    void SetUp() override {
        SelectionTest::SetUp();
        m = top_level(0);
        s = drawn_node(1, "submodel", m);
        t = drawn_node(2, "submodel", s);
        drawn_node(3, "variable", m);
        c = drawn_node(4, "variable", t);
        fc = node_in(5, "function", t);
        i = arc_of(1, fc, c, "influence");
        refine(c, "complete", I(1));
        refine(c, "name", A("c"));
    }
    Term m, s, t, c, fc, i;
};

// The model has one part that goes, s, and s has one, t; neither is selected, so the save moves
// down through both. In t two parts go, which become the roots, and no record of s or t is
// written. The types and refinements come without complete=1.
TEST_F(NestedVariable, SelectionInsideNestedSubmodelsIsSavedFromTheInnermost) {
    select(c);
    EXPECT_EQ(save(m, "yes"),
              "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n"
              "\n"
              "roots([node00004,node00005]).\n"
              "\n"
              "properties([]).\n"
              "\n"
              "node(node00004,variable,[],[name=c],[bounding_box=[0,0,10,10]]).\n"
              "node(node00005,function,[],[],[]).\n"
              "\n"
              "arc(arc00001,node00005,node00004,influence,[attached=[]],[]).\n");
}

// Selecting s itself stops the move inwards, so it is the root. The unselected t is written too,
// because it lies between s and the selected variable.
TEST_F(NestedVariable, SelectedSingleRootIsNotNarrowed) {
    select(s);
    select(c);
    const auto text = save(m, "yes");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("roots([node00001]).\n"), std::string::npos);
    EXPECT_NE(text->find("node(node00001,submodel,[node00002],[],[bounding_box=[0,0,10,10]]).\n"
                         "node(node00002,submodel,[node00004,node00005],[],[bounding_box=[0,0,10,10]]).\n"
                         "node(node00004,variable,[],[name=c],"),
              std::string::npos);
}

// A save without the selection flag keeps complete=1 and the unselected node00003.
TEST_F(NestedVariable, WholeSaveKeepsCompleteAndEveryPart) {
    const auto text = save(m, "no");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("roots([node00001,node00003]).\n"), std::string::npos);
    EXPECT_NE(text->find("node(node00004,variable,[],[complete=1,name=c],"), std::string::npos);
}

// The closure reaches sideways to the function and its influence, and upwards to the submodels,
// but not to a drawn neighbour.
TEST_F(NestedVariable, WhatGoesWithTheSelectedVariable) {
    select(c);
    const struct {
        const char* what;
        Term element;
        bool goes;
    } cases[] = {
        {"the selected variable", c, true},
        {"its implicit function node", fc, true},
        {"the influence between them", i, true},
        {"the submodels around it", t, true},
        {"", s, true},
        {"an unselected drawn variable", N(3), false},
        {"no element at all", F("f", {c}), false},
    };
    for (const auto& k : cases) EXPECT_EQ(go_with(k.element), k.goes) << k.what << " " << show(k.element);
    for (const auto& k : cases) {
        // With the flag no, even a term that is no element passes, since nothing is looked up.
        // With yes the answer equals the call without a flag, and another flag fails for each
        // case.
        EXPECT_TRUE(go_with(k.element, no)) << k.what;
        EXPECT_EQ(go_with(k.element, yes), k.goes) << k.what;
        EXPECT_FALSE(go_with(k.element, A("maybe"))) << k.what;
    }
}

// Two drawn compartments joined by a drawn flow with its valve v.
class StockToStock : public SelectionTest {
public:
    // The valve is placed on the flow and not in the model, so it can be written only together
    // with the flow.
    void SetUp() override {
        SelectionTest::SetUp();
        m = top_level(0);
        from = drawn_node(1, "compartment", m);
        to = drawn_node(2, "compartment", m);
        flow = arc_of(1, from, to, "flow");
        place(flow, "curve", Ints({500, 0}));
        valve = node_in(3, "function", flow);
        place(valve, "along", I(500));
    }
    Term m, from, to, flow, valve;
};

// Being selected is not enough for an arc: its drawn source would be missing from the text. The
// flow is dropped, and its valve with it, which leaves node00002 alone.
TEST_F(StockToStock, SelectedFlowWhoseDrawnSourceStaysBehindIsNotWritten) {
    select(flow);
    select(to);
    EXPECT_TRUE(connects_leaver(flow));
    EXPECT_FALSE(go_with(flow));
    const auto text = save(m, "yes");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("roots([node00002]).\n"), std::string::npos);
    EXPECT_EQ(text->find("arc("), std::string::npos);
    EXPECT_EQ(text->find("node00003"), std::string::npos);
}

// With both ends going, the valve follows the flow without being selected and is listed in its
// attached entry.
TEST_F(StockToStock, SelectedFlowWithBothEndsSelectedIsWrittenWithItsValve) {
    for (const Term& e : {from, to, flow}) select(e);
    EXPECT_FALSE(connects_leaver(flow));
    const auto text = save(m, "yes");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("roots([node00001,node00002]).\n"), std::string::npos);
    EXPECT_NE(text->find("node(node00003,function,[],[],[along=500]).\n\n"
                         "arc(arc00001,node00001,node00002,flow,[attached=[node00003]],[curve=[500,0]]).\n"),
              std::string::npos);
}

TEST_F(StockToStock, ArcConnectsALeaverOnlyThroughADrawnEndThatStays) {
    const Term fn = node_in(4, "function", m);
    const Term into_free_function = arc_of(2, from, fn, "influence");
    const Term into_valve = arc_of(3, from, valve, "influence");
    // Selecting the target leaves the source as the one end that can stay behind. The two
    // influences start at that same compartment and differ only in the function they reach: the
    // one to a free function gives false, the one to the valve on the flow gives true.
    select(to);
    const struct {
        const char* what;
        Term arc;
        bool leaves;
    } cases[] = {
        {"drawn source not selected", flow, true},
        {"to a function without a host", into_free_function, false},
        {"to the valve, whose host is the flow", into_valve, true},
        {"not an arc", to, false},
    };
    for (const auto& c : cases) EXPECT_EQ(connects_leaver(c.arc), c.leaves) << c.what;
    // Once the source goes as well, the flow no longer leaves anything behind.
    select(from);
    EXPECT_FALSE(connects_leaver(flow));
}

// A function and the variable inside it could each be asked about through the other. With neither
// selected, the question must end with no for both; selecting the inner one brings its holder
// along.
TEST_F(SelectionTest, FunctionNodeHoldingAVariableDoesNotMakeTheClosureCircle) {
    const Term m = top_level(0);
    const Term fn = node_in(1, "function", m);
    const Term inner = node_in(2, "variable", fn);
    const Term other = drawn_node(3, "variable", m);
    select(other);
    EXPECT_FALSE(go_with(fn));
    EXPECT_FALSE(go_with(inner));
    EXPECT_NE(save(m, "yes")->find("roots([node00003]).\n"), std::string::npos);
    select(inner);
    EXPECT_TRUE(go_with(fn));
    EXPECT_TRUE(go_with(inner));
    EXPECT_NE(save(m, "yes")->find("roots([node00001,node00003]).\n"), std::string::npos);
}

TEST_F(SelectionTest, NarrowingStopsWhereAContainmentCycleComesBack) {
    // R is undrawn and goes with the influence from the selected variable
    // e, which is placed on a flow; the model is then made a part of R, a
    // cycle only a store changed without the vocabulary's checks holds.
    const Term m = top_level(0);
    const Term r = node_in(1, "submodel", m);
    const Term p = drawn_node(2, "compartment", m), q = drawn_node(3, "compartment", m);
    const Term flow = arc_of(1, p, q, "flow");
    const Term e = node_in(4, "variable", flow);
    place(e, "bounding_box", Ints({0, 0, 10, 10}));
    arc_of(2, e, r, "influence");
    ASSERT_TRUE(is_also_part_of(m, r));
    select(e);
    EXPECT_TRUE(go_with(r));
    EXPECT_TRUE(go_with(m));
    // The parts of m that go are r alone, since p and q stay and e sits on the flow, and r in turn
    // holds m. Moving inwards would alternate between the two forever, so the save gives up when m
    // comes back.
    EXPECT_EQ(save(m, "yes"), std::nullopt);
    // The failure comes before a file is made.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace eng::testing
