// Boxes and bounds: strict fitting, the drawing boxes of a model's
// contents, the elements inside a region, the reach of a set of boxes on a
// side, the nearest obstacle beyond a side, and how far a side of a drawing
// area or of a submodel's box may move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/box_bounds.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// The helpers turn a bound into text, or into the fails marker when the function gives none, so
// successes and refusals fit in one table of strings. Numbers keep their form: 375.0 and 375 would
// be different answers.
class BoxBounds : public RouteModelTest {
public:
    // A submodel of T drawn in the box.
    Term submodel(const std::string& label, const char* box) {
        const Term s = node(label, "submodel", top);
        shape(s, "bounding_box", box);
        return s;
    }
    std::string inner(const Term& model, const char* side) {
        return result([&](const Term& b) { return get_inner_bound(model, A(side), b); });
    }
    std::string outer(const Term& element, const Term& container, const char* side) {
        return result([&](const Term& b) { return get_outer_bound(element, container, A(side), b); });
    }
};

// Boxes are written left, top, right, bottom. From the second case, which fits, the later ones put
// one side after another onto the outer box: right 30, top 0, bottom 30. Touching is enough to
// fail. Integers and floats compare by value, and a box of three numbers never fits.
TEST(BoxFits, ABoxFitsOnlyStrictlyInside) {
    set_up_initial_state();
    const struct {
        const char* inner;
        const char* outer;
        bool fits;
    } cases[] = {
        {"[10, 10, 20, 20]", "[10, 0, 30, 30]", false},  // a shared side
        {"[11, 10, 20, 20]", "[10, 0, 30, 30]", true},
        {"[11, 10, 30, 20]", "[10, 0, 30, 30]", false},
        {"[11, 0, 20, 20]", "[10, 0, 30, 30]", false},
        {"[11, 10, 20, 30]", "[10, 0, 30, 30]", false},
        {"[11.5, 0.5, 29.5, 29.5]", "[10, 0, 30, 30]", true},
        {"[11, 10, 20]", "[10, 0, 30, 30]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fits_inside(term(c.inner), term(c.outer)), c.fits) << c.inner;
}

// The start takes part like another box. For l the smallest of 12, 10 and 5 wins, for r the
// largest of 12, 30 and 15. A start of 50.0 beyond every box comes back unchanged, and an empty
// list gives the start. An unknown side or a box of two numbers is refused.
TEST(BoxReach, UnitedBoxesReachTheOutermostSideFromTheStart) {
    set_up_initial_state();
    const char* boxes = "[[10, 20, 30, 40], [5, 25, 15, 35]]";
    const struct {
        const char* boxes;
        const char* side;
        const char* start;
        const char* bound;
    } cases[] = {
        {"[]", "l", "12", "12"},        {boxes, "l", "12", "5"},        {boxes, "r", "12", "30"},
        {boxes, "t", "30", "20"},       {boxes, "b", "30", "40"},       {boxes, "r", "50.0", "50.0"},
        {boxes, "x", "12", fails},      {"[[1, 2]]", "l", "12", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& b) { return unite_boxes(term(c.boxes), A(c.side), term(c.start), b); }),
                  c.bound)
            << c.boxes << " " << c.side;
}

// A box stands in the way only if it overlaps the own box across the direction of movement and
// lies on that side. For l, the box at 20 to 60 spans 150 to 180 within 100 to 200, so its right
// side, 60, is the bound. Of several, the nearest wins: 90 over 60 to the left, 220 over 250 to
// the right.
TEST(BoxReach, TheNearestObstacleStandsBesideTheSideItMovesTowards) {
    set_up_initial_state();
    const char* own = "[100, 100, 200, 200]";
    const struct {
        const char* name;
        const char* boxes;
        const char* side;
        // The limit that holds when no box is nearer; with start 80, an obstacle ending at 60
        // changes nothing.
        int start;
        const char* bound;
    } cases[] = {
        {"a box to the left", "[[20, 150, 60, 180]]", "l", 0, "60"},
        {"not in the way of the right side", "[[20, 150, 60, 180]]", "r", 500, "500"},
        {"above, and below touching: no vertical overlap", "[[20, 10, 60, 50], [20, 200, 60, 250]]", "l", 0, "0"},
        {"the nearest of two", "[[20, 150, 60, 180], [70, 110, 90, 120]]", "l", 0, "90"},
        {"one beyond the start counts not", "[[20, 150, 60, 180]]", "l", 80, "80"},
        {"a box to the right", "[[250, 90, 300, 110], [220, 190, 240, 300]]", "r", 500, "220"},
        {"a box above", "[[150, 20, 180, 60]]", "t", 0, "60"},
        {"a box below", "[[150, 250, 180, 300]]", "b", 500, "250"},
        {"beside, not above", "[[20, 20, 60, 60]]", "t", 0, "0"},
        {"own box never counts", "[[100, 100, 200, 200]]", "l", 0, "0"},
        {"an overlapping box does not start left of own", "[[120, 120, 300, 130]]", "l", 0, "0"},
        {"no boxes", "[]", "b", 500, "500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& b) {
                      return exclude_boxes(term(c.boxes), term(own), A(c.side), I(c.start), b);
                  }),
                  c.bound)
            << c.name;
}

// With nothing inside, a side may move to 25 from the opposite one: 400 - 25 = 375 for l, 300 - 25
// = 275 for t, and 25 for r and b.
TEST_F(BoxBounds, TheInnerBoundStopsAtTheContentsOrHalfABoxFromTheFarSide) {
    const Term model = submodel("M", "[0, 0, 100, 100]");
    shape(model, "internal_extent", "[0, 0, 400, 300]");
    const Strings sides = {"l", "t", "r", "b"};
    Strings empty;
    for (const auto& side : sides) empty.push_back(inner(model, side.c_str()));
    EXPECT_EQ(empty, (Strings{"375.0", "275.0", "25.0", "25.0"})) << "without contents";

    // Once there are contents they alone set the bounds: the smallest left and top, 40 and 50, and
    // the largest right and bottom, 340 and 240.
    const Term a = node("a", "submodel", model), b = node("b", "submodel", model);
    shape(a, "bounding_box", "[40, 50, 80, 80]");
    shape(b, "bounding_box", "[300, 200, 340, 240]");
    Strings full;
    for (const auto& side : sides) full.push_back(inner(model, side.c_str()));
    EXPECT_EQ(full, (Strings{"40", "50", "340", "240"}));

    EXPECT_EQ(inner(model, "middle"), fails);
    // The box a has been drawn with a bounding_box, but that does not replace the internal_extent
    // this function needs.
    EXPECT_EQ(inner(a, "l"), fails) << "no internal_extent";
}

// The neighbour overlaps own vertically, so it stops the left side at 60. It shares no horizontal
// range with own, so the top runs on to 0, the edge of the drawing area, as right and bottom do to
// 400 and 300.
TEST_F(BoxBounds, TheOuterBoundStopsAtANeighbourOrTheDrawingArea) {
    const Term model = submodel("M", "[0, 0, 100, 100]");
    shape(model, "internal_extent", "[0, 0, 400, 300]");
    const Term own = node("own", "submodel", model), other = node("other", "submodel", model);
    shape(own, "bounding_box", "[100, 100, 200, 200]");
    shape(other, "bounding_box", "[20, 150, 60, 180]");
    const struct {
        const char* side;
        const char* bound;
    } cases[] = {{"l", "60"}, {"t", "0"}, {"r", "400"}, {"b", "300"}, {"x", fails}};
    for (const auto& c : cases) EXPECT_EQ(outer(own, model, c.side), c.bound) << c.side;

    // Unlike the inner bound, which has an answer for an empty submodel, the outer bound is
    // refused when the container has no contents, even though its extent is set.
    const Term empty = submodel("E", "[200, 0, 300, 100]");
    shape(empty, "internal_extent", "[0, 0, 400, 300]");
    EXPECT_EQ(outer(own, empty, "l"), fails) << "a container with nothing drawn";
    EXPECT_EQ(outer(node("unboxed", "submodel", model), model, "l"), fails) << "no bounding_box";
    EXPECT_EQ(outer(own, top, "l"), fails) << "no internal_extent";
}

// The compartments c and c2 lie on the same spot to show that equal boxes are reported once per
// component. A box is centred on its position: 100, 100 gives 80 to 120 across and 85 to 115 down.
TEST_F(BoxBounds, ContainedBoxesLeaveOutFlowsAndWhatHasNoForm) {
    placed("c", "compartment", 100, 100);
    placed("c2", "compartment", 100, 100);
    transfer("flow", placed("S", "compartment", 100, 300), placed("F", "compartment", 300, 300));
    node("nowhere", "variable", top);
    ScriptedFrontEnd fe;
    Strings boxes;
    const Term b = V();
    contains_box(top, b, [&] {
        boxes.push_back(text(b));
        // Returning false asks for the next solution, so the search runs through all boxes. The
        // text has to be taken inside the callback, while b is bound to the current one.
        return false;
    });
    // Sorted as text, so the check does not depend on the order of the search; "[280" comes before
    // "[80" because characters are compared.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (Strings{"[280.0,285.0,320.0,315.0]", "[80.0,285.0,120.0,315.0]", "[80.0,85.0,120.0,115.0]",
                              "[80.0,85.0,120.0,115.0]"}))
        << "every component's box, repeats kept";
    EXPECT_EQ(fe.commands(), std::vector<std::string>{}) << "no route asked for";
}

// A function node is judged by the element it feeds, not by its own place. The node fn lies at
// 150, outside the region, yet is found because its host v fits; free lies at 200 inside it but
// has no host and is left out.
TEST_F(BoxBounds, InBoxGivesEachElementWhoseHostFits) {
    ScriptedFrontEnd fe;
    const Term v = placed("v", "variable", 200, 100);
    const Term fn = placed("fn", "function", 150, 100);
    arc("feeds", fn, v, "influence");
    placed("free", "function", 200, 100);
    const Term e = V();
    Strings found = labels(e, [&](Cont k) { return in_box(top, e, term("[190, 90, 210, 110]"), k); });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Strings{"fn", "v"}));
    // When no element fits, the call itself gives false and e is never offered.
    EXPECT_FALSE(in_box(top, V(), term("[0, 0, 10, 10]")));
}

}  // namespace
}  // namespace eng::testing
