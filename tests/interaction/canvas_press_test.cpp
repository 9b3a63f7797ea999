// Presses on empty canvas in process, in window w1 on T (area [0, 0, 400,
// 300], the grid at 10): the levels a press enters down to a submodel
// three deep, and a plain press inside a selected submodel taken as a
// press on that submodel.  The front end is asked only for the grid and
// quickDrag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/input_link_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/canvas_press.h"
#include "interaction/object_press.h"
#include "press_state.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// S1 [100, 100, 300, 300] in T, its area twice as large; S2 [0, 0, 200,
// 200] in S1, again twice; S3 [100, 100, 300, 300] in S2, half as large.
// A window point (X, Y) lies at ((X - 125) * 2, (Y - 125) * 2) in S3.
class NestedPress : public InputLinkTest {
public:
    // Builds the nest from the outside in, since each submodel needs its parent, then opens w1 on
    // T and puts the session in select mode with a fresh phase, the state from which each test
    // presses.
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        s1 = submodel("S1", top);
        framed(s1, {100, 100, 300, 300}, {0, 0, 400, 400});
        s2 = submodel("S2", s1);
        framed(s2, {0, 0, 200, 200}, {0, 0, 400, 400});
        s3 = submodel("S3", s2);
        framed(s3, {100, 100, 300, 300}, {0, 0, 100, 100});
        drain_log();
        create_window(A("w1"), top);
        make_current(A("w1"));
        // The innermost submodel lies three levels down, so a display depth of 5 leaves room for a
        // press to reach it.
        for (const char* key : {"ghost_link", "influence", "variable", "flow", "compartment", "submodel"})
            set_display_depth(A("w1"), A(key), I(5));
        set_mode(A("select"));
        initialize_phase();
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // The box is in the parent's coordinates and the area in the submodel's own, so their ratio is
    // the scale of that level: 200 against 400 makes one parent unit two inner ones.
    static void framed(const Term& s, std::initializer_list<int64_t> box, std::initializer_list<int64_t> area) {
        shape(s, "bounding_box", Ints(box));
        shape(s, "internal_extent", Ints(area));
    }
    // A press at the window point; what the session holds after it.
    std::string press(int64_t x, int64_t y, int64_t code, std::vector<std::string> replies = {}) {
        // The grid is asked for first, so its answers go in front of the caller's: snapping on,
        // then 10 for each direction. Callers script only what comes after.
        replies.insert(replies.begin(), {"result:1", "result:10", "result:10"});
        bool ok;
        {
            // The scripted front end lives just for the click; its commands are copied out before
            // the block ends, and the session is read without it.
            ScriptedFrontEnd fe(replies);
            ok = click(I(x), I(y), I(code));
            sent = fe.commands();
        }
        const Term depth = V(), node = V(), translation = V(), phase = V();
        std::string out = ok ? "ok" : "fails";
        // Depth, node and translation are reported together or not at all, so a press that sets
        // only some of them shows just its result and phase.
        if (get_current_depth(depth) && get_current_node(node) && get_translation(translation))
            out += " depth " + show(depth) + " in " + label(node) + " by " + show(translation);
        if (get_phase(phase)) out += " " + show(phase);
        return out;
    }
    static std::string point(bool (*get)(const Term&, const Term&)) {
        const Term x = V(), y = V();
        return get(x, y) ? show(L({x, y})) : "none";
    }
    Term s1, s2, s3;
    std::vector<std::string> sent;
};

// The levels compose to one shift and scale: S1 gives (X - 100) * 2, S2 doubles that to (X - 100)
// * 4, and S3 takes off 100 and halves, which is (X - 125) * 2. Snapping comes after the
// conversion, in S3's own units: 157 becomes 64 and then 60, whereas snapping in the window first
// would have given 160 and then 70.
TEST_F(NestedPress, APressThreeDeepIsTakenInTheInnermostSubmodelByTheComposedTranslation) {
    EXPECT_EQ(press(150, 157, 0), "ok depth 3 in S3 by [125.000000,125.000000,2.000000,2.000000] rubberband");
    EXPECT_EQ(point(get_start_coords), "[50,60]");
}

TEST_F(NestedPress, APlainPressInsideASelectedSubmodelIsAPressOnIt) {
    // The point pressed lies in S1 but outside S2, at (306, 294) against a box ending at 200. With
    // S1 selected the press is taken one level up, in T, so the depth is 0 and the translation
    // leaves coordinates unchanged.
    set_highlit_obj(I(0), s1);
    // Replies are matched to commands by position. After the three grid answers come five drawing
    // commands, so the sixth entry here, 0, answers quickDrag, and the last three answer the
    // tagging of S1, S2 and S3. A command added or dropped before quickDrag shifts that answer.
    EXPECT_EQ(press(253, 247, 0, {"result:", "result:", "result:", "result:", "result:", "result:0", "result:", "result:", "result:"}),
              "ok depth 0 in T by [0,0,1,1] moving");
    EXPECT_EQ(sent, (std::vector<std::string>{"PrefValue custom(gridSnap) gridSnap", "PrefValue custom(gridH) gridH",
                                              "PrefValue custom(gridV) gridV", "GoEdit w1 {}",
                                              "w1 delete " + show(s1),
                                              "PutRoundedRect w1  100.0  100.0  300.0  300.0 1  100.0 clear none "
                                              "none  100.0  100.0 white  50.0 select {" + show(s1) + "}",
                                              "PutText w1 { 100.0  100.0} {submodel} {" + show(s1) +
                                                  " fillable editable currently_editable}  100.0 {{0}} select {S1}",
                                              "ColorSymbol w1 " + show(s1) + " submodel unchanged select",
                                              "PrefValue custom(quickDrag) quickDrag",
                                              "w1 addtag /moving/ withtag " + show(s1),
                                              "w1 addtag /moving/ withtag " + show(s2),
                                              "w1 addtag /moving/ withtag " + show(s3)}))
        << "the selection is snapped (the submodel's border drawn again), then the submodel and everything inside "
           "it are tagged as moving";
    // Snapped in T's units this time: 253 and 247 both go to 250.
    EXPECT_EQ(point(get_current_coords), "[250,250]");
    const Term set = V();
    // The moving set names S1 alone, although the tags sent above also cover S2 and S3 inside it.
    EXPECT_EQ(labels(set, [&](Cont k) { return currently_moving_set(set, k); }), Strings{"[S1]"});

    // The first press left the phase at moving; the second needs to start from the initial one.
    initialize_phase();
    EXPECT_EQ(press(253, 247, 1, {"result:/no_caption/"}), "ok depth 1 in S1 by [100.000000,100.000000,2.000000,2.000000] rubberband")
        << "code 1 draws a rubber band inside it";
    // In S1 the point is (253 - 100) * 2 = 306 and (247 - 100) * 2 = 294, which snap to 310 and
    // 290.
    EXPECT_EQ(point(get_start_coords), "[310,290]");
}

}  // namespace
}  // namespace eng::testing
