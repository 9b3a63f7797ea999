// Encapsulation: components moved into a new submodel beside them, each
// arc to a component left outside cut at the new border into an outer and
// an inner section, influences from one origin sharing one crossing, and
// cuts that cannot be made whole left alone.  Every changing check undoes
// the drained log and finds the model as it was.
#include <gtest/gtest.h>

#include "editing/encapsulation.h"
#include "helpers/scripted_front_end.h"
#include "submodel_wrapping_fixture.h"

namespace eng::testing {
namespace {

// T holds the variables V, u1 and u2, the compartments X and C, the
// submodel A and the new, empty submodel S.
class Encapsulation : public SubmodelWrapping {
public:
    void SetUp() override {
        SubmodelWrapping::SetUp();
        draw_components();
        a = drawn("A", "submodel", top);
        s = drawn("S", "submodel", top);
        drain_log();
    }
    bool wrap(std::initializer_list<Term> components) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
        return encapsulate(top, L(components), s);
    }
    // The section that follows the arc, or that the arc follows.
    static Term after(const Term& arc) {
        const Term next = V();
        EXPECT_TRUE(follows(next, arc));
        return next.deref();
    }
    static Term before(const Term& arc) {
        const Term prev = V();
        EXPECT_TRUE(follows(arc, prev));
        return prev.deref();
    }

    Term a, s;
};

TEST_F(Encapsulation, AnEmptyListChangesNothing) {
    drawn_arc("vu", v, u1, "influence");
    drain_log();
    ScriptedFrontEnd fe;
    EXPECT_TRUE(encapsulate(top, L({}), s));
    EXPECT_TRUE(drain_log().empty());
    EXPECT_TRUE(fe.commands().empty());
    EXPECT_EQ(parts_of(s), Strings{});
}

TEST_F(Encapsulation, AnArcBetweenTwoListedComponentsMovesWithThemUntouched) {
    const Term vu = drawn_arc("vu", v, u1, "influence");
    drain_log();
    const Strings before_wrap = model_snapshot(60);
    ASSERT_TRUE(wrap({v, u1}));
    EXPECT_EQ(parts_of(s), (Strings{"V", "u1"}));
    EXPECT_EQ(route(vu), "(V>u1)");
    EXPECT_EQ(successors(vu), Strings{});
    EXPECT_EQ(predecessor(vu), "none");
    // Only the two moves are logged (the log gives removals first).
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries), (Strings{"remove(subsystem(" + show(top) + "," + show(v) + "))",
                                       "remove(subsystem(" + show(top) + "," + show(u1) + "))",
                                       "add(subsystem(" + show(s) + "," + show(v) + "))",
                                       "add(subsystem(" + show(s) + "," + show(u1) + "))"}));
    undo_entries(entries);
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, InfluencesComingInFromOneOriginShareOneCrossing) {
    const Strings before_wrap = model_snapshot(60);
    const Term in1 = drawn_arc("in1", v, u1, "influence");
    const Term in2 = drawn_arc("in2", v, u2, "influence");
    ASSERT_TRUE(wrap({u1, u2}));
    EXPECT_EQ(parts_of(s), (Strings{"B.S", "u1", "u2"}));
    EXPECT_EQ(route(in1), "(V>S)");     // the first influence is the outer section
    EXPECT_EQ(route(in2), "(B.S>u2)");  // the second is re-attached inside
    EXPECT_EQ(successors(in1), (Strings{"(B.S>u1)", "in2"}));
    EXPECT_EQ(crossings(s), (Strings{"in1-in2", "in1-(B.S>u1)"}));
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, InfluencesGoingOutFromOneOriginShareOneCrossing) {
    const Strings before_wrap = model_snapshot(60);
    const Term out1 = drawn_arc("out1", v, u1, "influence");
    const Term out2 = drawn_arc("out2", v, u2, "influence");
    ASSERT_TRUE(wrap({v}));
    EXPECT_EQ(parts_of(s), (Strings{"B.S", "V"}));
    EXPECT_EQ(route(out1), "(S>u1)");
    EXPECT_EQ(route(out2), "(S>u2)");
    EXPECT_EQ(predecessor(out1), "(V>B.S)");
    EXPECT_EQ(predecessor(out2), "(V>B.S)");
    EXPECT_EQ(crossings(s), (Strings{"(V>B.S)-out1", "(V>B.S)-out2"}));
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, FlowsDoNotBranchEachGetsACrossingOfItsOwn) {
    change_style(A("other"));
    const Strings before_wrap = model_snapshot(60);
    const Term f1 = drawn_arc("f1", x, c, "flow");
    const Term f2 = drawn_arc("f2", x, c, "flow");
    ASSERT_TRUE(wrap({c}));
    EXPECT_EQ(route(f1), "(X>S)");
    EXPECT_EQ(route(f2), "(X>S)");
    EXPECT_EQ(parts_of(s), (Strings{"B.S", "B.S", "C"}));
    EXPECT_EQ(crossings(s).size(), 2u);
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, ACutFlowKeepsItsFunctionNodeOnTheHoldersSide) {
    const struct {
        const char* name;
        bool valve_listed;
        Term value;
        const char* flow;
        const char* new_section;
        const char* valve;
    } cases[] = {
        // The valve stays outside: the flow is the outer section, and a
        // valve without a value gets the empty one (shown as nothing).
        {"valve outside, no value", false, V(), "(X>S)", "(B.S>C)", "fv="},
        {"valve outside, with value", false, I(3), "(X>S)", "(B.S>C)", "fv=3"},
        // The valve is listed: the flow is the inner section.
        {"valve listed", true, V(), "(B.S>C)", "(X>S)", "fv="},
    };
    for (const auto& k : cases) {
        const Strings before_wrap = model_snapshot(60);
        const Term flow = drawn_arc("flow", x, c, "flow");
        name_arc(flow, A("q"));
        const Term valve = node("fv", "function", flow);
        if (!k.value.is_var()) refine(valve, "value", k.value);
        ASSERT_TRUE(k.valve_listed ? wrap({c, valve}) : wrap({c})) << k.name;
        EXPECT_EQ(route(flow), k.flow) << k.name;
        EXPECT_EQ(placed_on(flow), Strings{k.valve}) << k.name;
        // The new outer section leads into the flow; the flow leads into
        // the new inner one.
        const Term made = k.valve_listed ? before(flow) : after(flow);
        EXPECT_EQ(route(made), k.new_section) << k.name;
        EXPECT_EQ(name_of(made), "q") << k.name;
        // In the style sd the new section carries a function node of its
        // own, without a value.
        const Strings own = placed_on(made);
        ASSERT_EQ(own.size(), 1u) << k.name;
        EXPECT_EQ(own[0].substr(own[0].size() - 2), "=-") << k.name;
        expect_log_undoes_to(before_wrap);
    }
}

TEST_F(Encapsulation, AMovedSubmodelsReferenceFollowsTheRelationToItsInnerSection) {
    const Term q = drawn("Q", "submodel", top);
    const Term rel = relation("rel", a, q);
    refine_model(a, "references", L({F("local", {rel}), F("ancestor", {I(0)})}));
    refine_model(q, "references", L({F("local", {rel})}));
    drain_log();
    const Strings before_wrap = model_snapshot(60);
    ASSERT_TRUE(wrap({a}));
    EXPECT_EQ(route(rel), "(S>Q)");
    const Term inner = before(rel);
    EXPECT_EQ(route(inner), "(A>B.S)");
    EXPECT_EQ(name_of(inner), "rel");
    EXPECT_EQ(model_value(a, "references"), "[local(" + label(inner) + "),ancestor(0)]");
    EXPECT_EQ(model_value(q, "references"), "[local(rel)]");
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, ACutThatCannotBeMadeWholeLeavesTheArcAsItWas) {
    // fg sits on the flow g between X and Y, which both stay outside: an
    // influence from V into fg can get no inner section in S.
    const Term y = drawn("Y", "compartment", top);
    const Term g = drawn_arc("g", x, y, "flow");
    const Term fg = node("fg", "function", g);
    const Term vf = drawn_arc("vf", v, fg, "influence");
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    EXPECT_TRUE(encapsulate(top, L({fg}), s));
    EXPECT_EQ(route(vf), "(V>fg)");
    EXPECT_EQ(parts_of(s), Strings{});
    EXPECT_TRUE(drain_log().empty());
    // Refused before its first step: no border node was even begun.
    EXPECT_TRUE(fe.commands().empty());
}

TEST_F(Encapsulation, TheSubmodelItselfInTheListIsNotMovedIntoItself) {
    ASSERT_TRUE(wrap({s, u1}));
    EXPECT_EQ(parts_of(s), Strings{"u1"});
    EXPECT_TRUE(is_part_of(s, top));
}

// The steps of one cut, by direction and holder: which section the arc
// becomes, and which of the two follows the other.
TEST_F(Encapsulation, AddSectionCutsEachWayByTheTable) {
    const struct {
        const char* name;
        const char* direction;
        const char* holder;
        const char* arc;
        const char* new_arc;
        bool arc_follows_new;
    } cases[] = {
        {"sink out", "sink", "out", "(S>V)", "(u1>B.S)", true},
        {"sink in", "sink", "in", "(u1>B.S)", "(S>V)", false},
        {"source out", "source", "out", "(V>S)", "(B.S>u1)", false},
        {"source in", "source", "in", "(B.S>u1)", "(V>S)", true},
    };
    for (const auto& k : cases) {
        const Strings before_cut = model_snapshot(60);
        const bool sink = std::string(k.direction) == "sink";
        const Term link = sink ? drawn_arc("link", u1, v, "influence") : drawn_arc("link", v, u1, "influence");
        // u1 has moved into S, as encapsulation moves a component before
        // it cuts the component's arcs.
        ASSERT_TRUE(is_no_longer_part_of(u1, top));
        ASSERT_TRUE(is_also_part_of(u1, s));
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
        const Term made = V();
        ASSERT_TRUE(add_section(s, A(k.direction), A(k.holder), link, u1, v, made)) << k.name;
        EXPECT_EQ(route(link), k.arc) << k.name;
        EXPECT_EQ(route(made), k.new_arc) << k.name;
        if (k.arc_follows_new) EXPECT_TRUE(identical(before(link), made)) << k.name;
        else EXPECT_TRUE(identical(before(made.deref()), link)) << k.name;
        expect_log_undoes_to(before_cut);
    }
    // Arguments that do not describe the arc are refused without a trace.
    const Term link = drawn_arc("link", v, u1, "influence");
    ASSERT_TRUE(is_no_longer_part_of(u1, top));
    ASSERT_TRUE(is_also_part_of(u1, s));
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    EXPECT_FALSE(add_section(s, A("sink"), A("out"), link, u1, v, V()));     // u1 is the finish
    EXPECT_FALSE(add_section(s, A("source"), A("both"), link, u1, v, V()));  // no such holder
    EXPECT_FALSE(add_section(s, A("source"), A("out"), link, u2, v, V()));   // u2 is no end
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Encapsulation, ABranchLeavesNoBareBorderNodeBehind) {
    // P holds c1 and c2 and the new submodel S2; the influence o from V
    // enters P and fans out to b1-c1 and b2-c2, from two border nodes of P.
    const Term p = drawn("P", "submodel", top);
    const Term c1 = drawn("c1", "variable", p), c2 = drawn("c2", "variable", p);
    const Term s2 = drawn("S2", "submodel", p);
    const Term b1 = border("b1", p), b2 = border("b2", p);
    const Term o = drawn_arc("o", v, p, "influence");
    const Term i1 = arc("i1", b1, c1, "influence");
    const Term i2 = arc("i2", b2, c2, "influence");
    tie(o, i1);
    tie(o, i2);
    drain_log();
    const Strings before_wrap = model_snapshot(60);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    ASSERT_TRUE(encapsulate(p, L({c1, c2}), s2));
    // i1 is cut; i2 branches off its crossing and leaves b2 bare, so b2 goes.
    EXPECT_EQ(route(i1), "(b1>S2)");
    EXPECT_EQ(route(i2), "(B.S2>c2)");
    EXPECT_FALSE(exists(b2));
    EXPECT_EQ(successors(o), Strings{"i1"});
    EXPECT_EQ(crossings(p), Strings{"o-i1"});
    EXPECT_EQ(crossings(s2), (Strings{"i1-i2", "i1-(B.S2>c1)"}));
    expect_log_undoes_to(before_wrap);
}

TEST_F(Encapsulation, ABranchFailsWithoutACrossingFromTheSameOrigin) {
    const Term in1 = drawn_arc("in1", v, u1, "influence");
    drain_log();
    EXPECT_FALSE(make_branch(in1, s));
    EXPECT_TRUE(drain_log().empty());
}

}  // namespace
}  // namespace eng::testing
