// Severed links: replacement ends for the sections beyond a border when a
// section of a chain goes, and the clean-up of nodes left floating.
#include <gtest/gtest.h>

#include "editing/severed_links.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/captions.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

// T (drawing area 800 x 480) holds the variable rate (units kg) at
// (100, 100) and the submodel S, drawn at [300, 100, 500, 300] with its
// own area [0, 0, 400, 300].  S holds the variables u (units m) and u2
// and the border nodes b1 (along 500: the middle of the left edge) and b2.
// The influence in1 runs from rate into S, continued by in2 from b1 into
// u's function node.
class SeveredLinks : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 800, 480}));
        rate = with_function("rate", "variable", top);
        refine(fn_of(rate), "units", A("kg"));
        shape(rate, "centre", Ints({100, 100}));
        s = submodel("S", top);
        shape(s, "bounding_box", Ints({300, 100, 500, 300}));
        shape(s, "internal_extent", Ints({0, 0, 400, 300}));
        u = with_function("u", "variable", s);
        refine(fn_of(u), "units", A("m"));
        shape(u, "centre", Ints({200, 150}));
        u2 = with_function("u2", "variable", s);
        shape(u2, "centre", Ints({300, 200}));
        b1 = border("b1", s);
        shape(b1, "along", I(500));
        b2 = border("b2", s);
        shape(b2, "along", I(480));
        in1 = drawn_arc("in1", rate, s, "influence");
        in2 = drawn_arc("in2", b1, fn_of(u), "influence");
        tie(in1, in2);
        drain_log();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    static std::string graphic(const Term& element, const char* key) {
        const Term value = V();
        return has_graphical_attribute(element, of(key, value)) ? show(value) : "none";
    }
    static std::string refinement(const Term& node, const char* key) {
        const Term value = V();
        return has_class_refinement(node, of(key, value)) ? show(value) : "none";
    }
    std::string start_of(const Term& arc) {
        const Term from = V();
        return is_connector(arc, ends(from, V())) ? label(from) : "none";
    }
    std::string end_of(const Term& arc) {
        const Term to = V();
        return is_connector(arc, ends(V(), to)) ? label(to) : "none";
    }
    Strings successors(const Term& arc) {
        const Term next = V();
        return labels(next, [&](Cont k) { return follows(next, arc, k); });
    }
    static bool exists(const Term& node) { return is_part_of(node, V()); }

    Term rate, s, u, u2, b1, b2, in1, in2;
};

TEST_F(SeveredLinks, AnInfluenceEnteringASubmodelStartsAtItsBorderNodeTurnedVariable) {
    ScriptedFrontEnd fe;
    const Strings before = model_snapshot(40);
    EXPECT_TRUE(sever_links(in1, V()));
    EXPECT_EQ(label(b1), "b1");
    EXPECT_TRUE(has_class(b1, A("variable")));
    EXPECT_EQ(refinement(b1, "name"), "rate");
    EXPECT_EQ(refinement(b1, "units"), "kg");
    // The free place nearest the left edge's middle (0, 150) for a
    // variable's box of 15, in steps of 10.
    EXPECT_EQ(graphic(b1, "centre"), "[10,150]");
    EXPECT_EQ(graphic(b1, "along"), "none");
    EXPECT_FALSE(implicit_function(b1, V()));
    EXPECT_EQ(start_of(in2), "b1");
    EXPECT_EQ(successors(in1), Strings{});
    EXPECT_EQ(end_of(in1), "S");  // the severed section itself stays
    EXPECT_TRUE(fe.commands().empty());
    const std::vector<Term> entries = drain_log();
    const std::string b = show(b1);
    EXPECT_EQ(shown(entries), (Strings{"remove(graphical_info(" + b + ",along,500))",
                                       "remove(node_class(" + b + ",border))",
                                       "remove(continues(" + show(in1) + "," + show(in2) + "))",
                                       "add(node_class(" + b + ",variable))",
                                       "add(node_refinement(" + b + ",name,rate))",
                                       "add(node_refinement(" + b + ",units,kg))",
                                       "add(graphical_info(" + b + ",centre,[10,150]))"}));
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(40), before);
}

TEST_F(SeveredLinks, TheReplacementCarriesTheSourceUnitsWithTheSizesSeenFromTheSubmodel) {
    // rate2 stands three times, in Q; its chain leaves Q and enters S.
    const Term q = submodel("Q", top, {count({I(3)})});
    shape(q, "bounding_box", Ints({100, 300, 200, 400}));
    const Term rate2 = with_function("rate2", "variable", q);
    refine(fn_of(rate2), "units", A("kg"));
    shape(rate2, "centre", Ints({50, 50}));
    const Term bq = border("bq", q);
    const Term out = arc("out", rate2, bq, "influence");
    const Term across = drawn_arc("across", q, s, "influence");
    const Term b3 = border("b3", s);
    shape(b3, "along", I(500));
    const Term into = drawn_arc("into", b3, fn_of(u2), "influence");
    tie(out, across);
    tie(across, into);
    drain_log();
    EXPECT_TRUE(sever_links(across, V()));
    EXPECT_TRUE(has_class(b3, A("variable")));
    EXPECT_EQ(refinement(b3, "name"), "rate2");
    EXPECT_EQ(refinement(b3, "units"), "array(kg,3)");
    // Where an influence leaves Q there is no replacement.
    EXPECT_TRUE(has_class(bq, A("border")));
    EXPECT_EQ(successors(out), Strings{"across"});
    EXPECT_EQ(successors(across), Strings{});
}

TEST_F(SeveredLinks, AFanOutMovesEveryInnerSectionOntoTheLowestOnesBorderNode) {
    const Term in3 = drawn_arc("in3", b2, fn_of(u2), "influence");
    ASSERT_TRUE(now_follows(in3, in1));
    drain_log();
    EXPECT_TRUE(sever_links(in1, s));
    EXPECT_TRUE(has_class(b1, A("variable")));
    EXPECT_EQ(start_of(in2), "b1");
    EXPECT_EQ(start_of(in3), "b1");
    EXPECT_FALSE(exists(b2));  // left bare, it goes
    EXPECT_EQ(successors(in1), Strings{});
}

TEST_F(SeveredLinks, AnInfluenceLeavingASubmodelStartsAtANewVariableBesideIt) {
    const Term out_target = with_function("target", "variable", top);
    const Term bo = border("bo", s);
    shape(bo, "along", I(0));
    const Term out1 = drawn_arc("out1", u, bo, "influence");
    const Term out2 = drawn_arc("out2", s, fn_of(out_target), "influence");
    tie(out1, out2);
    shape(out_target, "centre", Ints({700, 200}));
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    EXPECT_TRUE(sever_links(out1, V()));
    const Term made = V();
    ASSERT_TRUE(is_connector(out2, ends(made, V())));
    EXPECT_NE(label(made), "S");
    EXPECT_TRUE(is_part_of(made, top));
    EXPECT_TRUE(has_class(made, A("variable")));
    EXPECT_EQ(refinement(made, "name"), "u");
    EXPECT_EQ(refinement(made, "units"), "m");
    // From where the route leaves S's box (its right edge, at bo's
    // position), the nearest place clear of it.
    EXPECT_EQ(graphic(made, "centre"), "[510,200]");
    EXPECT_FALSE(implicit_function(made, V()));
    EXPECT_EQ(successors(out1), Strings{});
    EXPECT_TRUE(exists(bo));  // still the end of the section that was cut
    EXPECT_EQ(fe.commands().front(), "ExpandMessage variable_abbrev");
}

TEST_F(SeveredLinks, FlowsGetCloudsAtEitherEndAndInfluencesNoneWhereTheyLeave) {
    const Term cin = named("cin", "compartment", s);
    shape(cin, "centre", Ints({100, 250}));
    const Term cl = named("cl", "cloud", top);
    shape(cl, "centre", Ints({700, 400}));
    const Term bf = border("bf", s);
    shape(bf, "along", I(0));
    const Term fo1 = drawn_arc("fo1", cin, bf, "flow");
    const Term fo2 = drawn_arc("fo2", s, cl, "flow");
    tie(fo1, fo2);
    const Term bo = border("bo", s);
    shape(bo, "along", I(250));
    const Term io1 = drawn_arc("io1", u, bo, "influence");
    const Term io2 = drawn_arc("io2", s, fn_of(rate), "influence");
    tie(io1, io2);
    drain_log();
    ScriptedFrontEnd fe(std::vector<std::string>(4, "result:0"));  // flowRouting for each flow route
    EXPECT_TRUE(sever_links(fo2, V()));
    EXPECT_TRUE(has_class(bf, A("cloud")));
    EXPECT_EQ(refinement(bf, "name"), "cin");
    EXPECT_EQ(graphic(bf, "along"), "none");
    EXPECT_EQ(end_of(fo1), "bf");
    // The outer section of a leaving influence: no replacement, and the
    // continuation into it stays for the deletion to remove.
    EXPECT_TRUE(sever_links(io2, V()));
    EXPECT_TRUE(has_class(bo, A("border")));
    EXPECT_EQ(graphic(bo, "along"), "250");
    EXPECT_EQ(successors(io1), Strings{"io2"});
}

TEST_F(SeveredLinks, SquirtsRelationsAndUnplacedBorderNodesOnlyLoseTheContinuations) {
    const struct {
        const char* name;
        const char* type;
        bool place_border;
    } cases[] = {
        {"squirt", "squirt", true},
        {"relation", "relation", true},
        {"influence at a border node without along", "influence", false},
    };
    for (const auto& c : cases) {
        const Term b = border(std::string("b.") + c.name, s);
        if (c.place_border) shape(b, "along", I(100));
        const Term outer = drawn_arc(std::string("o.") + c.name, rate, s, c.type);
        const Term inner = arc(std::string("i.") + c.name, b, u2, c.type);
        tie(outer, inner);
        drain_log();
        EXPECT_TRUE(sever_links(outer, V())) << c.name;
        EXPECT_TRUE(has_class(b, A("border"))) << c.name;
        EXPECT_EQ(start_of(inner), label(b)) << c.name;
        EXPECT_EQ(successors(outer), Strings{}) << c.name;
    }
}

TEST_F(SeveredLinks, AGivenSubmodelLimitsTheCrossingsAndANodeIsLeftAlone) {
    const Strings before = model_snapshot(40);
    EXPECT_TRUE(sever_links(in1, top));  // in1 meets S's border only
    EXPECT_TRUE(sever_links(rate, V()));
    EXPECT_TRUE(sever_links(A("nothing"), V()));
    EXPECT_EQ(model_snapshot(40), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(SeveredLinks, WithoutAFreePlaceTheReplacementIsTakenBackAndTheContinuationStillGoes) {
    ASSERT_TRUE(no_longer_has_graphical_attribute(s, A("internal_extent")));
    shape(s, "internal_extent", Ints({0, 0, 10, 10}));  // too small for a variable's box of 15
    drain_log();
    EXPECT_TRUE(sever_links(in1, V()));
    EXPECT_TRUE(has_class(b1, A("border")));
    EXPECT_EQ(graphic(b1, "along"), "500");
    EXPECT_EQ(refinement(b1, "name"), "none");
    EXPECT_EQ(start_of(in2), "b1");
    EXPECT_EQ(successors(in1), Strings{});
    Strings kinds;
    for (const Term& e : drain_log()) kinds.push_back(show(e));
    EXPECT_EQ(kinds, (Strings{"remove(continues(" + show(in1) + "," + show(in2) + "))"}));
}

TEST_F(SeveredLinks, ANewNodeWithoutAPlaceInTheParentIsTakenBack) {
    const Term bo = border("bo", s);
    shape(bo, "along", I(0));
    const Term out1 = drawn_arc("out1", u, bo, "influence");
    const Term out2 = drawn_arc("out2", s, fn_of(rate), "influence");
    tie(out1, out2);
    ASSERT_TRUE(no_longer_has_graphical_attribute(top, A("internal_extent")));
    drain_log();
    const Strings before = model_snapshot(60);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    EXPECT_TRUE(sever_links(out1, V()));
    EXPECT_EQ(start_of(out2), "S");
    EXPECT_EQ(successors(out1), Strings{});
    // Only the continuation went; the node made for the new end is gone.
    EXPECT_EQ(shown(drain_log()), Strings{"remove(continues(" + show(out1) + "," + show(out2) + "))"});
    EXPECT_TRUE(add(F("continues", {out1, out2})));
    EXPECT_EQ(model_snapshot(60), before);
    EXPECT_EQ(fe.commands().front(), "ExpandMessage variable_abbrev");  // it was made
}

TEST_F(SeveredLinks, MakingAnEndFailsAfterItsEffectAndChangesNothingWithoutAClass) {
    EXPECT_FALSE(make_new_end_node(s, in1, A("start"), A("rate"), A("kg")));
    EXPECT_TRUE(has_class(b1, A("variable")));
    EXPECT_EQ(successors(in1), Strings{"in2"});  // severing removes it, not this
    drain_log();
    for (const char* end : {"finish", "middle"}) EXPECT_FALSE(make_new_end_node(s, in1, A(end), A("x"), A("kg")));
    EXPECT_FALSE(make_new_end_node(top, in1, A("start"), A("x"), A("kg")));  // no equivalences there
    EXPECT_FALSE(anything_done());
}

TEST_F(SeveredLinks, SwappingPairsKeepsTheirOrder) {
    const Term swapped = V();
    ASSERT_TRUE(swap_pairs(L({pair(A("a"), A("b")), pair(A("c"), A("d"))}), swapped));
    EXPECT_EQ(show(swapped), "[-(b,a),-(d,c)]");
    const Term none = V();
    ASSERT_TRUE(swap_pairs(L({}), none));
    EXPECT_EQ(show(none), "[]");
    EXPECT_FALSE(swap_pairs(L({A("a")}), V()));
    EXPECT_FALSE(swap_pairs(A("a"), V()));
}

TEST_F(SeveredLinks, AFloaterIsRemovedOnlyWhenNothingHoldsIt) {
    const struct {
        const char* cls;
        const char* refinement;
        bool stays;
    } cases[] = {
        {"compartment", nullptr, true}, {"state", nullptr, true},     {"event", nullptr, true},
        {"submodel", nullptr, true},    {"creation", nullptr, true},  {"loss", nullptr, true},
        {"variable", "min_val", true},  {"variable", "param_type", true},
        {"variable", nullptr, false},   {"cloud", nullptr, false},    {"border", nullptr, false},
        {"function", nullptr, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const Term node = named(std::string("n") + std::to_string(++n), c.cls, top);
        if (c.refinement) refine(node, c.refinement, std::string(c.refinement) == "param_type" ? A("file") : I(0));
        EXPECT_TRUE(remove_floater(node)) << c.cls;
        EXPECT_EQ(exists(node), c.stays) << c.cls << (c.refinement ? c.refinement : "");
    }
    // Arcs and implicit function nodes hold a node.
    EXPECT_TRUE(remove_floater(fn_of(u2)));
    EXPECT_TRUE(exists(fn_of(u2)));
    const Term held = named("held", "variable", top);
    arc("held>", held, fn_of(rate), "influence");
    EXPECT_TRUE(remove_floater(held));
    EXPECT_TRUE(exists(held));
    // A node without a class, such as an empty top-level model, is no floater.
    const Term model = A("node00090");
    ASSERT_TRUE(is_new_part_of(model, A("root")));
    EXPECT_TRUE(remove_floater(model));
    EXPECT_TRUE(exists(model));
    // An arc is no node: its removal fails, and it stays.
    EXPECT_FALSE(remove_floater(in1));
    EXPECT_EQ(end_of(in1), "S");
}

}  // namespace
}  // namespace eng::testing
