// Model windows on the front end: a window opened with its title, drawing
// area, background and display depths; titles made from the caption, the
// front end's word for a model and the short file name; windows retitled
// and captions shown again after a rename; menu entries set in a model's
// windows and those of the models around it; the settings forwarded to
// the front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/front_end_settings.h"
#include "diagram/window_titles.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Lake: a top-level model whose file is C:/work/lake.vrl, holding the
// submodel S and the variable rate.  .c1 and .c3 show Lake, .c2 shows S.
class WindowTitles : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        // Windows and recorded facts outlive a single fixture object, so leftovers are dropped
        // before this test records its own, and again in TearDown.
        forget();
        name_node(top, A("Lake"));
        set_model_file(top, A("C:/work/lake.vrl"));
        sub = placed("S", "submodel", 150, 125);
        // S is drawn in Lake as a box 100 wide and 50 high around its centre (150, 125), while its
        // inside measures 200 by 100, so its contents appear there at half size.
        shape(sub, "bounding_box", "[100, 100, 200, 150]");
        shape(sub, "internal_extent", "[0, 0, 200, 100]");
        name_node(sub, A("S"));
        rate = placed("rate", "variable", 300, 100);
        name_node(rate, A("rate"));
        for (const char* window : {".c1", ".c2", ".c3"}) {
            for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "ghost_link",
                                     "caption", "text"})
                set_display_depth(A(window), A(kind), I(32));
            set_display_depth(A(window), A("sections"), A("showAll"));
        }
        // Two windows show Lake, and the expected command lists below name .c1 before .c3, the
        // order in which they are created here.
        create_window(A(".c1"), top);
        create_window(A(".c2"), sub);
        create_window(A(".c3"), top);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // The number given to clear is the arity of the facts: display_depth has three arguments,
    // model_file two.
    static void forget() {
        kill_windows();
        facts().clear(Atom("display_depth"), 3);
        facts().clear(Atom("model_file"), 2);
    }
    // Everything sent while `act` ran, the front end answering each command
    // with the next reply and then with empty results.
    template <class Act>
    static Commands sent(std::vector<std::string> replies, Act&& act, bool expect = true) {
        // The twenty spare empty results let a case script just the replies whose text matters.
        // The command list is what gets compared, so unused replies do no harm.
        replies.resize(replies.size() + 20, "result:");
        ScriptedFrontEnd fe(replies);
        // The front end must exist before act runs. With expect false the call has to fail, and
        // the commands it sent before failing are still returned for comparison.
        EXPECT_EQ(act(), expect);
        return fe.commands();
    }

    Term sub, rate;
};

// Nine entries: a 0, seven depths of 32 and showAll. They end the MainWindowDraw command in this
// same order.
const char* const desktop_depths = "[0, 32, 32, 32, 32, 32, 32, 32, showAll]";

TEST_F(WindowTitles, AWindowOpensWithItsTitleAreaBackgroundAndDepthsAndTakesTheFrontEndsName) {
    // Left unbound so that add_window can bind it to the front end's reply. The name that comes
    // back, .mswindow00001.c, differs from the one asked for.
    const Term window = V();
    const Commands commands = sent({"result:W", "result:.mswindow00001.c"}, [&] {
        return add_window(A(".mswindow00001"), top, top, T("[0, 0, 800, 480]"), window, T("[white]"), I(1),
                          T(desktop_depths), I(1));
    });
    // The reply W becomes the word in front of the file name, giving Lake (W: lake.vrl). The title
    // holds blanks, so it travels in braces as one Tcl word.
    EXPECT_EQ(commands, (Commands{"ExpandMessage model",
                                  "MainWindowDraw " + show(top) + " .mswindow00001 {Lake (W: lake.vrl)} 0 0 800 480 "
                                  "{{white}} 1 1 0 32 32 32 32 32 32 32 showAll"}));
    EXPECT_EQ(show(window), ".mswindow00001.c");

    // The third argument, sub, supplies the title, while the command still carries the identity of
    // top. The final I(0) is written ahead of the depths, hence "1 0" before "0 32". The nested
    // background list turns into nested braces.
    const Commands images = sent({"result:not saved", "result:model", "result:.w2"}, [&] {
        return add_window(A(".mswindow00002"), top, sub, T("[0, 0, 200, 100]"), V(), T("[yellow, ['sky.gif', 'Tiled']]"),
                          I(1), T(desktop_depths), I(0));
    });
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], "ExpandMessage unsaved") << "a submodel has no file of its own";
    EXPECT_EQ(images[2], "MainWindowDraw " + show(top) + " .mswindow00002 {S (model: not saved)} 0 0 200 100 "
                         "{{yellow} {{sky.gif} {Tiled}}} 1 0 0 32 32 32 32 32 32 32 showAll");
}

TEST_F(WindowTitles, ACaptionThatTclWouldSplitOrRunIsOneWordOfTheTitle) {
    // SetUp has already named the model Lake. That refinement is taken off first so that the new
    // caption does not stand beside the old one.
    EXPECT_TRUE(no_longer_has_class_refinement(top, of("name", A("Lake"))));
    name_node(top, A("a}b [exec rm x]"));
    const Commands commands = sent({"result:W", "result:.w"}, [&] {
        return add_window(A(".w"), top, top, T("[0, 0, 800, 480]"), V(), T("[white]"), I(1), T(desktop_depths), I(1));
    });
    ASSERT_EQ(commands.size(), 2u);
    // The lone closing brace rules out quoting the title in braces, so each blank, brace and
    // square bracket gets a backslash instead. Tcl then reads one word and does not run the
    // bracketed part as a command.
    EXPECT_EQ(commands[1], "MainWindowDraw " + show(top) +
                               " .w a\\}b\\ \\[exec\\ rm\\ x\\]\\ (W:\\ lake.vrl) 0 0 800 480 {{white}} 1 1 0 32 32 32 "
                               "32 32 32 32 showAll");
}

TEST_F(WindowTitles, TheFileNameIsThePathsLastPartOrItsTextUnsaved) {
    // The name starts after the last slash, or after the drive colon when no slash follows, so
    // C:lake.vrl gives lake.vrl. A path that ends in a slash gives an empty name, not a failure.
    const struct {
        const char *path, *name;
    } cases[] = {
        {"C:/work/lake.vrl", "lake.vrl"},    {"C:/models/a/b.vrl", "b.vrl"}, {"/home/u/m.vrl", "m.vrl"},
        {"C:lake.vrl", "lake.vrl"},          {"lake.vrl", "lake.vrl"},       {"dir/", ""},
    };
    for (const auto& c : cases) {
        set_model_file(top, A(c.path));
        // No replies are scripted: a recorded path is cut up without asking the front end.
        ScriptedFrontEnd fe;
        EXPECT_EQ(quick_file(top), std::optional<std::string>(c.name)) << c.path;
        EXPECT_EQ(fe.commands(), Commands{}) << c.path;
    }
    // S has no recorded file, so the front end's wording for "unsaved" is returned as it stands,
    // blanks included.
    ScriptedFrontEnd fe({"result:not saved yet"});
    EXPECT_EQ(quick_file(sub), std::optional<std::string>("not saved yet"));
    EXPECT_EQ(fe.commands(), Commands{"ExpandMessage unsaved"});
}

TEST_F(WindowTitles, EveryWindowOfTheModelIsRetitledWithItsBackgroundAndABareFileNameServes) {
    // The background is put together from these three refinements: the colour first, then the
    // image paired with its position. Where none is set, the other tests see {{white}}.
    EXPECT_TRUE(has_new_class_refinement(top, of("fill_colour", A("yellow"))));
    EXPECT_TRUE(has_new_class_refinement(top, of("fill_image", A("sky.gif"))));
    EXPECT_TRUE(has_new_class_refinement(top, of("image_posn", A("Tiled"))));
    set_model_file(top, A("lake.vrl"));
    const std::string title = " {Lake (Model: lake.vrl)} {{yellow} {{sky.gif} {Tiled}}}";
    // The word for a model is asked for once and the finished title serves both windows. The
    // window .c2 shows S and is left alone.
    EXPECT_EQ(sent({"result:Model"}, [&] { return reset_titles(top); }),
              (Commands{"ExpandMessage model", "ChangeParentTitle .c1" + title, "ChangeParentTitle .c3" + title}));

    destroy_window(A(".c1"));
    destroy_window(A(".c3"));
    EXPECT_EQ(sent({"result:Model"}, [&] { return reset_titles(top); }), Commands{"ExpandMessage model"})
        << "the title is made also when no window shows the model";

    create_window(A(".c1"), top);
    // While this fact stands the title is still made but no window is changed. forget() does not
    // remove it, so it is cleared by hand before the next case expects a command again.
    facts().assertz(Term::atom("suspend_display"));
    EXPECT_EQ(sent({"result:Model"}, [&] { return reset_titles(top); }), Commands{"ExpandMessage model"});
    facts().clear(Atom("suspend_display"), 0);

    // A number is accepted as a file name and written out as text, here 7.
    set_model_file(top, I(7));
    EXPECT_EQ(sent({"result:Model"}, [&] { return reset_titles(top); }),
              (Commands{"ExpandMessage model", "ChangeParentTitle .c1 {Lake (Model: 7)} {{yellow} {{sky.gif} {Tiled}}}"}));
    // A compound term makes the call fail before the front end is asked for its word, so even
    // ExpandMessage is missing.
    set_model_file(top, T("f(x)"));
    EXPECT_EQ(sent({}, [&] { return reset_titles(top); }, false), Commands{})
        << "a recorded file that is no text names no file: no title";
}

TEST_F(WindowTitles, ARenamedComponentIsShownAgainWhereverItIsDrawnAndASubmodelsWindowRetitled) {
    // The title is made first, which explains the two ExpandMessage commands although no window
    // has rate as its model. The caption then changes in the two windows on Lake, where rate is
    // drawn.
    EXPECT_EQ(sent({"result:unsaved", "result:model"}, [&] { return update_captions(rate); }),
              (Commands{"ExpandMessage unsaved", "ExpandMessage model", "ChangeObjectTitle .c1 " + show(rate) + " {rate}",
                        "ChangeObjectTitle .c3 " + show(rate) + " {rate}"}));

    // S plays both parts: its own window .c2 gets a new title, and then its caption is redrawn in
    // the windows of the surrounding model.
    EXPECT_EQ(sent({"result:unsaved", "result:model"}, [&] { return update_captions(sub); }),
              (Commands{"ExpandMessage unsaved", "ExpandMessage model",
                        "ChangeParentTitle .c2 {S (model: unsaved)} {{white}}",
                        "ChangeObjectTitle .c1 " + show(sub) + " {S}", "ChangeObjectTitle .c3 " + show(sub) + " {S}"}));

    const Term inner = placed_in(sub, "x", "variable", 50, 50);
    name_node(inner, A("x"));
    // With its contents hidden, S no longer shows x inside the windows on Lake, which leaves .c2.
    shape(sub, "hide_contents", "1");
    EXPECT_EQ(sent({"result:unsaved", "result:model"}, [&] { return update_captions(inner); }),
              (Commands{"ExpandMessage unsaved", "ExpandMessage model", "ChangeObjectTitle .c2 " + show(inner) + " {x}"}))
        << "inside a closed submodel only the submodel's own window draws it";

    destroy_window(A(".c2"));
    EXPECT_EQ(sent({"result:unsaved", "result:model"}, [&] { return update_captions(inner); }),
              (Commands{"ExpandMessage unsaved", "ExpandMessage model"}))
        << "drawn nowhere: no title and no caption changes";

    // The file is recorded, so "unsaved" is not asked for. Lake lies in no other model, so no
    // ChangeObjectTitle follows.
    EXPECT_EQ(sent({"result:model"}, [&] { return update_captions(top); }),
              (Commands{"ExpandMessage model", "ChangeParentTitle .c1 {Lake (model: lake.vrl)} {{white}}",
                        "ChangeParentTitle .c3 {Lake (model: lake.vrl)} {{white}}"}))
        << "a model with a recorded file is retitled with the file's name";
}

TEST_F(WindowTitles, ACaptionIsNotShownAgainWhenItsTitleCannotBeMade) {
    const Term free_function = placed("f", "function", 400, 100);
    // The call fails after asking for the "unsaved" wording and before asking for the word for a
    // model, so one command is expected.
    EXPECT_EQ(sent({"result:unsaved"}, [&] { return update_captions(free_function); }, false),
              Commands{"ExpandMessage unsaved"})
        << "a free function has no caption";
}

TEST_F(WindowTitles, AMenuEntryIsSetInTheModelsOwnWindowsFirstThenOutwards) {
    const Term inner = placed_in(sub, "I", "submodel", 50, 50);
    create_window(A(".c4"), inner);
    EXPECT_EQ(sent({}, [&] { return update_ability(inner, A("none"), A("file"), A("{Save selection as...}"), I(0)); }),
              (Commands{"UpdateAbility .c4 none file {Save selection as...} 0",
                        "UpdateAbility .c2 none file {Save selection as...} 0",
                        "UpdateAbility .c1 none file {Save selection as...} 0",
                        "UpdateAbility .c3 none file {Save selection as...} 0"}));
    // The walk goes outwards from the given model, so starting at Lake leaves out .c2 and .c4.
    EXPECT_EQ(sent({}, [&] { return update_ability(top, A("save"), A("file"), A("Save"), I(1)); }),
              (Commands{"UpdateAbility .c1 save file Save 1", "UpdateAbility .c3 save file Save 1"}));
    facts().assertz(Term::atom("suspend_display"));
    EXPECT_EQ(sent({}, [&] { return update_ability(top, A("undo"), A("edit"), A("Undo"), I(0)); }), Commands{});
    facts().clear(Atom("suspend_display"), 0);

    // Four results are ready but three are used: starting from S, the window .c4 on the inner
    // submodel is not touched.
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    hooks::update_ability(sub, A("redo"), A("edit"), A("Redo"), I(1));
    EXPECT_EQ(fe.commands(), (Commands{"UpdateAbility .c2 redo edit Redo 1", "UpdateAbility .c1 redo edit Redo 1",
                                       "UpdateAbility .c3 redo edit Redo 1"}))
        << "the session reaches it through its hook";
}

TEST_F(WindowTitles, TheSettingsThatAreNotDrawingAreForwardedOneCommandEach) {
    const Commands commands = sent({}, [] {
        // Joined with &&, so a setting that fails stops the rest and makes sent() report it.
        return cursor_is(A("watch")) && callback(T("'{n1 .w}'")) && append_callback(A("x")) &&
               display_area(A("whole")) && display_mode(A("select")) && display_menu(A("compartment"));
    });
    // Six calls give seven commands, since cursor_is both stores the cursor and has it shown.
    // callback sets fromProlog, whereas append_callback adds to it with lappend.
    EXPECT_EQ(commands, (Commands{"AttackGlobalVariable window_info (defCurs) watch", "UpdateCursors watch",
                                  "AttackGlobalVariable fromProlog {} {n1 .w}", "lappend ::fromProlog x",
                                  "DisplayArea whole", "AttackGlobalVariable modes {} select",
                                  "AttackGlobalVariable adds {} compartment"}));
    ScriptedFrontEnd fe({"error:no canvas"});
    EXPECT_ANY_THROW(display_area(A("whole"))) << "a front-end error raises";
}

}  // namespace
}  // namespace eng::testing
