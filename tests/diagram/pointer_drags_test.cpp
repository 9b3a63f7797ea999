// Drags in a diagram: the bow tie along its route within the pick radius
// and never stored at 1000, the kink of a right-angled flow from the end
// centres, the bend of a curved link, the caption offset, and the box a
// component moves to.  Each drag's change is logged, so that it joins the
// open move; a drag that fails changes and logs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/link_routes.h"
#include "diagram/pointer_drags.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Checks what a pointer drag stores and what it logs. Each test places components through
// RouteModelTest, empties the log, calls one drag rule, and then compares the stored shape and the
// logged changes as text. The log has to be drained after the set-up, or the changes made by
// placing things would be counted as the drag's. BowTieDrags and KinkDrags add their own models; a
// ScriptedFrontEnd supplies routing preferences and records the commands, which shows whether a
// route was asked for.
class PointerDrags : public RouteModelTest {
public:
    // Reading the log also empties it, so a second call in the same test shows only what was
    // logged since the first.
    std::string logged() { return label(Term::list(drain_log())); }
    std::string stored(const Term& element, const char* key) {
        return result([&](const Term& v) { return get_shape(element, A(key), v); });
    }
};

// Compartments at (100, 100) and (300, 100) and a flow between them whose
// route, with flowRouting 1, runs level from (280, Y) to (120, Y).
class BowTieDrags : public PointerDrags {
public:
    // The height is read from the route itself. Points are lists, and the route starts with its
    // finish end, so the arguments taken are the first point, its tail, and the head of that tail,
    // which is y. The scripted reply is used up by this one route; each test brings its own front
    // end. The log is drained last, after everything is placed.
    void SetUp() override {
        PointerDrags::SetUp();
        flow = transfer("flow", placed("S", "compartment", 100, 100), placed("F", "compartment", 300, 100));
        valve = valve_of(flow);
        ScriptedFrontEnd fe({"result:1"});
        const Term route = V();
        ASSERT_TRUE(get_link_route(flow, route));
        y = route.deref().arg(0).deref().arg(1).deref().arg(0).deref().as_float();
        drain_log();
    }
    // x is absolute but dy is relative to the route's height, so a dy of 0 is a press exactly on
    // the line.
    bool drag(double x, double dy) {
        return adjust_bowtie(flow, L({Term::flt(x), Term::flt(y + dy)}));
    }
    Term flow, valve;
    double y = 0;
};

TEST_F(BowTieDrags, TheRouteRunsLevelAtTheHeightTheChecksAssume) {
    // The route runs about 3.46 away from the line through the centres at 100. The drags below add
    // their dy to this measured height, not to 100.
    EXPECT_DOUBLE_EQ(y, 103.46153846153845);
}

// The route spans x 120 to 280, so x = 200 is (200 - 120) / 160 = 0.5 of the way from the start
// end, stored as 500. The log holds the removal of the old value before the addition of the new
// one.
TEST_F(BowTieDrags, ADragWithinThePickRadiusMovesTheBowTieAndJoinsTheMove) {
    ScriptedFrontEnd fe({"result:1"});
    ASSERT_TRUE(drag(200, 7.9));
    EXPECT_EQ(stored(valve, "along"), "500");
    EXPECT_EQ(logged(), "[remove(graphical_info(flow.valve,along,550)),add(graphical_info(flow.valve,along,500))]");
    EXPECT_EQ(fe.commands(), Commands{"PrefValue custom(flowRouting) flowRouting"}) << "the route asked once";
}

// The pick radius is exclusive: 7.9 is accepted above and 8 is refused here. The two end cases lie
// exactly at the route's height but past its ends at 280 and 120, so closeness in height alone is
// not enough.
TEST_F(BowTieDrags, ADragThatMissesTheRouteChangesNothing) {
    const struct {
        const char* name;
        double x, dy;
    } cases[] = {
        {"at the pick radius", 200, 8},
        {"beyond it, below the route", 200, -8.5},
        {"beyond the route's finish end", 290, 0},
        {"beyond its start end", 110, 0},
    };
    for (const auto& c : cases) {
        // Each drag needs a reply of its own for the route, so the front end is made anew for
        // every case.
        ScriptedFrontEnd fe({"result:1"});
        EXPECT_FALSE(drag(c.x, c.dy)) << c.name;
        EXPECT_EQ(stored(valve, "along"), "550") << c.name;
        EXPECT_EQ(logged(), "[]") << c.name;
    }
}

// 0.9997 of the way is 999.7 in thousandths, which would round to 1000. At 1000 a route has no
// segment to carry the bow tie, so get_bowtie would have no box to give; 999 keeps it. Elsewhere
// ordinary rounding holds: 649.6 becomes 650 and 0.4 becomes 0, which is a valid position.
TEST_F(BowTieDrags, APositionThatWouldRoundTo1000IsStoredAs999AndTheBowTieStays) {
    // Four replies, for the three drags and the one reading of the bow tie.
    ScriptedFrontEnd fe({"result:1", "result:1", "result:1", "result:1"});
    ASSERT_TRUE(drag(120 + 0.9997 * 160, 0));
    EXPECT_EQ(stored(valve, "along"), "999");
    EXPECT_NE(result([&](const Term& b) { return get_bowtie(flow, b); }), fails);
    ASSERT_TRUE(drag(120 + 0.6496 * 160, 0));
    EXPECT_EQ(stored(valve, "along"), "650") << "rounded by the store";
    ASSERT_TRUE(drag(120 + 0.0004 * 160, 0));
    EXPECT_EQ(stored(valve, "along"), "0") << "the start end is not held back";
}

TEST_F(BowTieDrags, OnlyAValveWithAPositionOnALinkWithABowTieIsDragged) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    const Term s = placed("S2", "variable", 100, 300), f = placed("F2", "variable", 300, 300);
    const Term influence = arc("influence", s, f, "influence");
    // The influence gets a curve, so that its type is what makes the drag fail and not a missing
    // shape.
    shape(influence, "curve", "[0,0]");
    EXPECT_FALSE(adjust_bowtie(influence, Ints({200, 300}))) << "an influence has no bow tie";
    EXPECT_EQ(fe.commands(), Commands{}) << "refused before any route is asked for";

    const Term bare =
        arc("bare", placed("A", "compartment", 100, 500), placed("B", "compartment", 300, 500), "flow");
    shape(bare, "curve", "[550,1000]");
    // A function node on the flow, like the valves made by transfer but without a position. The
    // drag must not invent one, so the test checks afterwards that along is still absent.
    const Term loose = node("loose", "function", bare);
    drain_log();
    EXPECT_FALSE(adjust_bowtie(bare, Ints({200, 503}))) << "a valve without along";
    EXPECT_EQ(stored(loose, "along"), fails);
    EXPECT_EQ(logged(), "[]");
}

// Compartments centred on the given points and a flow between them, its
// curve [550, 1000].
class KinkDrags : public PointerDrags {
public:
    // The s end is the start and the f end the finish, and the kink's share is counted from s.
    Term between(const std::string& label, int sx, int sy, int fx, int fy) {
        const Term s = placed(label + ".s", "compartment", sx, sy), f = placed(label + ".f", "compartment", fx, fy);
        return transfer(label, s, f);
    }
};

// The wide link extends 200 across and 100 down, so X counts: 150 / 200 gives 750, 250 / 200 gives
// 1250 and -50 / 200 gives -250, with no clamping to 0 or 1000. The square link has equal extents
// and Y is taken: 60 / 100 gives 600, where X would have given 300. The second element of the
// curve stays 1000.
TEST_F(KinkDrags, TheKinkIsMeasuredAlongTheWiderAxisOfTheEndCentresUnclamped) {
    ScriptedFrontEnd fe;
    const Term wide = between("wide", 0, 0, 200, 100), square = between("square", 0, 0, 100, 100);
    const struct {
        const char* name;
        Term link;
        int64_t x, y;
        const char* curve;
    } cases[] = {
        {"across, three quarters of the way", wide, 150, 40, "[750,1000]"},
        {"beyond the finish end", wide, 250, 40, "[1250,1000]"},
        {"before the start end", wide, -50, 40, "[-250,1000]"},
        {"equal extents: from Y", square, 30, 60, "[600,1000]"},
    };
    for (const auto& c : cases) {
        drain_log();
        ASSERT_TRUE(adjust_kink(c.link, Ints({c.x, c.y}))) << c.name;
        EXPECT_EQ(stored(c.link, "curve"), c.curve) << c.name;
        EXPECT_NE(logged(), "[]") << c.name;
    }
    EXPECT_EQ(fe.commands(), Commands{}) << "the end centres need no route";
}

// Each link lacks just one thing. Coinciding centres leave no extent to divide by, the influence
// has a curve but the wrong type, and the node far was created without a centre.
TEST_F(KinkDrags, AKinkNeedsABowTieTwoDistinctEndsAndACurve) {
    ScriptedFrontEnd fe;
    const Term same = between("same", 0, 0, 0, 0);
    const Term uncurved = arc("uncurved", placed("a", "compartment", 0, 300), placed("b", "compartment", 200, 300),
                              "flow");
    const Term influence = arc("influence", placed("v", "variable", 0, 500), placed("w", "variable", 200, 500),
                               "influence");
    shape(influence, "curve", "[550,1000]");
    const Term loose = arc("loose", placed("c", "compartment", 0, 700), node("far", "compartment", top), "flow");
    shape(loose, "curve", "[550,1000]");
    drain_log();
    const struct {
        const char* name;
        Term link;
    } cases[] = {
        {"end centres that coincide", same},
        {"no curve", uncurved},
        {"not a flow or squirt", influence},
        {"an end without a place", loose},
    };
    for (const auto& c : cases) EXPECT_FALSE(adjust_kink(c.link, Ints({150, 40}))) << c.name;
    EXPECT_EQ(stored(same, "curve"), "[550,1000]");
    EXPECT_EQ(logged(), "[]");
}

// Each part of the movement counts twice: 10 + 2 * 3 = 16 and 10 + 2 * (-2) = 6. The flow does
// have a stored curve, so its refusal depends on the type.
TEST_F(PointerDrags, ASplineDragBendsACurvedLinkByTwiceTheMovement) {
    const Term s = placed("s", "variable", 0, 0), f = placed("f", "variable", 200, 0);
    const Term influence = arc("influence", s, f, "influence");
    shape(influence, "curve", "[10,10]");
    const Term unbent = arc("unbent", s, f, "relation");
    const Term flow = transfer("flow", placed("a", "compartment", 0, 300), placed("b", "compartment", 200, 300));
    drain_log();
    ASSERT_TRUE(adjust_spline(influence, term("[3, -2]")));
    EXPECT_EQ(stored(influence, "curve"), "[16,6]");
    EXPECT_EQ(logged(),
              "[remove(graphical_info(influence,curve,[10,10])),add(graphical_info(influence,curve,[16,6]))]");
    EXPECT_FALSE(adjust_spline(unbent, term("[3, -2]"))) << "no curve";
    EXPECT_FALSE(adjust_spline(flow, term("[3, -2]"))) << "a flow is not curved";
    EXPECT_FALSE(adjust_spline(influence, A("sideways"))) << "no movement";
    EXPECT_EQ(stored(flow, "curve"), "[550,1000]");
    // The successful drag's entries were drained by the check above, so an empty log here speaks
    // for the three refused drags.
    EXPECT_EQ(logged(), "[]");
}

// In the case of halves, 5 + 0.5 = 5.5 is stored as 6 and 5 - 0.5 = 4.5 as 4, so ties go to the
// even number.
TEST_F(PointerDrags, ACaptionDragMovesTheStoredOffset) {
    const struct {
        const char* name;
        const char* offset;  // nullptr: none stored
        const char* dx;
        const char* dy;
        const char* moved;
    } cases[] = {
        {"a pair", "[5,5]", "1", "-2", "[6,3]"},
        {"a movement in halves is rounded by the store", "[5,5]", "0.5", "-0.5", "[6,4]"},
        {"no offset: nothing", nullptr, "1", "1", fails},
        {"a movement that is no number", "[5,5]", "x", "1", "[5,5]"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A numbered label gives every case its own component, so no offset carries over from the
        // case before.
        const Term v = placed("v" + std::to_string(++n), "variable", 0, 0);
        if (c.offset) shape(v, "caption_offset", c.offset);
        drain_log();
        // Success is derived from the table: an offset must exist and must change. A new case
        // whose movement leaves the offset as it was would therefore be expected to fail.
        EXPECT_EQ(update_text_position(v, term(c.dx), term(c.dy)), c.offset && c.moved != std::string(c.offset))
            << c.name;
        EXPECT_EQ(stored(v, "caption_offset"), c.moved) << c.name;
        EXPECT_EQ(logged() != "[]", c.offset && c.moved != std::string(c.offset)) << c.name << ": logged";
    }
}

// The store keeps a caption offset as a pair; the rule also takes the
// first two of an offset with a third element, and writes a pair.
TEST(CaptionOffsets, APairIsTakenFirstElseTheFirstTwoOfATriple) {
    set_up_initial_state();
    // The movement is 1 each way, so [6,6] shows that [5,5] was chosen; taking the triple [9,9,1]
    // would give [10,10]. An offset of one, four or non-numeric elements is passed over.
    const struct {
        const char* name;
        const char* offsets;
        const char* moved;
    } cases[] = {
        {"a triple loses its third element", "[[5,5,0]]", "[6,6]"},
        {"a pair before an earlier triple", "[[9,9,1],[5,5]]", "[6,6]"},
        {"the first of two triples", "[[5,5,0],[9,9,1]]", "[6,6]"},
        {"neither a pair nor a triple", "[[5],[5,5,0,0],[a,b]]", fails},
        {"none", "[]", fails},
    };
    for (const auto& c : cases) {
        std::vector<Term> offsets;
        ASSERT_TRUE(list_to_vector(term(c.offsets), offsets));
        // The offsets come in as a plain vector and the result is returned, so this rule is tried
        // without a component or a stored shape.
        const std::optional<Term> moved = moved_caption_offset(offsets, I(1), I(1));
        EXPECT_EQ(moved ? text(*moved) : std::string(fails), c.moved) << c.name;
    }
}

// The movement is added to both corners: 10 and 40 gain 5, while 10 and 30 lose 3, so the size
// stays the same. The node without a centre or box has nothing to shift and fails.
TEST_F(PointerDrags, AMovedBoxIsTheDrawingFormShifted) {
    const Term sub = node("sub", "submodel", top);
    shape(sub, "bounding_box", "[10,10,40,30]");
    const Term nowhere = node("nowhere", "compartment", top);
    const Term old_box = V(), new_box = V();
    ASSERT_TRUE(find_new_box(sub, I(5), I(-3), old_box, new_box));
    EXPECT_EQ(text(old_box) + " " + text(new_box), "[10,10,40,30] [15,7,45,27]");
    EXPECT_FALSE(find_new_box(nowhere, I(5), I(-3), V(), V())) << "no drawing form";
    EXPECT_FALSE(find_new_box(sub, A("x"), I(-3), V(), V())) << "no movement";
}

}  // namespace
}  // namespace eng::testing
