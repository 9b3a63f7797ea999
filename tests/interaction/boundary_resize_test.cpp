// Steps of dragging a submodel's outline, in process, the display
// suspended: which sides move, the smallest size, what must still fit,
// where the caption goes, and the changes logged.
#include <gtest/gtest.h>

#include <string>

#include "diagram/component_boxes.h"
#include "editing/input_link_fixture.h"
#include "interaction/boundary_resize.h"
#include "press_state.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// T's area [0, 0, 400, 300]; S [100, 100, 200, 200] in it with the area
// [0, 0, 200, 200] (twice as fine), the caption at offset [5, 50] (nearest
// the west side), a variable V at [30, 100] inside; the sibling R
// [250, 100, 300, 200].
class BoundaryResize : public InputLinkTest {
public:
    // The tests that loop over cases call this again by hand, so it has to rebuild the whole scene
    // from nothing, press state included.
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        assert_suspend_display();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        s = submodel("S", top);
        shape(s, "bounding_box", Ints({100, 100, 200, 200}));
        shape(s, "internal_extent", Ints({0, 0, 200, 200}));
        shape(s, "caption_offset", Ints({5, 50}));
        shape(named("V", "variable", s), "centre", Ints({30, 100}));
        const Term r = submodel("R", top);
        shape(r, "bounding_box", Ints({250, 100, 300, 200}));
        shape(r, "internal_extent", Ints({0, 0, 50, 100}));
        drain_log();
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // Joins box, area and caption offset in that fixed order, with none for a value S does not
    // have, so one string comparison covers all three.
    std::string geometry() const {
        std::string out;
        for (const char* key : {"bounding_box", "internal_extent", "caption_offset"}) {
            // A fresh variable for each key: one already bound would match only the value it
            // holds.
            const Term v = V();
            out += (out.empty() ? "" : " ") + (get_shape(s, A(key), v) ? show(v) : "none");
        }
        return out;
    }
    // One step; the outline, area and caption offset after it.
    std::string step(const char* edge, int64_t dx, int64_t dy) {
        // The geometry is read after a refusal too, so the expected strings also prove that a
        // refused step left it alone. Accepted steps add up within a test.
        const bool ok = update_object_boundary(s, A(edge), I(dx), I(dy));
        return (ok ? "" : "refused ") + geometry();
    }
    Term s;
};

// A side's movement is doubled in the area, which is twice as fine: 10 outward at e makes 200 into
// 220. The part of the pointer's movement across the dragged side is ignored, as the 7s show. The
// caption on the west side stays halfway down, so a height of 110 gives 55. With c the area shifts
// along with the outline and V stays put in T: 100 + 30 / 2 = 115 before, 105 + (30 - 10) / 2 =
// 115 after.
TEST_F(BoundaryResize, EachCompassPointMovesItsSidesAndTheAreaFollowsOnTheSameSides) {
    const struct {
        const char* edge;
        int64_t dx, dy;
        const char* after;
    } cases[] = {
        {"e", 10, 7, "[100,100,210,200] [0,0,220,200] [5,50]"},
        {"w", -10, 7, "[90,100,200,200] [-20,0,200,200] [5,50]"},
        {"n", 7, -10, "[100,90,200,200] [0,-20,200,200] [5,55]"},
        {"s", 7, 10, "[100,100,200,210] [0,0,200,220] [5,55]"},
        {"nw", -10, -10, "[90,90,200,200] [-20,-20,200,200] [5,55]"},
        {"se", 10, 10, "[100,100,210,210] [0,0,220,220] [5,55]"},
        {"c", 5, 5, "[105,105,205,205] [10,10,210,210] [5,50]"},
    };
    for (const auto& c : cases) {
        // A step changes S for good, so each row starts again from the fixture's outline.
        SetUp();
        EXPECT_EQ(step(c.edge, c.dx, c.dy), c.after) << c.edge;
        TearDown();
    }
}

// At [95, 95] in a 100 by 100 outline the caption is nearest the south-east corner. It therefore
// follows the full movement of both sides, where the west caption of the other tests is kept
// halfway down. The second step starts from the first one's result.
TEST_F(BoundaryResize, ACaptionMovesWithTheCompassPointItIsNearest) {
    EXPECT_TRUE(change_shape(s, A("caption_offset"), Ints({95, 95})));
    EXPECT_EQ(step("e", 10, 0), "[100,100,210,200] [0,0,220,200] [105,95]");
    EXPECT_EQ(step("se", 10, 10), "[100,100,220,210] [0,0,240,220] [115,105]");
}

TEST_F(BoundaryResize, TheOutlineMustStayWiderAndHigherThanHalfTheBoxSizeAlsoInAQuickDrag) {
    // Half of these sizes is 25 and 25.5. A side of 25 is refused for both and 26 accepted for
    // both, so the limit is strict and holds for an odd size too.
    for (int64_t size : {50, 51}) {
        SetUp();
        facts().assertz(F("ghostly_move", {I(0), I(0)}));  // V is left outside unchecked
        set_box_size(top, A("submodel"), I(size), A("n"), Ints({0, 0}));
        EXPECT_EQ(step("s", 0, -75), "refused [100,100,200,200] [0,0,200,200] [5,50]") << size;
        EXPECT_EQ(step("s", 0, -74), "[100,100,200,126] [0,0,200,52] [5,13]") << size;
        // The width would shrink to 25 while the height is still 26 from the step before, so this
        // refusal comes from the width alone.
        EXPECT_EQ(step("e", -75, 0), "refused [100,100,200,126] [0,0,200,52] [5,13]") << size;
        TearDown();
    }
}

// R begins at 250 and T ends at 300, so a right side at 260 and a bottom at 300 are refused while
// 299 passes. Moving the west side by 15 moves the area's left edge by 30, onto V's centre;
// dragging the whole outline by 15 does the same. A move by 5 puts that edge at 10, which leaves V
// inside.
TEST_F(BoundaryResize, AStepOntoASiblingOrTheContainersEdgeOrCuttingOffAComponentIsRefused) {
    EXPECT_EQ(step("e", 60, 0), "refused [100,100,200,200] [0,0,200,200] [5,50]") << "onto R";
    EXPECT_EQ(step("s", 0, 100), "refused [100,100,200,200] [0,0,200,200] [5,50]") << "to T's edge";
    EXPECT_EQ(step("s", 0, 99), "[100,100,200,299] [0,0,200,398] [5,100]");
    EXPECT_EQ(step("w", 15, 0), "refused [100,100,200,299] [0,0,200,398] [5,100]") << "V would leave the area";
    EXPECT_EQ(step("c", 15, 0), "refused [100,100,200,299] [0,0,200,398] [5,100]") << "moving the area off V";
    EXPECT_EQ(step("c", 5, -1), "[105,99,205,298] [10,-2,210,396] [5,100]");
}

TEST_F(BoundaryResize, BorderNodesDoNotCountAndAQuickDragChecksOnlyTheSize) {
    shape(border("b", s), "along", I(500));
    EXPECT_EQ(step("w", -5, 0), "[95,100,200,200] [-10,0,200,200] [5,50]") << "the border node lies on the area's edge";
    // This fact marks a quick drag, which drops the checks against siblings and contents.
    facts().assertz(F("ghostly_move", {I(0), I(0)}));
    EXPECT_EQ(step("e", 60, 0), "[95,100,260,200] [-10,0,320,200] [5,50]") << "onto R, unchecked";
    // The right side would come to 120, leaving a width of 120 - 95 = 25, and the size limit holds
    // in a quick drag as well.
    EXPECT_EQ(step("e", -140, 0), "refused [95,100,260,200] [-10,0,320,200] [5,50]");
}

TEST_F(BoundaryResize, TheChangesAreLoggedCaptionOffsetAreaThenBox) {
    EXPECT_TRUE(change_shape(s, A("caption_offset"), Ints({95, 95})));
    // Drops the entry for the caption change above, so that what follows is the step's own.
    drain_log();
    EXPECT_EQ(step("e", 10, 0), "[100,100,210,200] [0,0,220,200] [105,95]");
    Strings logged;
    for (const Term& entry : drain_log()) logged.push_back(label(entry));
    // The old values are removed first and the new ones added afterwards, both in the same order,
    // so the log holds the geometry before and after the step.
    EXPECT_EQ(logged, (Strings{"remove(graphical_info(S,caption_offset,[95,95]))",
                               "remove(graphical_info(S,internal_extent,[0,0,200,200]))",
                               "remove(graphical_info(S,bounding_box,[100,100,200,200]))",
                               "add(graphical_info(S,caption_offset,[105,95]))",
                               "add(graphical_info(S,internal_extent,[0,0,220,200]))",
                               "add(graphical_info(S,bounding_box,[100,100,210,200]))"}));
}

// An edge that is no compass point, or a missing caption offset, refuses the step before anything
// is stored; the outline and area stay as they were.
TEST_F(BoundaryResize, ASubmodelWithoutItsGeometryOrABadEdgeCannotBeResized) {
    EXPECT_EQ(step("x", 10, 0), "refused [100,100,200,200] [0,0,200,200] [5,50]");
    EXPECT_TRUE(clear_shape(s, A("caption_offset")));
    EXPECT_EQ(step("e", 10, 0), "refused [100,100,200,200] [0,0,200,200] none");
}

}  // namespace
}  // namespace eng::testing
