// The drawing reaches the session's own state through its hooks, filled
// at start-up: what the session records, the drawing reads back, and what
// the drawing records, the session holds.
#include <gtest/gtest.h>

#include "diagram/session_access.h"
#include "geometry_test_support.h"
#include "model/model_query_test_support.h"
#include "session/box_sizes.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "session/session_test_support.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// Checks that the drawing's hooks and the session work on the same state. Tests write through a
// session function and read through the hooks namespace, or the other way round, and compare the
// answers as text. SessionAccess covers windows, settings, highlights and the drawing in progress,
// none of which needs a model here. SessionBoxSizes builds a nested model, because sizes are
// looked up from an element through its top-level model.
class SessionAccess : public SessionTest {
public:
    // Each answer of a hook with a continuation, as quoted text.
    template <class Hook>
    static Texts each(const Term& shown, Hook&& hook) {
        // The collector supplies the continuation, and the wrapped hook only has to pass it on;
        // the order of the answers is kept and compared.
        return all(shown, [&](Cont k) { return hook(k); });
    }
};

// Answers come in the order in which the windows were created. Destroying w1 through the hook
// takes it out of the session's record, leaving w3.
TEST_F(SessionAccess, WindowsAndTheirModelsAsRecordedAndNoneWhileSuspended) {
    create_window(A("w1"), A("m1"));
    create_window(A("w2"), A("m2"));
    create_window(A("w3"), A("m1"));
    const Term w = V(), m = V();
    EXPECT_EQ(each(w, [&](Cont k) { return hooks::shows_model(w, A("m1"), k); }), (Texts{"w1", "w3"}));
    EXPECT_EQ(each(m, [&](Cont k) { return hooks::shows_model(A("w2"), m, k); }), (Texts{"m2"}));
    hooks::destroy_window(A("w1"));
    EXPECT_EQ(each(w, [&](Cont k) { return hooks::shows_model(w, A("m1"), k); }), (Texts{"w3"}));
    EXPECT_FALSE(hooks::display_suspended());
    suspend_display_once();
    EXPECT_TRUE(hooks::display_suspended());
    // Both window and model are left open, so w2 and w3, which were not destroyed, would match if
    // the display were not suspended.
    EXPECT_EQ(each(w, [&](Cont k) { return hooks::shows_model(w, V(), k); }), Texts{});
}

// Where a setting is read before it is made, the hook fails and gives no default, so the later
// answer must come from the setter in between.
TEST_F(SessionAccess, SettingsOfTheSessionReadBackThroughTheHooks) {
    EXPECT_EQ(result([](const Term& w) { return hooks::find_current(w); }), fails);
    make_current(A("w2"));
    EXPECT_EQ(result([](const Term& w) { return hooks::find_current(w); }), "w2");
    set_translation(term("[1.0,2.0,0.5,0.5]"));
    EXPECT_EQ(result([](const Term& t) { return hooks::get_translation(t); }), "[1.0,2.0,0.5,0.5]");
    EXPECT_EQ(result([](const Term& mode) { return hooks::get_mode(mode); }), fails);
    set_mode(A("add"));
    EXPECT_EQ(result([](const Term& mode) { return hooks::get_mode(mode); }), "add");
    set_model_file(A("m1"), A("/models/a.vrl"));
    // The path is printed within quotes because, as an atom with slashes, it could not be read
    // back without them.
    EXPECT_EQ(result([](const Term& f) { return hooks::get_model_file(A("m1"), f); }), "'/models/a.vrl'");
    EXPECT_EQ(result([](const Term& f) { return hooks::get_model_file(A("m2"), f); }), fails);
    set_display_depth(A("w2"), A("sections"), A("showLocal"));
    EXPECT_EQ(result([](const Term& v) { return hooks::get_display_depth(A("w2"), A("sections"), v); }), "showLocal");
    EXPECT_EQ(result([](const Term& v) { return hooks::get_display_depth(A("w3"), A("sections"), v); }), fails);
    // Nothing in this test sets a depth for ToSVG, yet it answers 32, whereas the unset window w3
    // fails.
    EXPECT_EQ(result([](const Term& v) { return hooks::get_display_depth(A("ToSVG"), A("sections"), v); }), "32");
    EXPECT_EQ(result([](const Term& layers) { return hooks::depth_list_is(layers); }),
              "[[submodel,relation],[compartment,state],[flow,cloud],[variable,function,channel],[influence],"
              "[ghost_link]]");
}

// Highlighting k3 at level 2 replaces its entry at level 0, so an element has one level at a time.
// The entry made last still comes last.
TEST_F(SessionAccess, HighlightsAndTheDrawingInProgressAreTheSessionsRecords) {
    hooks::set_highlit_obj(I(0), A("k3"));
    hooks::set_highlit_obj(I(2), A("k3"));
    hooks::set_highlit_obj(I(1), A("a1"));
    // Both variables are shown as a level-element pair, so one line of text tells which element
    // has which level.
    const Term level = V(), element = V();
    EXPECT_EQ(each(F("-", {level, element}), [&](Cont k) { return get_highlit_obj(level, element, k); }),
              (Texts{"2-k3", "1-a1"}));
    EXPECT_EQ(each(element, [&](Cont k) { return hooks::get_highlit_obj(I(2), element, k); }), (Texts{"k3"}));
    // An open level removes k3 at whatever level it has, and a1 is untouched.
    hooks::forget_highlit_obj(V(), A("k3"));
    EXPECT_EQ(each(element, [&](Cont k) { return hooks::get_highlit_obj(V(), element, k); }), (Texts{"a1"}));

    // Parts of different forms, a box and a model with points, are kept side by side in the order
    // added. They are read once by the session's own function and once by the hook, to show that
    // both see one record.
    hooks::add_incomplete(term("[0,0,10,10]"));
    hooks::add_incomplete(term("m1-[[1,2],[3,4]]"));
    const Term part = V();
    EXPECT_EQ(each(part, [&](Cont k) { return get_incomplete(part, k); }),
              (Texts{"[0,0,10,10]", "m1-[[1,2],[3,4]]"}));
    EXPECT_EQ(each(part, [&](Cont k) { return hooks::get_incomplete(part, k); }),
              (Texts{"[0,0,10,10]", "m1-[[1,2],[3,4]]"}));
    hooks::clear_incomplete();
    EXPECT_EQ(each(part, [&](Cont k) { return hooks::get_incomplete(part, k); }), Texts{});
}

// Box sizes and caption anchors are read through the element's top-level
// model.
class SessionBoxSizes : public ModelQueryTest {
public:
    // The compartment c lies in S, which lies in M, and only M is given sizes. Any size found for
    // c must therefore have come from two levels up.
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        facts().clear(Atom("box_size_is"), 5);
        m = node("M", "submodel", A("root"));
        c = node("c", "compartment", node("S", "submodel", m));
        set_initial_box_sizes(m);
    }
    void TearDown() override {
        facts().clear(Atom("box_size_is"), 5);
        ModelQueryTest::TearDown();
    }
    Term m, c;
};

// The size returned is not the stored number: 60 for a variable comes back as 18.0. The anchor and
// offset, n and 0, come back as they were set. A class without a size fails, and so does the root,
// which lies above every top-level model.
TEST_F(SessionBoxSizes, SizesAndAnchorsComeFromTheTopLevelModel) {
    const Term size = V(), anchor = V(), offset = V();
    ASSERT_TRUE(hooks::get_box_size(c, A("compartment"), size));
    EXPECT_EQ(text(size), "30.0");
    set_box_size(m, A("variable"), I(60), A("n"), I(0));
    const Term variable_size = V();
    ASSERT_TRUE(hooks::get_box_size(c, A("variable"), variable_size));
    EXPECT_EQ(text(variable_size), "18.0");
    ASSERT_TRUE(hooks::get_text_offset(c, A("variable"), anchor, offset));
    EXPECT_EQ(text(anchor) + " " + text(offset), "n 0");
    EXPECT_FALSE(hooks::get_box_size(c, A("event"), V()));
    EXPECT_FALSE(hooks::get_text_offset(A("root"), A("submodel"), V(), V()));
}

}  // namespace
}  // namespace eng::testing
