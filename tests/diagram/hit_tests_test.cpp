// Hit tests: a point against the outline of each class (strict, but for the
// rounded corner of a submodel), an element's outline and bow tie, the
// submodels under a point as a window descends into them, what a region
// encloses or overlaps, and the compass point of a box nearest a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/hit_tests.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/session_windows.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// The top-level model T with submodel box size 50, and a window w that
// shows it and draws submodels down to depth 1.
class HitTests : public RouteModelTest {
public:
    // The depth set here is an exclusive limit: with 2, submodels are drawn at depths 0 and 1 but
    // not at 2. Windows are forgotten before w is made, so that w is the one window on record.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget_windows();
        create_window(A("w"), top);
        set_display_depth(A("w"), A("submodel"), I(2));
    }
    void TearDown() override {
        forget_windows();
        RouteModelTest::TearDown();
    }
    // The box is given in the container's coordinates. Tests that need a submodel without geometry
    // call node directly instead.
    Term submodel(const std::string& label, const Term& container, const char* box) {
        const Term s = node(label, "submodel", container);
        shape(s, "bounding_box", box);
        return s;
    }
    // Collects the labels of all solutions in window w. Depth 0 stands for the model the window
    // itself shows, and the point is in the coordinates of the model searched.
    Strings targeted(const Term& model, const char* point, int64_t depth = 0) {
        const Term sub = V();
        return labels(sub, [&](Cont k) { return targets(A("w"), model, term(point), I(depth), sub, k); });
    }
    // The labels of the given parts of a model, in the store's order.
    Strings in_store_order(const Term& model, const Strings& wanted) {
        // The order in which parts are enumerated is not assumed to be that of their creation, so
        // the expected order is read from the store. The continuation returns false to ask for the
        // next part, which makes the walk cover the whole model. The size check afterwards catches
        // a wanted label that was missing or met twice.
        Strings order;
        const Term part = V();
        has_part(model, part, [&] {
            const std::string name = label(part);
            if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) order.push_back(name);
            return false;
        });
        EXPECT_EQ(order.size(), wanted.size());
        return order;
    }
    // The labels of elements as a sorted set.
    std::string sorted(std::vector<Term> elements) {
        // The terms are sorted before they are turned into labels, so the order is that of the
        // terms, not the alphabetical order of the names.
        sort_terms(elements, true);
        return label(Term::list(elements));
    }

private:
    static void forget_windows() {
        facts().clear(Atom("model_in"), 2);
        facts().clear(Atom("display_depth"), 3);
    }
};

// The submodel's corner is an arc of radius 5 about (5, 5): the point (1.5, 1.5) is 3.5 away on
// each axis, and 12.25 + 12.25 = 24.5 lies within 25. A variable is the circle of radius 10 about
// (10, 10), so (3, 3) is 7 away on each axis and 49 + 49 = 98 is inside. A compartment is its
// plain rectangle, with its sides excluded.
TEST_F(HitTests, APointIsInsideTheOutlineItsClassDrawsStrictlyButForTheRoundedCorner) {
    const struct {
        const char* cls;
        const char* box;
        const char* point;
        bool inside;
    } cases[] = {
        {"submodel", "[0, 0, 80, 40]", "[1, 1]", false},  // 4² + 4² > 5²
        {"submodel", "[0, 0, 80, 40]", "[1.5, 1.5]", true},  // 24.5 <= 25
        {"submodel", "[0, 0, 80, 40]", "[5, 1]", true},
        {"submodel", "[0, 0, 80, 40]", "[40, 0]", false},  // on a side
        {"variable", "[0, 0, 20, 20]", "[3, 3]", true},  // 98 < 100
        {"variable", "[0, 0, 20, 20]", "[2, 2]", false},  // 128
        {"influence", "[0, 0, 20, 20]", "[3, 3]", true},
        {"function", "[0, 0, 40, 20]", "[2, 10]", true},
        {"function", "[0, 0, 40, 20]", "[2, 1]", false},
        {"function", "[0, 0, 40, 20]", "[5, 1]", true},
        {"cloud", "[0, 0, 60, 30]", "[30, 25]", false},  // in the box, between the lobes
        {"cloud", "[0, 0, 60, 30]", "[22, 22]", true},
        {"compartment", "[0, 0, 10, 10]", "[9.9, 0.1]", true},
        {"compartment", "[0, 0, 10, 10]", "[0, 5]", false},
        {"compartment", "[0, 0, 10, 10]", "[5, 10]", false},
        {"flow", "[0, 0, 10, 10]", "[5, 5]", true},
        {"channel", "[0, 0, 10, 10]", "[5, 5]", true},
        {"channel", "[0, 0, 10, 10]", "[10, 10]", false},
        {"state", "[0, 0, 10, 10]", "[5, 5]", false},
        {"event", "[0, 0, 10, 10]", "[5, 5]", false},
        {"text", "[0, 0, 10, 10]", "[5, 5]", false},
        {"alarm", "[0, 0, 10, 10]", "[5, 5]", false},
        {"compartment", "[0, 0, 10]", "[5, 5]", false},
        {"compartment", "[0, 0, 10, 10]", "here", false},
    };
    // State, event, text and alarm miss even at the centre of the box, so these classes cannot be
    // hit through this test. In the last two cases a box of three numbers and a point that is no
    // list give a plain miss, not an error.
    for (const auto& c : cases)
        EXPECT_EQ(inside_shape(top, term(c.point), A(c.cls), term(c.box)), c.inside)
            << c.cls << " " << c.box << " " << c.point;
}

// The point (3, 4) is exactly 5 from the origin, so radius 6 contains it and radius 5 does not. A
// radius that is no number fails without raising an error.
TEST_F(HitTests, AWithinRangeIsStrictlyInsideTheCircle) {
    EXPECT_TRUE(inside_range(Ints({3, 4}), Ints({0, 0}), I(6)));
    EXPECT_FALSE(inside_range(Ints({3, 4}), Ints({0, 0}), I(5))) << "on the circle";
    EXPECT_FALSE(inside_range(Ints({3, 4}), Ints({0, 0}), A("r")));
}

TEST_F(HitTests, AnElementIsHitByItsOutlineThenByItsBowTie) {
    // The answers below come from the model's geometry, not from what a window shows, so
    // suspending the display does not change them.
    suspend_display_once();
    const Term sub = submodel("sub", top, "[0, 0, 80, 40]");
    const Term flow = transfer("flow", placed("S", "compartment", 100, 100), placed("F", "compartment", 300, 100));
    const Term bare = node("bare", "variable", top);
    // Returning false asks for another solution, so this counts how often the element answers. The
    // expected 1 therefore also rules out one point being reported twice for the same element.
    const auto answers = [&](const Term& element, const char* point) {
        int n = 0;
        inside(top, term(point), element, [&] {
            ++n;
            return false;
        });
        return n;
    };
    // Both flow points lie 3 below the line y = 100 that joins the compartments, but the one at x
    // = 150 misses: a flow is hit at its bow tie, not along its whole length. An element with
    // neither outline nor bow tie simply has no answers.
    const struct {
        const char* name;
        Term element;
        const char* point;
        int answers;
    } cases[] = {
        {"inside the rounded box", sub, "[40, 20]", 1},
        {"in the box's corner, outside its curve", sub, "[1, 1]", 0},
        {"on the bow tie's route", flow, "[208, 103]", 1},
        {"beside the bow tie", flow, "[150, 103]", 0},
        {"no geometry", bare, "[0, 0]", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(answers(c.element, c.point), c.answers) << c.name;
}

// The boxes of left and middle share x from 60 to 80, so x = 70 hits both and x = 20 hits left
// alone. The point (1, 1) is within left's rectangle but outside its rounded corner, so the
// outline decides and not the box.
TEST_F(HitTests, TargetsAreTheDrawnSubmodelsUnderThePointInStoreOrder) {
    submodel("left", top, "[0, 0, 80, 40]");
    submodel("middle", top, "[60, 0, 140, 40]");
    submodel("right", top, "[200, 0, 280, 40]");
    placed("plain", "compartment", 240, 20);
    // This submodel has no bounding box, so no point can fall in it; it must neither appear in the
    // answers nor make the search fail.
    node("undrawn", "submodel", top);
    EXPECT_EQ(targeted(top, "[70, 20]"), in_store_order(top, {"left", "middle"})) << "two that overlap";
    EXPECT_EQ(targeted(top, "[20, 20]"), Strings{"left"});
    EXPECT_EQ(targeted(top, "[1, 1]"), Strings{}) << "outside the rounded corner";
    EXPECT_EQ(targeted(top, "[240, 20]"), Strings{"right"}) << "not the compartment on it";
    EXPECT_EQ(targeted(top, "[20, 20]", 1), Strings{"left"});
    EXPECT_EQ(targeted(top, "[20, 20]", 2), Strings{}) << "the window draws submodels down to depth 1";
    const Term first = V();
    // Called without a continuation, targets stops at its first solution and leaves the variable
    // bound to it.
    ASSERT_TRUE(targets(A("w"), top, term("[20, 20]"), I(0), first));
    EXPECT_EQ(label(first), "left");
}

// The point is in outer's own coordinates, where inner covers x from 10 to 90 and y from 10 to 50.
// The depth is 1 because w shows the top-level model and outer lies one level below it.
TEST_F(HitTests, OnlyAModelShownOrNotHidingItsContentsIsSearched) {
    const Term outer = submodel("outer", top, "[0, 0, 400, 300]");
    submodel("inner", outer, "[10, 10, 90, 50]");
    EXPECT_EQ(targeted(outer, "[50, 30]", 1), Strings{"inner"}) << "an open submodel";
    shape(outer, "hide_contents", "1");
    EXPECT_EQ(targeted(outer, "[50, 30]", 1), Strings{}) << "a submodel hiding its contents";

    submodel("sub", top, "[0, 0, 80, 40]");
    shape(top, "hide_contents", "1");
    // Hiding applies to what a submodel contains, not to the submodel: outer still hides its
    // contents here and is nevertheless a target. The same attribute on top has no effect, because
    // w shows top directly.
    EXPECT_EQ(targeted(top, "[20, 20]"), in_store_order(top, {"outer", "sub"}))
        << "the window's own model is searched although hiding";
    suspend_display_once();
    EXPECT_EQ(targeted(top, "[20, 20]"), Strings{}) << "no window shows a model while the display is suspended";
}

TEST_F(HitTests, InclusionsAreTheElementsWhoseHostsFitStrictlyInsideTheRegion) {
    suspend_display_once();
    const Term v = placed("v", "variable", 200, 100);  // box [192.5, 92.5, 207.5, 107.5]
    const Term fn = placed("fn", "function", 150, 100);
    // This influence makes v the host of fn. Without it fn would be a free function node, and at
    // (150, 100) it is outside the region that is expected to include it.
    arc("feeds", fn, v, "influence");
    placed("free", "function", 200, 100);
    placed("c", "compartment", 100, 100);  // box [80, 85, 120, 115]
    const Term flow = transfer("flow", placed("S", "compartment", 100, 300), placed("F", "compartment", 300, 300));
    // The relation succeeds with an empty list when nothing fits, so the success check holds for
    // all four regions.
    const auto inclusions = [&](const char* region) {
        const Term found = V();
        EXPECT_TRUE(get_inclusions(top, term(region), found)) << region;
        return label(found);
    };
    // The region leaves 2.5 on each side of v's box. The node fn is judged by that box and not by
    // its own position, while the free one is left out although its centre is in the region.
    EXPECT_EQ(inclusions("[190, 90, 210, 110]"), sorted({v, fn}))
        << "the implicit function node with its host, not the free one";
    // The region's left side is at 192.5, exactly where v's box begins. With v goes fn as well,
    // since it is tested by the same box.
    EXPECT_EQ(inclusions("[192.5, 90, 210, 110]"), "[]") << "a shared side does not fit";
    EXPECT_EQ(inclusions("[0, 0, 1, 1]"), "[]");
    EXPECT_EQ(inclusions("[190, 270, 230, 330]"), sorted({valve_of(flow)}))
        << "a valve by its flow's bow tie; the flow, a link, is part of no model";
}

// A caller that needs each element once has to remove the repeats itself. The compartment c is met
// by both boxes of the first list, over x 80 to 90 and x 110 to 120, and answers for each.
TEST_F(HitTests, OverlapsRepeatOncePerBoxAndPerDrawnGeometry) {
    placed("c", "compartment", 100, 100);  // box [80, 85, 120, 115]
    const Term sub = submodel("sub", top, "[200, 0, 280, 40]");
    shape(sub, "centre", "[240,20]");
    node("nowhere", "compartment", top);
    const auto overlaps = [&](const char* boxes) {
        const Term e = V();
        return labels(e, [&](Cont k) { return get_overlaps(top, term(boxes), e, k); });
    };
    EXPECT_EQ(overlaps("[[70, 80, 90, 90], [110, 110, 130, 130]]"), (Strings{"c", "c"})) << "two boxes";
    EXPECT_EQ(overlaps("[[270, 30, 300, 60]]"), (Strings{"sub", "sub"})) << "a bounding_box and a centre";
    // The corner (120, 115) is shared with c's box; an overlap needs some common area, so it does
    // not count.
    EXPECT_EQ(overlaps("[[120, 115, 130, 130]]"), Strings{}) << "touching at a corner";
    EXPECT_EQ(overlaps("[]"), Strings{});
    // The compartment lies within [0, 0, 190, 190], the span of the two boxes, but meets neither.
    // Each box is tested by itself, with no merging into one region.
    EXPECT_EQ(overlaps("[[0, 0, 60, 60], [150, 150, 190, 190]]"), Strings{})
        << "between two boxes, inside the span of both";
    // The three-number list and the list with an atom in it are passed over and do not stop the
    // search: of the two proper boxes the first misses c and the last meets it, which gives one
    // answer.
    EXPECT_EQ(overlaps("[[0, 0, 60, 60], [70, 80, 90], [110, 110, 130, 130], [x, 0, 1, 1]]"), (Strings{"c"}))
        << "a list that is no box meets nothing";
    // Stops at the first solution. As the order of the elements is not fixed here, the test checks
    // no more than that the variable was bound.
    const Term first = V();
    ASSERT_TRUE(get_overlaps(top, term("[[0, 0, 500, 500]]"), first));
    EXPECT_FALSE(first.deref().is_var());
}

// The nine parts are not equal. With a height of 40, y = 9.9 falls in the top row, 10 in the
// middle and 30 in the bottom, which fits cuts at a quarter and three quarters with the cut
// belonging to the part after it. A point outside the box counts for the nearest part: (500, 20)
// gives e.
TEST_F(HitTests, TheClosestEdgeIsTheNinthOfTheBoxThePointFallsIn) {
    const Term s = submodel("s", top, "[0, 0, 100, 40]");
    const Term bare = node("bare", "submodel", top);
    const struct {
        const char* point;
        const char* edge;
    } cases[] = {
        {"[10, 20]", "w [0,20.0]"},      {"[90, 35]", "se [100,40]"},      {"[50, 5]", "n [50.0,0]"},
        {"[50, 10]", "c [50.0,20.0]"},   {"[50, 30]", "s [50.0,40]"},      {"[-10, -10]", "nw [0,0]"},
        {"[500, 20]", "e [100,20.0]"},   {"[24.9, 9.9]", "nw [0,0]"},
    };
    // Compared as text, the anchors also show the kind of number: a side or corner keeps the
    // integer of the box, while the middle of a side is computed and comes out as a float, as in
    // [0,20.0].
    for (const auto& c : cases) {
        const Term compass = V(), anchor = V();
        ASSERT_TRUE(get_closest_edge(s, term(c.point), compass, anchor)) << c.point;
        EXPECT_EQ(text(compass) + " " + text(anchor), c.edge) << c.point;
    }
    // Without a box there is nothing to divide, so the relation fails and names no default edge.
    EXPECT_FALSE(get_closest_edge(bare, term("[10, 20]"), V(), V())) << "no bounding_box";
}

}  // namespace
}  // namespace eng::testing
