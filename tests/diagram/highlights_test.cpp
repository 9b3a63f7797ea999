// Colour keys, highlights and the caption focus: one highlight record per
// component, recoloured in every window in the order the windows were
// recorded; nothing sent while the display is suspended; the focus record
// kept all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/completeness.h"
#include "diagram/highlights.h"
#include "diagram/session_access.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Two windows, w1 on the top-level model and w2 on a second one; a
// variable x without an equation (incomplete) and a cloud (complete).
class Highlights : public RouteModelTest {
public:
    // The base set-up comes first because top, which w1 shows, is made there. Creating w1 before
    // w2 fixes the order in which the tests expect each pair of commands.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        other = node("U", "submodel", A("root"));
        create_window(A("w1"), top);
        create_window(A("w2"), other);
        x = placed("x", "variable", 100, 100);
        cloud = placed("cloud", "cloud", 200, 100);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Windows, highlight records and the focus are facts in a store that outlives one test, so
    // this runs both before and after each test. A window left over would add commands to the
    // lists the tests compare exactly.
    static void forget() {
        kill_windows();
        facts().clear(Atom("lit_obj_is"), 2);
        facts().clear(Atom("has_focus"), 1);
    }
    // Gathers the solutions of the hook, so a component recorded twice would show as two entries.
    // The hook takes the level first, while the labels put the element first: level 2 on x reads
    // "[x,2]".
    Strings records() {
        const Term level = V(), element = V();
        return labels(L({element, level}), [&](Cont k) { return hooks::get_highlit_obj(level, element, k); });
    }
    std::string colour(const Term& key) { return "ColorSymbol w1 " + show(x) + " variable unchanged " + show(key); }
    // A failure comes back as the text "fails" and a raised error as its formal part, so the
    // comparison with a key name also reports those outcomes.
    std::string flash(const Term& element) {
        return result([&](const Term& key) { return get_flash(element, key); });
    }
    Term other, x, cloud;
};

// Four replies are scripted because two highlights each send one command to each of two windows.
// Level 1 sends the key highlight and level 2 the key target; the single record left shows that
// the second call replaced the first.
TEST_F(Highlights, ANewLevelReplacesTheRecordAndRecoloursEveryWindowInOrder) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    ASSERT_TRUE(highlight(x, I(1)));
    ASSERT_TRUE(highlight(x, I(2)));
    EXPECT_EQ(records(), Strings{"[x,2]"});
    const std::string id = show(x);
    EXPECT_EQ(fe.commands(), (Commands{"ColorSymbol w1 " + id + " variable unchanged highlight",
                                       "ColorSymbol w2 " + id + " variable unchanged highlight",
                                       "ColorSymbol w1 " + id + " variable unchanged target",
                                       "ColorSymbol w2 " + id + " variable unchanged target"}));
}

// The record is written before the level is turned into a key, so the refusal of level 4 leaves
// "[x,4]" behind. A caller must not take the failure to mean that nothing changed.
TEST_F(Highlights, ALevelOutsideZeroToThreeIsRecordedThenRefused) {
    ScriptedFrontEnd fe;
    EXPECT_FALSE(highlight(x, I(4)));
    EXPECT_EQ(records(), Strings{"[x,4]"});
    EXPECT_EQ(fe.commands(), Commands{});
    EXPECT_EQ(flash(x), "incomplete") << "a level without a key draws in the normal colour";
}

TEST_F(Highlights, NormalizeSendsTheNormalColourAndForgetsTheRecordOrFailsSendingNothing) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    EXPECT_FALSE(normalize(x));
    EXPECT_EQ(fe.commands(), Commands{});
    // Setting the record through the hook sends nothing, so the two commands below come from
    // normalize alone. Level 0 has the key select; receiving incomplete instead shows that the
    // component's own colour is sent, not the key of the record being dropped.
    hooks::set_highlit_obj(I(0), x);
    ASSERT_TRUE(normalize(x));
    EXPECT_EQ(records(), Strings{});
    const std::string id = show(x);
    EXPECT_EQ(fe.commands(), (Commands{"ColorSymbol w1 " + id + " variable unchanged incomplete",
                                       "ColorSymbol w2 " + id + " variable unchanged incomplete"}));
}

TEST_F(Highlights, UpdateColorClearsTheMarksAndRecoloursOnlyAComponentDrawnByItselfWithoutHighlight) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    ASSERT_TRUE(has_new_class_refinement(x, of("complete", A("true"))));
    hooks::set_highlit_obj(I(1), x);
    // The highlight makes the call fail, but by then the complete mark is gone. The check that
    // follows leaves the value open, so a mark of any value would be noticed.
    EXPECT_FALSE(update_color(x));
    EXPECT_FALSE(has_class_refinement(x, of("complete", V()))) << "the mark is cleared all the same";
    EXPECT_EQ(fe.commands(), Commands{});

    // The influence into x is what makes this function node implicit. Both it and the border node
    // below are refused before their marks are touched, unlike x, whose mark was cleared although
    // the call failed.
    const Term fn = node("x.fn", "function", top);
    arc("x>", fn, x, "influence");
    ASSERT_TRUE(has_new_class_refinement(fn, of("complete", A("true"))));
    const Term border = node("b", "border", top);
    shape(border, "centre", "[0,0]");
    ASSERT_TRUE(has_new_class_refinement(border, of("complete", A("true"))));
    EXPECT_FALSE(update_color(fn)) << "an implicit function node";
    EXPECT_FALSE(update_color(border)) << "a border node";
    EXPECT_TRUE(has_class_refinement(fn, of("complete", A("true"))));
    EXPECT_TRUE(has_class_refinement(border, of("complete", A("true"))));
    EXPECT_EQ(fe.commands(), Commands{});

    // The cloud has no highlight record and stands for itself, so the call goes through. It needs
    // no equation and counts as complete, hence the key normal where x would get incomplete.
    ASSERT_TRUE(update_color(cloud));
    const std::string id = show(cloud);
    EXPECT_EQ(fe.commands(), (Commands{"ColorSymbol w1 " + id + " cloud unchanged normal",
                                       "ColorSymbol w2 " + id + " cloud unchanged normal"}));
}

TEST_F(Highlights, TheFlashColourIsTheHighlightsKeyElseTheNormalColour) {
    EXPECT_EQ(flash(x), "incomplete");
    EXPECT_EQ(flash(cloud), "normal");
    const struct {
        int level;
        const char* key;
    } cases[] = {{0, "select"}, {1, "highlight"}, {2, "target"}, {3, "affect"}};
    for (const auto& c : cases) {
        // The two components differ in normal colour, yet a highlight gives both the same key.
        // Each pass sets a new level on an element that already has one, so the expected key also
        // shows that the latest level is the one read.
        for (const Term& element : {x, cloud}) {
            hooks::set_highlit_obj(I(c.level), element);
            EXPECT_EQ(flash(element), c.key) << label(element);
        }
    }
    // At this point x still has level 3 from the last pass, so this shows that the normal colour
    // is worked out without regard to the highlight record.
    EXPECT_EQ(result([&](const Term& key) { return normal_colour_for(x, key); }), "incomplete");
}

// With no replies scripted, the three calls must succeed without the front end. Suspension is thus
// no failure: the highlight and focus records are kept up to date while the commands are dropped.
TEST_F(Highlights, WhileTheDisplayIsSuspendedNothingIsSentButTheFocusIsRecorded) {
    facts().assertz(A("suspend_display"));
    ScriptedFrontEnd fe;
    EXPECT_TRUE(change_color(x, A("target")));
    EXPECT_TRUE(highlight(x, I(2)));
    EXPECT_TRUE(give_focus(x));
    EXPECT_EQ(fe.commands(), Commands{});
    EXPECT_TRUE(has_focus(x));
    EXPECT_EQ(records(), Strings{"[x,2]"});
}

TEST_F(Highlights, GiveFocusSendsGoEditToEveryWindowAndKeepsOneRecord) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    EXPECT_FALSE(has_focus(V()));
    ASSERT_TRUE(give_focus(x));
    // The atom {} is stored and sent like a component. It replaces x as the focus, so afterwards a
    // record still exists, unlike at the start of the test, where has_focus fails even for an
    // unbound variable.
    ASSERT_TRUE(give_focus(A("{}")));
    const std::string id = show(x);
    EXPECT_EQ(fe.commands(), (Commands{"GoEdit w1 " + id, "GoEdit w2 " + id, "GoEdit w1 {}", "GoEdit w2 {}"}));
    const Term focus = V();
    // Reads the facts directly to count them: has_focus alone could succeed with a stale record
    // for x still in the store.
    EXPECT_EQ(labels(focus, [&](Cont k) { return facts().enumerate(F("has_focus", {focus}), k); }),
              Strings{"{}"});
    EXPECT_TRUE(has_focus(A("{}")));
    EXPECT_FALSE(has_focus(x));
}

// The call succeeds when there is nothing to recolour, so a caller need not check first that the
// element can be drawn.
TEST_F(Highlights, AnElementWithoutADrawingStyleIsNotRecoloured) {
    ScriptedFrontEnd fe;
    EXPECT_TRUE(change_color(A("nothing"), A("normal")));
    EXPECT_EQ(fe.commands(), Commands{});
}

}  // namespace
}  // namespace eng::testing
