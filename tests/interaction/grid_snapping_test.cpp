// The grid pitch read from the preferences at a press, and coordinate lists
// snapped to it: nearest multiples with halves to even, integers for an
// integer pitch, nested points, odd lists, and no pitch at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/grid_snapping.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Each test runs a press against scripted replies and then reads the grid_pitch_is fact that the
// press left behind; snap_to_grid uses that same fact later, when no front end is listening.
class GridSnapping : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        // Starts each test with no pitch at all, a state that WithoutAPitchTheListStaysAsItIs
        // depends on because it makes no press first.
        facts().retractall(term("grid_pitch_is(_, _)"));
    }
    // The pitch after a press whose preference replies are given.
    static std::string pitch_after(const std::vector<std::string>& replies) {
        // Replies are taken in order: snapping on or off, then the horizontal and the vertical
        // pitch. The front end ends with this call, but the pitch fact stays for a later snap.
        ScriptedFrontEnd fe(replies);
        check_snap();
        const Parsed p = parse("grid_pitch_is(H, V)");
        if (!grid_pitch_is(p["H"], p["V"])) return "none";
        return text(p["H"]) + "," + text(p["V"]);
    }
    // The word "fails" keeps a refused list apart from an empty list, which snaps successfully to
    // "[]".
    static std::string snap(const char* in) {
        const std::optional<Term> out = snap_to_grid(term(in));
        return out ? text(*out) : "fails";
    }
};

// Off is stored as a pitch of 1,1, not as no pitch. One reply is enough for "snapping off" because
// the two pitches are then not asked for. One unusable pitch spoils both: 10 with -5 gives 1,1,
// not 10,1.
TEST_F(GridSnapping, ThePitchComesFromThePreferencesAtEachPress) {
    const struct {
        const char* what;
        std::vector<std::string> replies;
        const char* pitch;
    } cases[] = {
        {"snapping off", {"result:0"}, "1,1"},
        {"snapping on", {"result:1", "result:20", "result:10"}, "20,10"},
        {"a real pitch", {"result:1", "result:7.5", "result:5"}, "7.5,5"},
        {"a real 0.0 is not off", {"result:0.0", "result:10", "result:10"}, "10,10"},
        {"a zero pitch counts as off", {"result:1", "result:0", "result:10"}, "1,1"},
        {"a negative pitch counts as off", {"result:1", "result:10", "result:-5"}, "1,1"},
        {"an empty reply counts as off", {"result:1", "result:", "result:10"}, "1,1"},
        {"a word counts as off", {"result:1", "result:10", "result:fine"}, "1,1"},
    };
    for (const auto& c : cases) EXPECT_EQ(pitch_after(c.replies), c.pitch) << c.what;
}

// The first press uses three replies and the second uses one. The query's callback returns false
// to ask for further solutions, so a leftover 20,10 would show up beside 1,1.
TEST_F(GridSnapping, EveryPressAsksAgainAndReplacesTheOldPitch) {
    ScriptedFrontEnd fe({"result:1", "result:20", "result:10", "result:0"});
    check_snap();
    check_snap();
    EXPECT_EQ(fe.commands(), (Commands{"PrefValue custom(gridSnap) gridSnap", "PrefValue custom(gridH) gridH",
                                       "PrefValue custom(gridV) gridV", "PrefValue custom(gridSnap) gridSnap"}));
    std::vector<std::string> pitches;
    const Parsed p = parse("grid_pitch_is(H, V)");
    grid_pitch_is(p["H"], p["V"], [&] {
        pitches.push_back(text(p["H"]) + "," + text(p["V"]));
        return false;
    });
    EXPECT_EQ(pitches, std::vector<std::string>{"1,1"});
}

// set_snap asks for the two pitches alone and adds its fact without removing the old one, so 1,1
// and 20,10 stand together. Replacing the pitch is left to check_snap.
TEST_F(GridSnapping, SetSnapAddsBesideAnExistingPitch) {
    pitch_after({"result:0"});
    ScriptedFrontEnd fe({"result:20", "result:10"});
    set_snap();
    EXPECT_EQ(facts().count(Atom("grid_pitch_is"), 2), 2u);
}

// With pitch 10, 15 is 1.5 steps and goes to 20, while 25 is 2.5 steps and also goes to 20. With
// pitches 10 and 5, the list alternates between them: 12 gives 10, and 17 is 3.4 vertical steps,
// so 15. Snapping off still rounds, since its pitch is 1: 2.5 becomes 2.
TEST_F(GridSnapping, CoordinatesGoToTheNearestMultipleWithHalvesToEven) {
    const struct {
        std::vector<std::string> replies;
        const char *in, *out;
    } cases[] = {
        {{"result:1", "result:10", "result:10"}, "[14, 15, 25, 26]", "[10,20,20,30]"},
        {{"result:1", "result:10", "result:10"}, "[35, -15, -25, 0]", "[40,-20,-20,0]"},
        {{"result:1", "result:10", "result:5"}, "[12, 17, 33, 48]", "[10,15,30,50]"},
        {{"result:1", "result:10", "result:10"}, "[14.0, 15.5]", "[10,20]"},
        {{"result:1", "result:7.5", "result:7.5"}, "[20, 0]", "[22.5,0.0]"},
        {{"result:0"}, "[2.5, 3.5, -2.5, 7]", "[2,4,-2,7]"},
        {{"result:1", "result:10", "result:10"}, "[[14, 26]]", "[[10,30]]"},
        {{"result:1", "result:10", "result:10"}, "[[[14, 26]]]", "[[[10,30]]]"},
        {{"result:1", "result:10", "result:10"}, "[]", "[]"},
        {{"result:1", "result:10", "result:10"}, "[13, 27, 5]", "fails"},
        {{"result:1", "result:10", "result:10"}, "[13]", "fails"},
    };
    for (const auto& c : cases) {
        pitch_after(c.replies);
        EXPECT_EQ(snap(c.in), c.out) << c.in;
    }
}

// No fact differs from a pitch of 1,1: 2.5 is not rounded, and a third number or a word passes
// through. A list of one element fails even here.
TEST_F(GridSnapping, WithoutAPitchTheListStaysAsItIs) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"[13, 27]", "[13,27]"},
        {"[13, 27, 5]", "[13,27,5]"},
        {"[2.5, x]", "[2.5,x]"},
        {"[]", "[]"},
        {"[13]", "fails"},
    };
    for (const auto& c : cases) EXPECT_EQ(snap(c.in), c.out) << c.in;
}

TEST_F(GridSnapping, ACoordinateThatIsNotANumberIsATypeError) {
    pitch_after({"result:1", "result:10", "result:10"});
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the error and leaves its context open.
    EXPECT_EQ(raised([] { snap_to_grid(term("[a, 10]")); }).rfind("error(type_error(evaluable,a),", 0), 0u);
}

}  // namespace
}  // namespace eng::testing
