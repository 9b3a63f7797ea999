// The modes in which a gesture crosses submodel borders, and the frame a
// drag is read in, in process, in window w1 on T (area [0, 0, 400, 300]).
// Nothing is drawn: the front end is never asked.
#include <gtest/gtest.h>

#include <string>

#include "editing/input_link_fixture.h"
#include "interaction/drag_frames.h"
#include "interaction/window_areas.h"
#include "press_state.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// A [20, 20, 120, 120] in T, its area [0, 0, 200, 200] (twice as fine);
// B [200, 20, 300, 120], area [0, 0, 100, 100]; H [20, 150, 120, 250],
// area [0, 0, 100, 100], hides its contents, among them H2 [10, 10, 90,
// 90].
class DragFrames : public InputLinkTest {
public:
    // The press state is cleared here and again in TearDown, so what one case sets in it does not
    // reach the next. Select mode is the starting point; a case that needs another mode sets it
    // itself.
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        // A box 100 wide for an area 200 wide gives a scale of 2: the window point (70, 70) is
        // ((70 - 20) * 2, (70 - 20) * 2) = (100, 100) in A. B and H have a scale of 1.
        a = framed("A", top, {20, 20, 120, 120}, {0, 0, 200, 200});
        b = framed("B", top, {200, 20, 300, 120}, {0, 0, 100, 100});
        h = framed("H", top, {20, 150, 120, 250}, {0, 0, 100, 100});
        shape(h, "hide_contents", I(1));
        // H2 covers the middle of H, so a walk that ignored hide_contents would end in H2 and not
        // in H.
        framed("H2", h, {10, 10, 90, 90}, {0, 0, 80, 80});
        drain_log();
        create_window(A("w1"), top);
        make_current(A("w1"));
        set_display_depth(A("w1"), A("submodel"), I(5));
        set_mode(A("select"));
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // The box is in the units of the containing model, the area in those of the new submodel; the
    // ratio of their sizes is the scale.
    Term framed(const std::string& name, const Term& in, std::initializer_list<int64_t> box,
                std::initializer_list<int64_t> area) {
        const Term s = submodel(name, in);
        shape(s, "bounding_box", Ints(box));
        shape(s, "internal_extent", Ints(area));
        return s;
    }
    // Sets the view by hand. Depth 3 differs from the 0 that the walks in these cases record, so a
    // drag that rewrote the view would show.
    static void work_in(const Term& translation, const Term& node) {
        set_translation(translation);
        set_current_depth(I(3));
        set_current_node(node);
    }
    // One drag event at the window point: the point and context it gives,
    // then the view recorded.
    std::string drag(int64_t x, int64_t y) {
        const Term p = V(), c = V();
        std::string out = update_context(A("w1"), Ints({x, y}), p, c) ? label(c) + " " + show(p) : "fails";
        // Read after update_context and whether or not it succeeded, so that a refused event shows
        // which view it left in place.
        const Term t = V(), d = V(), n = V();
        if (get_translation(t) && get_current_depth(d) && get_current_node(n))
            out += " / " + label(n) + " " + show(d) + " " + show(t);
        return out;
    }
    Term a, b, h;
};

TEST_F(DragFrames, MultiLevelModeHoldsWhileALinkIsAddedOrInGhostMode) {
    // The tool's class counts in add mode alone, so select with influence is false, while a
    // pending link counts in select and snap too.
    const struct {
        const char* mode;
        const char* adding;   // the tool box's class, or ""
        const char* pending;  // an Edit-menu addition, or ""
        bool multi;
    } cases[] = {
        {"add", "influence", "", true},  {"add", "flow", "", true},     {"add", "squirt", "", true},
        {"add", "relation", "", true},   {"add", "compartment", "", false}, {"add", "variable", "", false},
        {"ghost", "", "", true},         {"select", "", "", false},     {"move", "", "", false},
        {"snap", "", "", false},         {"select", "", "flow", true},  {"snap", "", "influence", true},
        {"select", "", "variable", false}, {"select", "influence", "", false},
    };
    for (const auto& c : cases) {
        // A row with empty strings sets nothing, so without this it would run on what an earlier
        // row left, such as the pending influence just before the pending variable.
        clear_press_state();
        set_mode(A(c.mode));
        if (*c.adding) set_adding_object(A(c.adding));
        if (*c.pending) facts().assertz(F("instant_link", {A(c.pending)}));
        EXPECT_EQ(multi_level_mode(), c.multi) << c.mode << " " << c.adding << " " << c.pending;
        EXPECT_EQ(multi_object_mode(), c.multi) << c.mode << " " << c.adding << " " << c.pending;
    }
}

TEST_F(DragFrames, ALinkDrawnFromOneSubmodelIntoItsSiblingFollowsThePointerThroughTheParent) {
    set_mode(A("add"));
    set_adding_object(A("influence"));
    const Term into_a = V();  // the press, taken in A
    ASSERT_TRUE(check_entries(top, Ints({0, 0, 1, 1}), Ints({70, 70}), V(), into_a));
    EXPECT_EQ(label(into_a), "A");

    EXPECT_EQ(drag(70, 70), "A [100.000000,100.000000] / A 0 [20.000000,20.000000,2.000000,2.000000]");
    EXPECT_EQ(drag(120, 70), "A [200.000000,100.000000] / A 0 [20.000000,20.000000,2.000000,2.000000]") << "the edge of the area is inside";
    // In A this point is (260, 100), past the area's 200, so the walk goes out to T; B begins at x
    // = 200, so it enters nothing.
    EXPECT_EQ(drag(150, 70), "T [150.000000,70.000000] / T 0 [0.000000,0.000000,1.000000,1.000000]");
    EXPECT_EQ(drag(250, 70), "B [50.000000,50.000000] / B 0 [200.000000,20.000000,1.000000,1.000000]");
    // From B the walk goes out to T, where 500 is past 400, and T is the window's own model, so
    // there is nowhere further out.
    EXPECT_EQ(drag(500, 70), "fails / B 0 [200.000000,20.000000,1.000000,1.000000]") << "outside the window's model the view stays";
    // (70 - 20, 200 - 150) = (50, 50) lies within H2's box as well, yet H is the answer.
    EXPECT_EQ(drag(70, 200), "H [50.000000,50.000000] / H 0 [20.000000,150.000000,1.000000,1.000000]")
        << "a submodel hiding its contents is entered, not gone through";
}

TEST_F(DragFrames, OutsideMultiLevelModeTheFrameOfThePressStays) {
    work_in(Ints({20, 20, 2, 2}), a);
    // (250 - 20) * 2 = 460 and (70 - 20) * 2 = 100: the point is read in A's frame though it lies
    // over B, and it is not held to A's area.
    EXPECT_EQ(drag(250, 70), "none [460,100] / A 3 [20,20,2,2]");
    // With a moving object set, the context given is that object, not the node under the pointer.
    set_moving_obj(b);
    EXPECT_EQ(drag(500, 500), "B [960,960] / A 3 [20,20,2,2]");
}

TEST_F(DragFrames, TheOutwardWalkStopsAtTheWindowsOwnModelAndAtANodeWithoutArea) {
    const Term node = V(), t = V();
    // One unit past the right edge fails, while the corner (400, 300) below still counts as
    // inside.
    EXPECT_FALSE(check_exits(A("w1"), top, Ints({0, 0, 1, 1}), Ints({401, 10}), node, t));
    EXPECT_TRUE(check_exits(A("w1"), top, Ints({0, 0, 1, 1}), Ints({400, 300}), node, t));
    EXPECT_EQ(label(node), "T");
    // Bare has a box but no internal_extent, so the walk fails there and does not go on out to T,
    // whose area does hold (10, 10).
    const Term bare = submodel("Bare", top);
    shape(bare, "bounding_box", Ints({300, 200, 350, 250}));
    EXPECT_FALSE(check_exits(A("w1"), bare, Ints({0, 0, 1, 1}), Ints({10, 10}), V(), V()));
}

}  // namespace
}  // namespace eng::testing
