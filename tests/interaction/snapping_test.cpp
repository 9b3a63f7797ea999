// Snapping to the grid and moving stored positions between frames, in
// process, the display suspended, the grid at 10 by 10.  The links that
// follow a snapped component are recorded in place of being drawn.
#include <gtest/gtest.h>

#include <string>

#include "diagram/component_boxes.h"
#include "diagram/follow_hooks.h"
#include "editing/input_link_fixture.h"
#include "interaction/snapping.h"
#include "press_state.h"
#include "session/highlight.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// In T: the variables X at (25, 35) and Y at (-15, 15); the submodel S with
// box [103, 47, 207, 153] and area [0, 0, 104, 106], holding the variable
// W at (50, 50) and the submodel S2 (box [10, 10, 40, 40], area [0, 0, 60,
// 60]) with the variable U at (5, 5) inside.
class Snapping : public InputLinkTest {
public:
    // The grid pitch is stored as a plain fact, which a test may clear to switch snapping off. The
    // hook is filled last, so only calls made after the model is built are recorded.
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        assert_suspend_display();
        facts().assertz(F("grid_pitch_is", {I(10), I(10)}));
        x = at("X", top, 25, 35);
        y = at("Y", top, -15, 15);
        s = framed("S", top, {103, 47, 207, 153}, {0, 0, 104, 106});
        w = at("W", s, 50, 50);
        s2 = framed("S2", s, {10, 10, 40, 40}, {0, 0, 60, 60});
        u = at("U", s2, 5, 5);
        drain_log();
        hooks::make_links_follow.fill([this](const Term& e) { followed.push_back(label(e)); });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be gone before the fixture is.
        hooks::make_links_follow.reset();
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    Term at(const std::string& name, const Term& in, int64_t cx, int64_t cy) {
        const Term v = named(name, "variable", in);
        shape(v, "centre", Ints({cx, cy}));
        return v;
    }
    // The box is in the frame of the container and the area is in the submodel's own. Together
    // they fix the scale: S maps 104 units onto 104, while S2 shows 60 units in a box 30 wide.
    Term framed(const std::string& name, const Term& in, std::initializer_list<int64_t> box,
                std::initializer_list<int64_t> area) {
        const Term sub = submodel(name, in);
        shape(sub, "bounding_box", Ints(box));
        shape(sub, "internal_extent", Ints(area));
        return sub;
    }
    // Gives "none" for an attribute that is not stored, so a missing value shows up in a
    // comparison as text.
    static std::string value(const Term& element, const char* key) {
        const Term v = V();
        return get_shape(element, A(key), v) ? show(v) : "none";
    }
    // The stored geometry of every component, one line each.
    std::string where() const {
        return "X " + value(x, "centre") + " Y " + value(y, "centre") + " S " + value(s, "bounding_box") + " " +
               value(s, "internal_extent") + " W " + value(w, "centre") + " S2 " + value(s2, "bounding_box") + " " +
               value(s2, "internal_extent") + " U " + value(u, "centre");
    }
    Term x, y, s, w, s2, u;
    Strings followed;
};

TEST_F(Snapping, AlignPutsACentreOnTheNearestGridPointHalvesToEven) {
    EXPECT_TRUE(align(x));
    EXPECT_TRUE(align(y));
    EXPECT_EQ(value(x, "centre"), "[20,40]");
    EXPECT_EQ(value(y, "centre"), "[-20,20]");
    EXPECT_FALSE(align(s)) << "no centre";
    // Without the fact align still succeeds, unlike the case of an element with no centre.
    facts().clear(Atom("grid_pitch_is"), 2);
    EXPECT_TRUE(align(w));
    EXPECT_EQ(value(w, "centre"), "[50,50]") << "without a pitch nothing moves";
}

TEST_F(Snapping, ResnapOfAllSnapsEveryComponentAndKeepsTheSubmodelsMapping) {
    // Each side of S snaps by itself and its area shifts by the same amounts: left -3, top +3,
    // right +3, bottom -3. W thus keeps both its stored centre and its place on the canvas, 103 +
    // 50 = 100 + 53. U stays at (5, 5), off the grid.
    resnap(top, I(0));
    EXPECT_EQ(where(),
              "X [20,40] Y [-20,20] S [100,50,210,150] [-3,3,107,103] W [50,50] S2 [10,10,40,40] [0,0,60,60] U [5,5]");
    EXPECT_EQ(followed, Strings{}) << "the caller makes the links follow";
}

// With 1 only marked components move, at level 0 or 1, so X stays. The area restarts at [0, 0] and
// the contents shift by (3, -3) to make up for it: W goes to (53, 47), still at 153 across the
// canvas.
TEST_F(Snapping, ResnapOfTheDoomedPutsTheInnerCornerOnTheGridAndMovesTheContentsBack) {
    set_highlit_obj(I(0), s);
    set_highlit_obj(I(1), y);
    resnap(top, I(1));
    EXPECT_EQ(where(),
              "X [25,35] Y [-20,20] S [100,50,210,150] [0,0,110,100] W [53,47] S2 [13,7,43,37] [0,0,60,60] U [5,5]");
    EXPECT_EQ(followed, Strings{"Y"});
}

// The move into the new frame comes first and the snap second, so W's final place is on the grid
// of S's new frame.
TEST_F(Snapping, ResnapGoesOnIntoTheDoomedContentsOfASnappedSubmodel) {
    set_highlit_obj(I(0), s);
    set_highlit_obj(I(0), w);
    resnap(top, I(1));
    EXPECT_EQ(value(w, "centre"), "[50,50]") << "moved to (53, 47), then snapped in S's frame";
    EXPECT_EQ(followed, Strings{"W"});
}

TEST_F(Snapping, AdjustPosnTranslatesPositionsAndLeavesOffsetsCurvesAndTheInnerFrame) {
    shape(x, "caption_offset", Ints({12, -8}));
    const Term link = drawn_arc("L", x, y, "influence");
    EXPECT_TRUE(change_shape(link, A("curve"), Ints({3, 4})));
    shape(s, "caption_offset", Ints({12, -8}));
    const Term along = node("b", "border", s);
    shape(along, "along", I(250));
    // The transform doubles both axes and has a zero origin, so whatever counts as a position is
    // doubled and the rest must come out as it was.
    adjust_posn(x, Ints({0, 0, 2, 2}));
    adjust_posn(s, Ints({0, 0, 2, 2}));
    adjust_posn(along, Ints({0, 0, 2, 2}));
    adjust_posn(link, Ints({0, 0, 2, 2}));
    // A component without any stored geometry must pass through as well.
    adjust_posn(named("Bare", "variable", top), Ints({0, 0, 2, 2}));
    EXPECT_EQ(value(x, "centre") + " " + value(x, "caption_offset") + " " + value(link, "curve"), "[50,70] [12,-8] [3,4]");
    EXPECT_EQ(value(s, "bounding_box") + " " + value(s, "internal_extent") + " " + value(s, "caption_offset"),
              "[206,94,414,306] [0,0,104,106] [12,-8]");
    EXPECT_EQ(value(along, "along"), "250");
    for (const char* key : {"caption_offset", "curve"}) EXPECT_TRUE(relative_coord_attribute(A(key))) << key;
    // internal_extent and along also kept their values above, yet they are not relative
    // attributes, so this query alone does not tell what adjust_posn leaves alone.
    for (const char* key : {"centre", "bounding_box", "internal_extent", "along"})
        EXPECT_FALSE(relative_coord_attribute(A(key))) << key;
}

TEST_F(Snapping, MoveBoxesMovesOneLevelOnly) {
    // The first two numbers are an origin to subtract: W goes to 50 - (-5) = 55 and 50 - 5 = 45.
    // S's own box and U, a level deeper, stay put.
    move_boxes(s, Ints({-5, 5, 1, 1}));
    EXPECT_EQ(where(),
              "X [25,35] Y [-15,15] S [103,47,207,153] [0,0,104,106] W [55,45] S2 [15,5,45,35] [0,0,60,60] U [5,5]");
}

// A box smaller than a grid step, whose sides would snap onto one grid
// line, keeps one grid step along that axis; its drawing area keeps a
// size under either resnap.
TEST_F(Snapping, ABoxSmallerThanAGridStepKeepsOneStep) {
    // In the first row 101 and 104 both round to 100, so the far side is pushed to 110. The area
    // follows side by side, -1 and 3 + 6 = 9; for the doomed it becomes the new box size counted
    // from 0.
    const struct {
        const char* what;
        int64_t which;
        std::initializer_list<int64_t> box, area;
        const char* after;
    } cases[] = {
        {"all, both axes", 0, {101, 101, 104, 104}, {0, 0, 3, 3}, "[100,100,110,110] [-1,-1,9,9]"},
        {"the doomed, both axes", 1, {101, 101, 104, 104}, {0, 0, 3, 3}, "[100,100,110,110] [0,0,10,10]"},
        {"all, a box of one unit in height only", 0, {101, 151, 149, 152}, {0, 0, 48, 1},
         "[100,150,150,160] [-1,-1,49,9]"},
        {"the doomed, a box of one unit in width only", 1, {151, 101, 152, 149}, {0, 0, 1, 48},
         "[150,100,160,150] [0,0,10,50]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the model by hand for each row. The calls pair up with the ones the test
        // framework makes before and after the body.
        TearDown();
        SetUp();
        const Term small = framed("Small", top, c.box, c.area);
        // Needed for the rows that resnap only the doomed.
        set_highlit_obj(I(0), small);
        resnap(top, I(c.which));
        EXPECT_EQ(value(small, "bounding_box") + " " + value(small, "internal_extent"), c.after);
    }
}

}  // namespace
}  // namespace eng::testing
