// Rescaling and mirroring a submodel's contents, over one fixture: the
// submodel s holds the variable v (with a caption offset) and the nested
// submodels n1 and n2, n2 holding the variable w; s is shown in window .c1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "menus/rescaling.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// These tests build a small nest of submodels, run a rescaling or a flip on it and compare the
// shapes as printed text. The windows are session state outside the model, so they are removed
// both before the nodes are made and before the base fixture is torn down. Operations that may
// talk to the front end run inside sent, which supplies the answers and hands back the commands.
class Rescaling : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        kill_windows();
        s = node("s", "submodel", top);
        v = placed_in(s, "v", "variable", 100, 50);
        shape(v, "caption_offset", "[20, -10]");
        n1 = node("n1", "submodel", s);
        n2 = node("n2", "submodel", s);
        w = placed_in(n2, "w", "variable", 50, 50);
    }
    void TearDown() override {
        kill_windows();
        RouteModelTest::TearDown();
    }
    static std::string shape_of(const Term& element, const char* key) {
        const Term value = Term::var();
        return get_shape(element, Term::atom(key), value) ? text(value) : "none";
    }
    // Runs an operation with every front-end command answered 0; gives the
    // commands sent.
    template <class Act>
    static std::vector<std::string> sent(Act&& act) {
        // The scripted front end lives only as long as this call, so the commands are returned by
        // value before it goes.
        ScriptedFrontEnd fe(std::vector<std::string>(400, "result:0"));
        act();
        return fe.commands();
    }

    Term s, v, n1, n2, w;
};

// After doubling, n1 is drawn at 502/500 = 1.004 and keeps its extent; n2
// at 120/100 = 1.2 is rescaled in turn to 1.
TEST_F(Rescaling, RefattenScalesExtentAndContentsAndRefitsNestedSubmodelsAboveTheTolerance) {
    shape(s, "bounding_box", "[0, 0, 400, 300]");
    shape(s, "internal_extent", "[0, 0, 400, 300]");
    // The box is 251 wide, so doubling makes it 502 against an extent of 500, which is close
    // enough to leave n1's contents alone.
    shape(n1, "bounding_box", "[10, 10, 261, 60]");
    shape(n1, "internal_extent", "[0, 0, 500, 100]");
    shape(n2, "bounding_box", "[0, 100, 60, 160]");
    shape(n2, "internal_extent", "[0, 0, 100, 100]");
    create_window(A(".c1"), s);
    const std::vector<std::string> commands = sent([&] { EXPECT_TRUE(refatten(s, Term::flt(2.0))); });
    EXPECT_EQ(shape_of(s, "internal_extent"), "[0,0,800,600]");
    // The box of s lies in its parent's coordinates, so rescaling the contents must not touch it.
    EXPECT_EQ(shape_of(s, "bounding_box"), "[0,0,400,300]");
    EXPECT_EQ(shape_of(v, "centre"), "[200,100]");
    EXPECT_EQ(shape_of(v, "caption_offset"), "[20,-10]");
    EXPECT_EQ(shape_of(n1, "bounding_box"), "[20,20,522,120]");
    EXPECT_EQ(shape_of(n1, "internal_extent"), "[0,0,500,100]");
    EXPECT_EQ(shape_of(n2, "bounding_box"), "[0,200,120,320]");
    // Width 120 over the old extent 100 gives 1.2, so the extent grows to 120 and w's centre goes
    // from 50 to 60.
    EXPECT_EQ(shape_of(n2, "internal_extent"), "[0,0,120,120]");
    EXPECT_EQ(shape_of(w, "centre"), "[60,60]");
    // The ratio goes to the window as written by the drawing's own words.
    const auto rescales = std::count_if(commands.begin(), commands.end(), [](const std::string& c) {
        // The space after .c1 keeps a window such as .c10 from matching.
        return c.rfind("ChangeScale .c1 ", 0) == 0 && c.find("2.0") != std::string::npos;
    });
    EXPECT_EQ(rescales, 1) << ::testing::PrintToString(commands);
}

TEST_F(Rescaling, ARatioThatIsNoPositiveNumberRescalesNothing) {
    shape(s, "internal_extent", "[0, 0, 400, 300]");
    for (const char* ratio : {"0", "-2.0", "0.0", "big"}) {
        // The call still succeeds for a ratio it refuses, so only the unchanged shapes show that
        // nothing was done.
        sent([&] { EXPECT_TRUE(refatten(s, term(ratio))); });
        EXPECT_EQ(shape_of(s, "internal_extent"), "[0,0,400,300]") << ratio;
        EXPECT_EQ(shape_of(v, "centre"), "[100,50]") << ratio;
    }
}

class Flipping : public Rescaling {
public:
    void SetUp() override {
        Rescaling::SetUp();
        shape(s, "internal_extent", "[0, 0, 1000, 800]");
        EXPECT_TRUE(change_shape(v, A("centre"), term("[200, 100]")));
        shape(n2, "bounding_box", "[100, 50, 300, 150]");
        // The extent starts at 100 in x, not 0, so a mirror that used the width alone would show:
        // w's x of 150 must become 100 + 500 - 150 = 450.
        shape(n2, "internal_extent", "[100, 0, 500, 400]");
        EXPECT_TRUE(change_shape(w, A("centre"), term("[150, 20]")));
    }
    std::vector<std::string> geometry() const {
        return {shape_of(v, "centre"), shape_of(v, "caption_offset"), shape_of(n2, "bounding_box"),
                shape_of(n2, "internal_extent"), shape_of(w, "centre")};
    }
};

// A flip returns false even when it has done its work, so the result says nothing about success
// and the geometry has to be read. Mirrored box corners change places to keep the lower one first:
// in a width of 1000, x from 100 to 300 becomes 700 to 900.
TEST_F(Flipping, FlipsMirrorBoxesAndCentresWithinTheExtentAtEveryDepthAndAlwaysFail) {
    const struct {
        const char* direction;
        std::vector<std::string> after;
    } cases[] = {
        {"flip_h", {"[800,100]", "[20,-10]", "[700,50,900,150]", "[100,0,500,400]", "[450,20]"}},
        {"flip_v", {"[200,700]", "[20,-10]", "[100,650,300,750]", "[100,0,500,400]", "[150,380]"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> before = geometry();
        sent([&] { EXPECT_FALSE(flip_innards(s, A(c.direction))); });
        EXPECT_EQ(geometry(), c.after) << c.direction;
        // A second flip in the same direction undoes the first, which also gives the next case the
        // same start.
        sent([&] { EXPECT_FALSE(flip_innards(s, A(c.direction))); });
        EXPECT_EQ(geometry(), before) << c.direction << " twice";
    }
}

TEST_F(Flipping, AModelWithoutExtentOrContentsIsLeftAsItIs) {
    const std::vector<std::string> before = geometry();
    sent([&] { EXPECT_FALSE(flip_innards(n1, A("flip_h"))); });
    EXPECT_FALSE(flip_innards(v, A("flip_h")));
    // With an extent but still no contents, n1 gets past the first reason to do nothing and meets
    // the second.
    shape(n1, "internal_extent", "[0, 0, 10, 10]");
    sent([&] { EXPECT_FALSE(flip_innards(n1, A("flip_h"))); });
    EXPECT_EQ(geometry(), before);
}

}  // namespace
}  // namespace eng::testing
