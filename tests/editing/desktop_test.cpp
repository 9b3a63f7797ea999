// A top-level model in process: the session, drawing and window services
// are recorded through their hooks, the front end is scripted.
#include <gtest/gtest.h>

#include "editing/desktop.h"
#include "editing/session_services.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

class Desktop : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        // Both counters are put back before each test, so the generated name is Model1 whichever
        // tests ran before.
        set_counter("desktop", -1);
        set_counter("Model", -1);
        hooks::set_initial_box_sizes.fill([this](const Term& m) { note("box_sizes", {m}); });
        // This size is the source of the [0,0,800,480] that the log shows for both the internal
        // extent and the bounding box.
        hooks::initial_window_size.fill([] { return std::pair<int64_t, int64_t>{800, 480}; });
        hooks::create_window.fill([this](const Term& w, const Term& m) { note("create_window", {w, m}); });
        hooks::set_display_depth.fill(
            [this](const Term& w, const Term& k, const Term& d) { note("depth", {w, k, d}); });
        hooks::suspend_display.fill([this] { note("suspend", {}); });
        hooks::new_autosave.fill([this](const Term& m, const Term& n) { note("autosave", {m, n}); });
        // Unlike the recorders around it, this hook writes the attribute into the model, so shapes
        // appear in the change log and not in calls.
        hooks::set_shape.fill([](const Term& e, const Term& k, const Term& v) {
            return has_new_graphical_attribute(e, F("of", {k, v}));
        });
        hooks::redraw_window.fill([this](const Term& w) { note("redraw", {w}); });
        // The call is noted before the outcome is decided, so a refused window is recorded too.
        // The window variable is bound to .w1 only when window_opens is true.
        hooks::new_window_for.fill(
            [this](const Term& m, const Term& t, const Term& w, const Term& d, const Term& f) {
                note("new_window_for", {m, t, w, d, f});
                return window_opens && unify(w, A(".w1"));
            });
    }
    void TearDown() override {
        // Most of these hooks hold the fixture's this pointer and would outlive it, so each one
        // filled in SetUp must be reset here. The unary plus turns each lambda into a plain
        // function pointer, which gives the list a single element type.
        for (auto* reset : {+[] { hooks::set_initial_box_sizes.reset(); }, +[] { hooks::initial_window_size.reset(); },
                            +[] { hooks::create_window.reset(); }, +[] { hooks::set_display_depth.reset(); },
                            +[] { hooks::suspend_display.reset(); }, +[] { hooks::new_autosave.reset(); },
                            +[] { hooks::set_shape.reset(); }, +[] { hooks::redraw_window.reset(); },
                            +[] { hooks::new_window_for.reset(); }})
            reset();
        VocabularyTest::TearDown();
    }

    // The term is turned into text at once, so a variable that is bound later stays "_" in the
    // record.
    void note(const char* what, std::initializer_list<Term> args) { calls.push_back(show(F(what, args))); }

    // The replies of one desktop: the abbreviation, its formatting, the
    // canvas colour.
    static std::vector<std::string> replies() { return {"result:Model", "result:Model", "result:white"}; }

    Strings calls;
    bool window_opens = true;
};

TEST_F(Desktop, AVisibleDesktopGetsItsWindowDepthsDrawingAndLogInThatOrder) {
    ScriptedFrontEnd fe(replies());
    const Term node = V(), window = V();
    ASSERT_TRUE(make_desktop_node(node, window));
    EXPECT_EQ(show(node) + " " + show(window), "node00000 .w1");
    // The window is "_" in new_window_for because it is noted before .w1 is bound. The nine values
    // of its depth list are then set one by one in the same order: 0 for ghost_link, 32 for the
    // seven from influence to text, and showAll for sections.
    EXPECT_EQ(calls, (Strings{"box_sizes(node00000)",
                              "new_window_for(node00000,node00000,_,[0,32,32,32,32,32,32,32,showAll],1)",
                              "depth(.w1,ghost_link,0)", "depth(.w1,influence,32)", "depth(.w1,variable,32)",
                              "depth(.w1,flow,32)", "depth(.w1,compartment,32)", "depth(.w1,submodel,32)",
                              "depth(.w1,caption,32)", "depth(.w1,text,32)", "depth(.w1,sections,showAll)",
                              "redraw(.w1)", "autosave(node00000,Model1)"}));
    const Strings sent = fe.commands();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "ExpandMessage desktop_abbrev");
    EXPECT_EQ(sent[2], "CanvasDefBG");
    // The name joins the scripted abbreviation Model to the number 1, and the fill colour, logged
    // last, is the third reply.
    EXPECT_EQ(shown(drain_log()),
              (Strings{"add(is_node(node00000))", "add(subsystem(root,node00000))",
                       "add(node_refinement(node00000,name,Model1))", "add(node_class(node00000,submodel))",
                       "add(graphical_info(node00000,internal_extent,[0,0,800,480]))",
                       "add(graphical_info(node00000,bounding_box,[0,0,800,480]))",
                       "add(node_refinement(node00000,fill_colour,white))"}));
}

TEST_F(Desktop, AHiddenWindowIsRecordedAndTheDisplaySuspended) {
    ScriptedFrontEnd fe(replies());
    // Passing a window that is already bound selects the hidden path: the window is only recorded,
    // with no new_window_for, depths or redraw, yet autosave is still started.
    ASSERT_TRUE(make_desktop_node(V(), A("dummy00001")));
    EXPECT_EQ(calls, (Strings{"box_sizes(node00000)", "create_window(dummy00001,node00000)", "suspend",
                              "autosave(node00000,Model1)"}));
}

TEST_F(Desktop, AWindowThatCannotBeOpenedLeavesNoModelAndNoLog) {
    ScriptedFrontEnd fe(replies());
    window_opens = false;
    const Term node = V();
    EXPECT_FALSE(make_desktop_node(node, V()));
    // The caller's variable must stay unbound on failure, and together with the empty log and the
    // missing node this shows that everything made before the window was asked for has been taken
    // back.
    EXPECT_TRUE(node.deref().is_var());
    EXPECT_TRUE(drain_log().empty());
    EXPECT_FALSE(db.node_exists(Atom("node00000")));
    // The refused window is the last call of all, so no depth, redraw or autosave follows for a
    // model that is gone.
    EXPECT_EQ(calls.back().rfind("new_window_for(", 0), 0u);
}

}  // namespace
}  // namespace eng::testing
