// The window records of the session: which model each window shows, the
// display depths that outlive a window's pair, the suspended display, and
// the records that model editing reaches through its hooks.
#include <gtest/gtest.h>

#include "editing/session_services.h"
#include <fstream>

#include "helpers/engine_paths.h"
#include "helpers/scripted_front_end.h"
#include "text/file_streams.h"
#include "session/autosave_logs.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "session_test_support.h"

namespace eng::testing {
namespace {

// Takes a string view, so that the preferences folder, a std::string built at run time, can be
// made an atom as well as the literals.
Term A(std::string_view text) { return Term::atom_from_internal(text); }
Term I(int64_t i) { return Term::integer(i); }

class SessionWindows : public SessionTest {
protected:
    // Every window-model pair shows_model/2 gives for the pattern W-M.
    static Texts shown(const char* pattern = "W-M") {
        // The pattern narrows the question: a name on either side, as in w1-M, is passed as a
        // bound argument, and a variable is left for the relation to fill.
        const Term pair = term(pattern);
        return all(pair, [&](Cont k) { return shows_model(pair.arg(0), pair.arg(1), k); });
    }
    static Texts depths(const char* goal) {
        // Only the goal's three arguments are used, as window, key and value; the relation called
        // is fixed here, whatever name the text gives. The texts returned are the values alone.
        const Term g = term(goal);
        return all(g.arg(2), [&](Cont k) { return get_display_depth(g.arg(0), g.arg(1), g.arg(2), k); });
    }
};

TEST_F(SessionWindows, AWindowShowsOneModelTheLatestPairLast) {
    hooks::create_window(A("w1"), A("m1"));
    hooks::create_window(A("w2"), A("m1"));
    // A window holds one pair, so w1-m1 is replaced and the new pair goes last. A model has no
    // such limit: until this call m1 was shown in both windows.
    hooks::create_window(A("w1"), A("m2"));
    EXPECT_EQ(shown(), (Texts{"w2-m1", "w1-m2"}));
    EXPECT_EQ(shown("W-m1"), Texts{"w2-m1"});
    EXPECT_EQ(shown("w1-M"), Texts{"w1-m2"});
    EXPECT_EQ(hooks::windows_showing(A("m2")).size(), 1u);
}

TEST_F(SessionWindows, DestroyingAWindowForgetsItsPairAndKeepsItsDepths) {
    create_window(A("w1"), A("m1"));
    create_window(A("w2"), A("m2"));
    // The depth is stored under the window's name, apart from the window-model pair, so neither
    // destroy_window nor kill_windows below takes it away.
    set_display_depth(A("w1"), A("flow"), I(5));
    destroy_window(A("w1"));
    EXPECT_EQ(shown(), Texts{"w2-m2"});
    EXPECT_EQ(depths("get_display_depth(w1, flow, V)"), Texts{"5"});
    kill_windows();
    EXPECT_EQ(shown(), Texts{});
    EXPECT_EQ(depths("get_display_depth(w1, flow, V)"), Texts{"5"});
}

TEST_F(SessionWindows, NothingIsShownWhileAnySuspensionHolds) {
    create_window(A("w1"), A("m1"));
    // The suspensions are counted by the number of stored facts. The trace here is 1 after this
    // call, still 1 after the hook, which adds none when one is held, and 2 after the next assert.
    assert_suspend_display();  // a hidden model's, for the rest of the session
    hooks::suspend_display();  // set once, however often asked
    EXPECT_EQ(facts().count(Atom("suspend_display"), 0), 1u);
    assert_suspend_display();  // an isolated save's
    EXPECT_EQ(shown("w1-M"), Texts{});
    EXPECT_FALSE(shows_model(A("w1"), A("m1")));
    EXPECT_TRUE(hooks::windows_showing(A("m1")).empty());
    // Takes away one fact of the two, so the display stays suspended; the second retract leaves
    // none, and the pair kept all along is shown again.
    retract_suspend_display();
    EXPECT_TRUE(suspend_display());
    EXPECT_EQ(shown(), Texts{});
    retract_suspend_display();
    EXPECT_FALSE(suspend_display());
    EXPECT_EQ(shown(), Texts{"w1-m1"});
}

TEST_F(SessionWindows, ADisplayDepthIsReplacedPerWindowAndKeyAndHasNoDefault) {
    hooks::set_display_depth(A("w1"), A("flow"), I(32));
    hooks::set_display_depth(A("w1"), A("sections"), A("showAll"));
    hooks::set_display_depth(A("w2"), A("flow"), I(5));
    // Replaces the 32 and moves the entry to the end, so for w1 the sections come first and for
    // flow w2 does. The 0 is a value like others, not a removal.
    hooks::set_display_depth(A("w1"), A("flow"), I(0));
    EXPECT_EQ(depths("get_display_depth(w1, K, V)"), (Texts{"showAll", "0"}));
    EXPECT_EQ(depths("get_display_depth(W, flow, V)"), (Texts{"5", "0"}));
    // A key that was not set gives no answer for a window that has other depths, nor for one that
    // has none, so a caller must be ready for failure.
    EXPECT_EQ(depths("get_display_depth(w1, text, V)"), Texts{});
    EXPECT_EQ(depths("get_display_depth(w9, caption, V)"), Texts{});
}

TEST_F(SessionWindows, TheExportDrawingHasDepth32ForEveryKeyWhateverIsStored) {
    // A stored depth that the reads below must pass over: the answer for this window is 32 even
    // for flow, and even for a key that no one has set.
    set_display_depth(A("ToSVG"), A("flow"), I(1));
    for (const char* key : {"flow", "ghost_link", "sections", "caption", "no_such_key"}) {
        const Term value = Term::var();
        EXPECT_TRUE(get_display_depth(A("ToSVG"), A(key), value)) << key;
        EXPECT_EQ(text(value), "32") << key;
        // Enumerating must give 32 once, without the stored 1 as a second answer. The quotes keep
        // ToSVG an atom, since a bare capital would make it a variable when the text is parsed.
        EXPECT_EQ(depths((std::string("get_display_depth('ToSVG', ") + key + ", V)").c_str()), Texts{"32"}) << key;
    }
    // Asking with the stored value itself fails too, so the fixed depth cannot be got round by a
    // bound argument.
    EXPECT_FALSE(get_display_depth(A("ToSVG"), A("flow"), I(1)));
}

TEST_F(SessionWindows, TheCurrentWindowIsTheOneLastMadeCurrent) {
    EXPECT_FALSE(find_current(Term::var()));
    make_current(A("w1"));
    make_current(A("w2"));
    const Term window = Term::var();
    EXPECT_TRUE(find_current(window));
    EXPECT_EQ(text(window), "w2");
    // The earlier window is replaced, not kept behind the later one, so it fails even when asked
    // for by name.
    EXPECT_FALSE(find_current(A("w1")));
    EXPECT_EQ(facts().count(Atom("current_window_is"), 1), 1u);
}

TEST_F(SessionWindows, ANewTopLevelWindowIs800By480) {
    EXPECT_EQ(hooks::initial_window_size(), (std::pair<int64_t, int64_t>{800, 480}));
    const Term w = Term::var(), h = Term::var();
    EXPECT_TRUE(get_initial_window_size(w, h));
    EXPECT_EQ(text(w) + "x" + text(h), "800x480");
    // The width agrees and the height does not: both must match for the read to succeed.
    EXPECT_FALSE(get_initial_window_size(I(800), I(600)));
}

TEST_F(SessionWindows, InitialBoxSizesReplaceWhatTheModelHad) {
    facts().assertz(term("box_size_is(m1, flow, 70, n, 3)"));
    // The same size under another model, which must come through unchanged while the entry for m1
    // gives way to flow,50,s,0.
    facts().assertz(term("box_size_is(m2, flow, 70, n, 3)"));
    hooks::set_initial_box_sizes(A("m1"));
    const Texts sizes = facts_of("box_size_is(m1, K, S, A, O)");
    // This has to stop the test when it fails, because the checks after it index into the list and
    // take its first and last elements.
    ASSERT_EQ(sizes.size(), 12u);
    EXPECT_EQ(sizes.front(), "box_size_is(m1,compartment,50,s,0)");
    EXPECT_EQ(sizes[5], "box_size_is(m1,submodel,50,nw,0)");
    EXPECT_EQ(sizes[7], "box_size_is(m1,flow,50,s,0)");
    EXPECT_EQ(sizes.back(), "box_size_is(m1,text,50,c,0)");
    EXPECT_EQ(facts_of("box_size_is(m2, K, S, A, O)"), Texts{"box_size_is(m2,flow,70,n,3)"});
}

// A file an earlier run left under the model's name is never written
// into: the log takes the next numbered name, made there with its header
// at once, and the leftover keeps its text.
TEST_F(SessionWindows, ANewAutosaveLogIsNamedInThePreferencesFolderPastAFileLeftThereWithItsHeader) {
    const ScratchFolder prefs("prefs");
    const std::string folder = engine_path(prefs.path());
    { std::ofstream(prefs / "Model 1.vrx") << "continues(new_model).\n[add(is_node(n1))].\n"; }
    // Directs the log to the scratch folder; the fixture clears this fact after the test.
    facts().assertz(Term::compound("use_pref_dir", {A(folder)}));
    const auto native = [&](const char* name) { return "result:\"" + (prefs / name).string() + "\"."; };
    // The replies are used in order, one per command: three for the name already taken, then one
    // for the numbered name. They must agree in number and order with the commands checked below.
    ScriptedFrontEnd fe({native("Model 1.vrx"), native("Model 1.vrx"), native("Model 1.vrx"), native("Model 1-2.vrx")});
    hooks::new_autosave(A("m1"), A("Model 1"));
    const std::string left = "GetSystemName {" + (prefs / "Model 1.vrx").string() + "}";
    EXPECT_EQ(fe.commands(), (std::vector<std::string>{left, left, left,
                                                       "GetSystemName {" + (prefs / "Model 1-2.vrx").string() + "}"}));
    EXPECT_EQ(facts_of("autosave_file_is(M, F)").size(), 1u);
    TrailScope undo;
    const Term log = Term::var();
    ASSERT_TRUE(autosave_file_is(A("m1"), log, [] { return true; }));
    EXPECT_EQ(log.deref().as_atom().text(), folder + "/Model 1-2.vrx");
    // No record has been added yet, so the header alone shows that the file is made when the log
    // is named and not at the first change.
    EXPECT_EQ(read_file_whole(engine_path(prefs / "Model 1-2.vrx")), "continues(new_model).\n");
    EXPECT_EQ(read_file_whole(engine_path(prefs / "Model 1.vrx")), "continues(new_model).\n[add(is_node(n1))].\n");
    EXPECT_EQ(facts_of("translation_info(M, H)"), Texts{"translation_info(m1,[top_level_is(m1)])"});
    // Comes after the checks that read the log and its facts, and while the scratch folder still
    // stands, since prefs is destroyed only when the body ends.
    scrub_autosave(A("m1"));
}

}  // namespace
}  // namespace eng::testing
