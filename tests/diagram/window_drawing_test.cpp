// Drawing the diagram in windows: a window redrawn from the top, each part
// of an open model in its own drawing group; node shapes with their draw
// codes, inner frames and colours; links with their arrows, bow ties and
// captions; items taken off again; nothing sent while the display is
// suspended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/link_drawing.h"
#include "diagram/node_drawing.h"
#include "diagram/window_drawing.h"
#include "helpers/scripted_front_end.h"
#include "diagram/session_access.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "route_model_fixture.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

const char* const identity = "[0, 0, 1, 1]";

class WindowDrawing : public RouteModelTest {
public:
    // Clearing comes first because it would remove the window and the depths set here. The limit
    // of 32 is far above the nesting used below, so a test that wants a kind left out lowers its
    // limit itself.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "ghost_link", "caption",
                                 "text"})
            set_display_depth(A(".c1"), A(kind), I(32));
        set_display_depth(A(".c1"), A("sections"), A("showAll"));
        create_window(A(".c1"), top);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Display depths are cleared explicitly because they stay behind when a window is deleted. The
    // highlight, the caption focus and the current window are facts as well and would carry over
    // into the next test.
    static void forget() {
        kill_windows();
        facts().clear(Atom("display_depth"), 3);
        facts().clear(Atom("lit_obj_is"), 2);
        facts().clear(Atom("has_focus"), 1);
        facts().clear(Atom("current_window_is"), 1);
    }
    static Term node_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }
    // A component with an implicit function node that has no equation.
    Term with_function(const std::string& label, const char* cls, int x, int y) {
        // Adds three parts to the model: the host, its function node and the influence tying the
        // two together. A redraw visits the last two as well, though they draw nothing.
        const Term host = placed(label, cls, x, y);
        const Term fn = node(label + ".fn", "function", top);
        arc(label + ">", fn, host, "influence");
        return host;
    }
    // Everything the front end was sent while `draw` ran, every command
    // answered 0 (so flowRouting reads 0, straight flows).
    template <class Draw>
    static Commands sent(Draw&& draw, bool expect = true) {
        ScriptedFrontEnd fe(std::vector<std::string>(200, "result:0"));
        EXPECT_EQ(draw(), expect);
        return fe.commands();
    }
    static void dump(const Commands& commands) {
        for (const std::string& c : commands) std::cout << c << "\n";
    }
};

// The group and the caption words every drawn part shares.
std::string caption(const std::string& kind, const Term& c, const char* size, const char* key, const char* at) {
    // The closing { } is the caption of a component that has not been named; the label passed to
    // placed() is not shown.
    return std::string("PutText .c1 {") + at + "} {" + kind + "} {" + show(c) + " fillable editable}  " + size +
           " {{0}} " + key + " { }";
}
const std::string start_group = "StartGroup .c1 0 0 1", end_group = "EndGroup .c1 0 0 1",
                  update = "update idletasks", ask_routing = "PrefValue custom(flowRouting) flowRouting";

TEST_F(WindowDrawing, RedrawingClearsTheWindowThenDrawsEachPartInItsOwnGroup) {
    const Term a = with_function("a", "compartment", 100, 100);
    const Term b = with_function("b", "compartment", 300, 100);
    const Term f = transfer("f", a, b);
    std::vector<std::string> parts;
    {
        // Asking find_all_comps for the parts gives them in the order the redraw visits them, so
        // the test does not fix that order by hand. Returning false asks for the next part.
        const Term part = V();
        TrailScope undo;
        find_all_comps(top, part, [&] {
            parts.push_back(show(part));
            return false;
        });
    }
    Commands expected{"ClearWindow .c1", update};
    // A part that matches none of the branches, such as a function node or its tie, is still
    // expected to send an empty group.
    for (const std::string& part : parts) {
        expected.push_back(start_group);
        if (part == show(a) || part == show(b)) {
            const bool is_a = part == show(a);
            // A compartment is 40 by 30 about its centre, so (100, 100) gives 80 to 120 across and
            // 85 to 115 down, with the caption at the middle of the bottom edge.
            expected.push_back(is_a ? "PutRectangle .c1  80.0  85.0  120.0  115.0 1  100.0 {} incomplete {" + part + "}"
                                    : "PutRectangle .c1  280.0  85.0  320.0  115.0 1  100.0 {} incomplete {" + part +
                                          "}");
            expected.push_back(caption("compartment", is_a ? a : b, "100.0", "incomplete",
                                       is_a ? " 100.0  115.0" : " 300.0  115.0"));
        } else if (part == show(f)) {
            // The preference is asked twice, once for the arrow and once for the bow tie. The tie
            // reaches 6.25 either side of x 208 and 12.5 above and below the line at 104.615, and
            // the caption sits at its lower edge, 117.115.
            expected.push_back(ask_routing);
            expected.push_back("PutFatArrow .c1 { 120.0  104.61538461538  280.0  104.61538461538} 1  100.0 "
                               "incomplete {" + part + "}");
            expected.push_back(ask_routing);
            expected.push_back("PutBowTie .c1  201.75  92.115384615385  214.25  117.11538461538  100.0 {} "
                               "incomplete {" + part + "}");
            expected.push_back(caption("flow", f, "100.0", "incomplete", " 208.0  117.11538461538"));
        }
        expected.push_back(end_group);
    }
    expected.push_back(update);
    EXPECT_EQ(parts.size(), 8u) << "two hosts, two function nodes with their ties, the flow and its valve";
    EXPECT_EQ(sent([] { return redraw_window(A(".c1")); }), expected);
}

TEST_F(WindowDrawing, AnOpenSubmodelIsDrawnWithItsInnerFrameAndItsPartsAtTheNextDepth) {
    const Term sub = placed("S", "submodel", 150, 125);
    shape(sub, "bounding_box", "[100, 100, 200, 150]");
    shape(sub, "internal_extent", "[0, 0, 200, 100]");
    // The scale inside S is 200 / 100 = 2, so the centre (100, 50) lands at (150, 125) and the
    // half sizes 20 and 15 shrink to 10 and 7.5: 140 to 160 across, 117.5 to 132.5 down. Line
    // weight and caption size drop to 50.0 as well.
    const Term c = placed_in(sub, "c", "compartment", 100, 50);
    const Term fn = node("c.fn", "function", sub);
    arc("c>", fn, c, "influence");
    const std::string box = "PutRoundedRect .c1  100.0  100.0  200.0  150.0 1  100.0 clear none none ";
    const std::string sub_caption = caption("submodel", sub, "100.0", "normal", " 100.0  100.0");
    const std::string open = box + " 100.0  100.0 white  50.0 normal {" + show(sub) + "}";
    // Groups nest: the inner groups, two of them empty, and an update after them all come before
    // the submodel's own EndGroup.
    const Commands inner_parts{start_group, end_group, start_group,
                               "PutRectangle .c1  140.0  117.5  160.0  132.5 1  50.0 {} incomplete {" + show(c) + "}",
                               caption("compartment", c, "50.0", "incomplete", " 150.0  132.5"),
                               end_group, start_group, end_group, update};
    Commands expected{"ClearWindow .c1", update, start_group, open, sub_caption};
    expected.insert(expected.end(), inner_parts.begin(), inner_parts.end());
    expected.insert(expected.end(), {end_group, update});
    EXPECT_EQ(sent([] { return redraw_window(A(".c1")); }), expected);

    EXPECT_EQ(sent([&] { return display(A(".c1"), sub, I(0), T(identity), I(0)); }), (Commands{open, sub_caption}))
        << "without recursion the box and caption only";

    // Closing S leaves its outline and caption as they were and changes just the inner frame's
    // words. The parts inside are not visited at all, so not even their empty groups are sent.
    shape(sub, "hide_contents", "1");
    EXPECT_EQ(sent([] { return redraw_window(A(".c1")); }),
              (Commands{"ClearWindow .c1", update, start_group,
                        box + "0 0 white 0 normal {" + show(sub) + "}", sub_caption, end_group, update}))
        << "a closed submodel: inner frame 0 0 0 and no contents";
}

TEST_F(WindowDrawing, AnEventsDrawCodeMarksItsParameterKind) {
    // The events differ in their function node: e0 has a plain one, e1 one refined with
    // param_type, and e2 none. The refinement is put on the function node, yet it changes the code
    // of the event.
    const Term kind0 = with_function("e0", "event", 100, 300);
    const Term kind1 = with_function("e1", "event", 200, 300);
    EXPECT_TRUE(has_new_class_refinement(node_of(kind1), of("param_type", A("file"))));
    const Term kind2 = placed("e2", "event", 300, 300);
    const Term variable1 = placed("v1", "variable", 400, 300);
    const struct {
        Term node;
        const char* code;
    } cases[] = {{kind0, "101"}, {kind1, "131"}, {kind2, "121"}, {variable1, "11"}};
    for (const auto& c : cases) {
        const Commands commands = sent([&] { return display_in(A(".c1"), c.node, I(0), T(identity)); });
        ASSERT_EQ(commands.size(), 2u) << show(c.node);
        EXPECT_EQ(commands[0].substr(0, commands[0].find(' ')), "PutCrossedCirc");
        // The blank in front of the code keeps 11 from matching the end of a longer one such as
        // 111.
        EXPECT_NE(commands[0].find(std::string(" ") + c.code + "  100.0 {}"), std::string::npos)
            << commands[0] << " wants code " << c.code;
    }
}

TEST_F(WindowDrawing, ANodeNotDrawnHereSendsNothingAndSucceeds) {
    const Term c = placed("c", "compartment", 100, 100);
    // Level -1 is the model the window shows, whose own shape is not drawn there; the parts of
    // that model are at level 0.
    EXPECT_EQ(sent([&] { return display_in(A(".c1"), c, I(-1), T(identity)); }), Commands{}) << "the window's model";
    // A limit of 0 already shuts out level 0, so a kind needs a limit above its level to be drawn.
    // Captions have a limit of their own, and lowering that one leaves the shape.
    set_display_depth(A(".c1"), A("compartment"), I(0));
    EXPECT_EQ(sent([&] { return display_in(A(".c1"), c, I(0), T(identity)); }), Commands{}) << "too deep";
    set_display_depth(A(".c1"), A("compartment"), I(32));
    set_display_depth(A(".c1"), A("caption"), I(0));
    EXPECT_EQ(sent([&] { return display_in(A(".c1"), c, I(0), T(identity)); }).size(), 1u) << "shape, no caption";
}

TEST_F(WindowDrawing, ACaptionWithBracesAndBracketsIsOneWord) {
    const Term c = placed("c", "compartment", 100, 100);
    // The name holds an unmatched brace, so it cannot be wrapped in braces as one Tcl word.
    // Special characters get a backslash instead; without it the brackets would be taken as a
    // command to run and the blanks as word breaks.
    name_node(c, A("a}b [exec ...]"));
    const Commands commands = sent([&] { return display_in(A(".c1"), c, I(0), T(identity)); });
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].substr(commands[1].find("incomplete ")), "incomplete a\\}b\\ \\[exec\\ ...\\]");
}

TEST_F(WindowDrawing, WhileTheDisplayIsSuspendedNothingIsFoundOrSent) {
    const Term c = placed("c", "compartment", 100, 100);
    // Under suspension the lookup of windows fails, while off() and redraw_window() succeed and
    // send nothing, so their result does not tell a caller whether anything was drawn.
    facts().assertz(Term::atom("suspend_display"));
    EXPECT_FALSE(find_relevant_windows(c, V(), V(), V()));
    EXPECT_EQ(sent([&] { return off(c); }), Commands{});
    EXPECT_EQ(sent([] { return redraw_window(A(".c1")); }), Commands{});
}

TEST_F(WindowDrawing, TheWindowsOfAComponentFollowOpenSubmodelsDownward) {
    const Term sub = placed("S", "submodel", 150, 125);
    shape(sub, "bounding_box", "[100, 100, 200, 150]");
    shape(sub, "internal_extent", "[0, 0, 200, 100]");
    create_window(A(".c2"), sub);
    const Term c = placed_in(sub, "c", "compartment", 100, 50);
    const auto windows = [&] {
        const Term w = V(), d = V(), t = V();
        return labels(L({w, d, t}), [&](Cont k) { return find_relevant_windows(c, w, d, t, k); });
    };
    // c is one level below the model of .c1 and is reached through the translation of S. The
    // window .c2 shows S itself, so there c is at level 0 under the untouched identity. Closing S
    // cuts the first route but not the second.
    EXPECT_EQ(windows(), (Strings{"[.c1,1,[100.000000,100.000000,2.000000,2.000000]]", "[.c2,0,[0,0,1,1]]"}));
    shape(sub, "hide_contents", "1");
    EXPECT_EQ(windows(), (Strings{"[.c2,0,[0,0,1,1]]"}));
}

TEST_F(WindowDrawing, TakingItemsOffDeletesByTagPartsFirstWhenRecursive) {
    const Term sub = placed("S", "submodel", 150, 125);
    shape(sub, "bounding_box", "[100, 100, 200, 150]");
    shape(sub, "internal_extent", "[0, 0, 200, 100]");
    const Term c = placed_in(sub, "c", "compartment", 100, 50);
    create_window(A(".c2"), sub);
    // A submodel is an item in windows showing the model around it, so .c2, which shows its
    // inside, gets no command; c is an item in both.
    EXPECT_EQ(sent([&] { return off(sub); }), (Commands{".c1 delete " + show(sub)}));
    EXPECT_EQ(sent([&] { return off(c); }), (Commands{".c1 delete " + show(c), ".c2 delete " + show(c)}));
    // kill_recursive keeps to the window it is given, although .c2 shows c too.
    EXPECT_EQ(sent([&] { return kill_recursive(A(".c1"), sub); }),
              (Commands{".c1 delete " + show(c), ".c1 delete " + show(sub)}));
}

TEST_F(WindowDrawing, AHighlightedComponentIsRecolouredAfterItIsDrawn) {
    const Term c = placed("c", "compartment", 100, 100);
    hooks::set_highlit_obj(I(2), c);
    const Commands commands = sent([&] { return display(A(".c1"), c, I(0), T(identity), I(1)); });
    // Shape, caption and recolouring, in that order: ColorSymbol goes by the tag of c, so the
    // items must be there before it is sent.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].substr(0, 13), "PutRectangle ");
    EXPECT_NE(commands[0].find(" target {"), std::string::npos) << "drawn in the highlight's colour";
    EXPECT_EQ(commands[2], "ColorSymbol .c1 " + show(c) + " compartment unchanged target");
}

TEST_F(WindowDrawing, DeletingAWindowForgetsItAndClosesItKeepingItsDepths) {
    EXPECT_EQ(sent([] { return delete_window(A(".c1")); }), Commands{"ZapWindow .c1"});
    // The window no longer shows a model, so a later redraw has nothing to do and succeeds, while
    // the depth limits remain stored under its name.
    EXPECT_FALSE(hooks::shows_model(A(".c1"), V(), [] { return true; }));
    EXPECT_TRUE(hooks::get_display_depth(A(".c1"), A("caption"), I(32)));
    EXPECT_EQ(sent([] { return redraw_window(A(".c1")); }), Commands{}) << "a window that shows nothing";
}

// The caption commit reads the typed text from the current window: closing
// that window ends the caption editing (the windows left hear GoEdit with
// {}) and leaves no window current.  Closing another window, or the
// current one while no caption is edited, sends ZapWindow alone.
TEST_F(WindowDrawing, ClosingTheCurrentWindowEndsItsCaptionEditingAndLeavesNoWindowCurrent) {
    const Term sub = placed("S", "submodel", 150, 125);
    const Term c = placed_in(sub, "c", "compartment", 100, 50);
    struct Case {
        const char* what;
        const char* current;
        bool editing;
        Commands sent;
        const char* current_after;  // "" for none
        bool editing_after;
    };
    const Case cases[] = {
        {"the current window, a caption edited", ".c2", true, {"ZapWindow .c2", "GoEdit .c1 {}"}, "", false},
        {"the current window, no caption edited", ".c2", false, {"ZapWindow .c2"}, "", false},
        {"another window, a caption edited", ".c1", true, {"ZapWindow .c2"}, ".c1", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        create_window(A(".c2"), sub);
        make_current(A(k.current));
        facts().clear(Atom("has_focus"), 1);
        // Whatever giving the focus sends is collected and dropped here, which keeps it out of the
        // list checked next.
        if (k.editing) sent([&] { return give_focus(c); });
        // GoEdit follows ZapWindow and goes to .c1 alone, as .c2 is no longer among the windows by
        // then.
        EXPECT_EQ(sent([] { return delete_window(A(".c2")); }), k.sent);
        const Term current = V();
        EXPECT_EQ(find_current(current) ? show(current) : "", k.current_after);
        EXPECT_EQ(has_focus(c), k.editing_after);
    }
}

TEST_F(WindowDrawing, TheFrontEndsItemsInABoxComeBackAsAList) {
    // The front end splits its own reply: the list's length, then each element.
    ScriptedFrontEnd fe({"result:node00001 {a b} arc00002", "result:", "result:3", "result:node00001", "result:a b",
                         "result:arc00002"});
    const Term items = V();
    ASSERT_TRUE(get_group_from_gui(A(".c1"), T("[0, 0, 50, 60]"), items));
    // The box is sent as four plain words. The scripted replies must stand in the order the
    // questions come, and the braced a b counts as one element, so the length is 3 and not 4.
    EXPECT_EQ(fe.commands().front(), "FindAllObjs .c1 0 0 50 60");
    EXPECT_EQ(label(items), "[node00001,a b,arc00002]");
}

TEST_F(WindowDrawing, TheRunCleanUpCommands) {
    // The && stops at the first failure, so both commands appear just when scrub_run succeeds.
    EXPECT_EQ(sent([] { return scrub_run(A("m1"), I(1)) && kill_helpers(A("m1")); }),
              (Commands{"ScrubRun m1 1", "DestroyHelpers m1"}));
}

TEST_F(WindowDrawing, ASquirtsBowTieIsACrossedCircleTaggedBowtie) {
    const Term a = placed("a", "compartment", 100, 100);
    const Term b = placed("b", "compartment", 300, 100);
    const Term s = transfer("s", a, b, "squirt");
    const Commands commands = sent([&] { return display_link_in(A(".c1"), s, I(0), T(identity)); });
    // The count is asserted before the indexing below, which expects the arrow second, the crossed
    // circle fourth and the caption last. The circle carries the link's own tag with bowtie as a
    // second one.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[1].substr(0, 12), "PutFatArrow ");
    EXPECT_EQ(commands[3].substr(0, 15), "PutCrossedCirc ");
    EXPECT_NE(commands[3].find(" 100  100.0 {} incomplete {" + show(s) + " bowtie}"), std::string::npos)
        << commands[3];
    EXPECT_NE(commands[4].find("PutText .c1 {"), std::string::npos);
    EXPECT_NE(commands[4].find("{flow}"), std::string::npos) << "a squirt's caption kind is flow";
}

class ColoursAndFatness : public WindowDrawing {};

TEST_F(ColoursAndFatness, AClearModelTakesTheEnclosingColourAndItsImagesFirst) {
    const Term outer = placed("O", "submodel", 100, 100);
    const Term inner = placed_in(outer, "I", "submodel", 50, 50);
    const auto colours = [this](const Term& m) {
        const Term c = V(), i = V();
        EXPECT_TRUE(get_window_colour(m, c, i));
        return label(L({c, i}));
    };
    // Neither model has a colour yet, so the search outward ends in white. get_colour, asked at
    // the end, reports a model's bare values, clear and none, without that search.
    EXPECT_EQ(colours(inner), "[white,[]]");
    EXPECT_TRUE(has_new_class_refinement(outer, of("fill_colour", A("yellow"))));
    EXPECT_TRUE(has_new_class_refinement(outer, of("fill_image", A("sky.gif"))));
    EXPECT_TRUE(has_new_class_refinement(outer, of("image_posn", A("Tiled"))));
    EXPECT_TRUE(has_new_class_refinement(inner, of("fill_image", A("sun.gif"))));
    EXPECT_TRUE(has_new_class_refinement(inner, of("image_posn", A("Left"))));
    EXPECT_EQ(colours(inner), "[yellow,[[sky.gif,Tiled],[sun.gif,Left]]]");
    EXPECT_TRUE(no_longer_has_class_refinement(inner, of("image_posn", A("Left"))));
    EXPECT_TRUE(has_new_class_refinement(inner, of("image_posn", A("Centred"))));
    EXPECT_EQ(colours(inner), "[yellow,[[sky.gif,Tiled]]]") << "a centred image is left out";
    const Term fc = V(), fi = V(), ip = V();
    EXPECT_TRUE(get_colour(top, fc, fi, ip));
    EXPECT_EQ(label(L({fc, fi, ip})), "[clear,none,none]");
}

TEST_F(ColoursAndFatness, TheFatnessIsAHundredOverTheMeanScale) {
    // The mean is the geometric one: scales 4 and 1 give the square root of 4, which is 2, and 100
    // / 2 = 50.0, where the arithmetic mean 2.5 would give 40. The origin has no influence.
    const struct {
        const char *translation, *fatness;
    } cases[] = {{"[0, 0, 1, 1]", "100.0"}, {"[0, 0, 4, 1]", "50.0"}, {"[5, 5, 0.5, 0.5]", "200.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& f) { return find_fatness(T(c.translation), f); }), c.fatness)
            << c.translation;
}

}  // namespace
}  // namespace eng::testing
