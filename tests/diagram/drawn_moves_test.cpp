// Moving and redrawing drawn items, canvas growth and window fitting, over
// one fixture: compartment c inside submodel s, s shown in its own window
// .c2 and drawn open in its parent's window .c1, where its extent is twice
// its box (scale 2).  Commands are compared whole, identifiers shown by
// their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagram/canvas_growth.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "diagram/session_access.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

class DrawnMoves : public RouteModelTest {
public:
    // The windows are created last because each is opened on a model element, top or s, that must
    // exist by then. Old windows and depth facts are cleared before new depths are stored, or
    // those of an earlier test could mix with them.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        for (const char* window : {".c1", ".c2"}) {
            for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "ghost_link",
                                     "caption", "text"})
                set_display_depth(A(window), A(kind), I(32));
            set_display_depth(A(window), A("sections"), A("showAll"));
        }
        named("T", top);
        s = named("s", placed("s", "submodel", 100, 50));
        shape(s, "bounding_box", "[0, 0, 200, 100]");
        // 400 by 200 against a box of 200 by 100 gives the same ratio, 2, in both directions, so
        // nothing is distorted in .c1.
        shape(s, "internal_extent", "[0, 0, 400, 200]");
        c = named("c", placed_in(s, "c", "compartment", 200, 100));
        create_window(A(".c1"), top);
        create_window(A(".c2"), s);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Windows, display depths and the lit object live outside the fixture object, so they outlast
    // a test unless removed; this runs both before and after each one.
    static void forget() {
        kill_windows();
        facts().clear(Atom("display_depth"), 3);
        facts().clear(Atom("lit_obj_is"), 2);
    }
    // Stores the identifier as it is printed, since that is the form in which it turns up inside
    // commands. An element that is not named here keeps its raw identifier in the expected text.
    Term named(const std::string& label, const Term& id) {
        names_.emplace_back(show(id), label);
        return id.deref();
    }
    // Everything the front end was sent while `act` ran, every command
    // answered 0 (so flowRouting reads 0: straight flows), with the
    // identifiers shown by their labels.
    template <class Act>
    Commands sent(Act&& act, bool expect = true) {
        // The front end has to exist before act runs, and it goes away with this call, so the list
        // holds neither set-up traffic nor commands from an earlier call.
        ScriptedFrontEnd fe(std::vector<std::string>(200, "result:0"));
        // A wrong outcome is reported but the commands are still returned, which lets a test look
        // at what was sent before an operation failed.
        EXPECT_EQ(act(), expect);
        Commands commands = fe.commands();
        for (std::string& command : commands) command = labelled(command);
        return commands;
    }
    std::string labelled(std::string text) const {
        auto names = names_;
        // Longest identifiers go first, so that one which begins another cannot be replaced inside
        // it: with node1 and node12 both recorded, replacing node1 first would leave a stray 2
        // behind its label. The sort works on a copy, keeping names_ as it was filled.
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        // Each search starts again from the beginning of the text, so a label must not contain its
        // own identifier, or the replacement would never end.
        for (const auto& [id, label] : names)
            for (std::size_t at; (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), label);
        return text;
    }
    static void dump(const Commands& commands) {
        for (const std::string& command : commands) std::cout << command << "\n";
    }

    Term s, c;

private:
    // Pairs of printed identifier and label, in the order in which named was called.
    std::vector<std::pair<std::string, std::string>> names_;
};

// The words the front end is sent for a relation's route in .c2 and in .c1,
// where s is drawn at half size.
const std::string ask_routing = "PrefValue custom(flowRouting) flowRouting";

TEST_F(DrawnMoves, OffsetsAreSentInEachWindowsUnits) {
    // The offset is given in the units of the container of c, the submodel s. In .c1 it is divided
    // by the scale, 4 / 2 = 2.0 and 2 / 2 = 1.0; in .c2 the scale is 1 and it stays 4.0 and 2.0.
    EXPECT_EQ(sent([&] { return move_text(c, T("[4, 2]")); }),
              (Commands{"MoveText .c1 c { 2.0  1.0}", "MoveText .c2 c { 4.0  2.0}"}));
    EXPECT_EQ(sent([&] { return shift_marked(c, T("[4, 2]")); }),
              (Commands{"MoveObj .c1 /moving/ { 2.0  1.0}", "MoveObj .c2 /moving/ { 4.0  2.0}"}))
        << "the element under the pointer only decides the windows and their scales";
    EXPECT_EQ(sent([&] { return move_display(c, T("[4, 2]")); }),
              (Commands{"MoveObj .c1 c { 2.0  1.0}", "MoveObj .c2 c { 4.0  2.0}"}));
    EXPECT_EQ(sent([&] { return move_group(L({c, s}), T("[4, 2]")); }),
              (Commands{"MoveObj .c1 c { 2.0  1.0}", "MoveObj .c2 c { 4.0  2.0}", "MoveObj .c1 s { 4.0  2.0}",
                        "MoveObj .c1 c { 4.0  2.0}"}))
        << "in the list's order; s is visible in .c1 only, at scale 1, and takes c along";
    EXPECT_EQ(sent([&] { return move_group(A("c"), T("[4, 2]")); }, false), Commands{}) << "not a list";
}

TEST_F(DrawnMoves, NestedElementsAreTaggedAndShiftedDepthFirst) {
    // The box of s2 is as large as its extent, 40 by 40, so s2 adds no scaling of its own, and d
    // at its middle (20, 20) lies at (300, 100) in s.
    const Term s2 = named("s2", placed_in(s, "s2", "submodel", 300, 100));
    shape(s2, "bounding_box", "[280, 80, 320, 120]");
    shape(s2, "internal_extent", "[0, 0, 40, 40]");
    named("d", placed_in(s2, "d", "variable", 20, 20));
    EXPECT_EQ(sent([&] { return tag_movable(s); }),
              (Commands{".c1 addtag /moving/ withtag s", ".c1 addtag /moving/ withtag s2",
                        ".c1 addtag /moving/ withtag d", ".c1 addtag /moving/ withtag c"}))
        << "each part of s in turn, s2's own part before c";
    // Everything below s gets the offset of s itself, unscaled. c moves by 4.0 here but by 2.0
    // when it is moved alone in .c1, because the shift is measured where s stands, not inside it.
    EXPECT_EQ(sent([&] { return move_display(s, T("[4, 2]")); }),
              (Commands{"MoveObj .c1 s { 4.0  2.0}", "MoveObj .c1 s2 { 4.0  2.0}", "MoveObj .c1 d { 4.0  2.0}",
                        "MoveObj .c1 c { 4.0  2.0}"}));
    EXPECT_EQ(sent([&] { return tag_movable(c); }),
              (Commands{".c1 addtag /moving/ withtag c", ".c2 addtag /moving/ withtag c"}));
    EXPECT_EQ(sent([&] { return untag_all(); }), (Commands{".c1 dtag /moving/", ".c2 dtag /moving/"}))
        << "every window that shows a model";
    // The window is passed in, so only .c2 is addressed. The relation fails after doing its work,
    // hence the expected false beside a list that is not empty; callers cannot read its failure as
    // nothing done.
    EXPECT_EQ(sent([&] { return mark_model(A(".c2"), s2); }, false),
              (Commands{".c2 addtag /moving/ withtag s2", ".c2 addtag /moving/ withtag d"}))
        << "done for one window, then fails";
    EXPECT_EQ(sent([&] { return shift_model(A(".c2"), s2, T("[1, 1]")); }, false),
              (Commands{"MoveObj .c2 s2 {1 1}", "MoveObj .c2 d {1 1}"}))
        << "an offset already in window units, sent as it is";
}

TEST_F(DrawnMoves, WhileTheDisplayIsSuspendedNothingMoves) {
    facts().assertz(Term::atom("suspend_display"));
    // The calls are chained with &&, so the expected true shows that each of the six succeeds
    // while suspended; one that failed would also keep the later ones from being tried.
    EXPECT_EQ(sent([&] { return move_text(c, T("[4, 2]")) && shift_marked(c, T("[4, 2]")) && tag_movable(c) &&
                                untag_all() && redisplay(c) && redisplay_border(s); }),
              Commands{});
}

// Adds links to s that are redrawn in different ways: an influence that is only rerouted, a flow
// with a valve and a caption, and a relation cut in two by the border of s.
class LinkRedraws : public DrawnMoves {
public:
    void SetUp() override {
        DrawnMoves::SetUp();
        u = named("u", placed_in(s, "u", "variable", 100, 150));
        w = named("w", placed_in(s, "w", "variable", 300, 150));
        influence = named("i", arc("i", u, w, "influence"));
        shape(influence, "curve", "[0,0]");
        c2 = named("c2", placed_in(s, "c2", "compartment", 300, 40));
        flow = named("f", transfer("f", c, c2));
        // A relation from x outside s to c inside, in two sections joined
        // at the border node b.
        const Term x = named("x", placed("x", "variable", 300, 50));
        const Term b = named("b", node("b", "border", s));
        // This position puts b in the middle of the right edge of s: (400, 100) inside s and (200,
        // 50) in .c1. The expected routes depend on it, as outer ends there and inner starts
        // there.
        shape(b, "along", "0");
        outer = named("outer", arc("outer", x, s, "relation"));
        inner = named("inner", arc("inner", b, c, "relation"));
        shape(outer, "curve", "[0,0]");
        shape(inner, "curve", "[0,0]");
        tie(outer, inner);
    }
    Term u, w, influence, c2, flow, outer, inner;
};

// Six commands for each window, with every .c1 coordinate half of its .c2 counterpart. The caption
// hangs from the bottom middle of the bow tie: in .c2, (249.19 + 261.69) / 2 = 255.44 across and
// 84.83 down.
const Commands flow_redrawn{
    ".c1 delete f",
    ask_routing,
    "PutFatArrow .c1 { 110.0  46.756756756757  142.22222222222  27.5} 1  50.0 incomplete {f}",
    ask_routing,
    "PutBowTie .c1  124.59722222222  29.915540540541  130.84722222222  42.415540540541  50.0 {} incomplete {f}",
    "PutText .c1 { 127.72222222222  42.415540540541} {flow} {f fillable editable}  50.0 {{0}} incomplete { }",
    ".c2 delete f",
    ask_routing,
    "PutFatArrow .c2 { 220.0  93.513513513514  284.44444444444  55.0} 1  100.0 incomplete {f}",
    ask_routing,
    "PutBowTie .c2  249.19444444444  59.831081081081  261.69444444444  84.831081081081  100.0 {} incomplete {f}",
    "PutText .c2 { 255.44444444444  84.831081081081} {flow} {f fillable editable}  100.0 {{0}} incomplete { }"};

// Two commands for each window, .c1 first; one test picks entries 2 and 3 as the .c2 half, so this
// order has to stay. The middle point in .c2, (300, 100), is halfway between b at (400, 100) and
// the centre of c at (200, 100).
const Commands inner_redrawn{
    ".c1 delete inner",
    "PutRelation .c1 { 200.0  50.0  150.0  50.0  110.0  49.423076923077}  50.0 normal {inner}",
    ".c2 delete inner",
    "PutRelation .c2 { 400.0  100.0  300.0  100.0  220.0  98.846153846154}  100.0 normal {inner}"};

TEST_F(LinkRedraws, AnInfluenceIsOnlyReroutedFromItsStartEndInEveryWindow) {
    // The existing line is moved, with no delete and no question about routing. In .c2 the middle
    // point (200, 150) is halfway between u at (100, 150) and w at (300, 150), and .c1 has it at
    // (100, 75).
    EXPECT_EQ(sent([&] { return update_link_route(influence); }),
              (Commands{"MoveLine .c1 i { 53.743774781284  75.215987006613  100.0  75.0  146.25622521872  "
                        "75.215987006613}",
                        "MoveLine .c2 i { 107.48754956257  150.43197401323  200.0  150.0  292.51245043743  "
                        "150.43197401323}"}))
        << "from u's side to w's, at half size in .c1";
}

TEST_F(LinkRedraws, AFlowIsDeletedAndRedrawnWithItsBowTieAndCaption) {
    EXPECT_EQ(sent([&] { return update_link_route(flow); }), flow_redrawn);
}

TEST_F(LinkRedraws, OfARelationAcrossABorderOnlyTheSectionReachingItsFinishIsRedrawn) {
    // x lies outside s, so outer appears in .c1 alone. Its middle point 250 is halfway between x
    // at 300 and the border at 200.
    EXPECT_EQ(sent([&] { return update_link_route(outer); }),
              (Commands{"MoveLine .c1 outer { 292.51245043743  49.568025986775  250.0  50.0  200.0  50.0}"}))
        << "the section that ends at s's border";
    EXPECT_EQ(sent([&] { return update_link_route(inner); }), inner_redrawn);
}

TEST_F(LinkRedraws, AWindowWhereTheLinkCannotBeDrawnIsPassedOver) {
    // Depth 0 for submodels stops .c1 from drawing what is inside s. The delete is sent all the
    // same, before the drawing is attempted, so no outdated line stays behind, and the failure in
    // one window does not end the loop over the others.
    set_display_depth(A(".c1"), A("submodel"), I(0));
    EXPECT_EQ(sent([&] { return redisplay(inner); }),
              (Commands{".c1 delete inner", inner_redrawn[2], inner_redrawn[3]}))
        << ".c1 draws no relation inside s; .c2 still gets its redraw";
}

TEST_F(LinkRedraws, ALinkWithoutARouteSendsNothingAndSucceeds) {
    // A link from u to itself gets no route even with a curve set. That counts as success with
    // nothing to send, unlike a term that is no link at all, which fails.
    const Term loop = named("loop", arc("loop", u, u, "influence"));
    shape(loop, "curve", "[0,40]");
    EXPECT_EQ(sent([&] { return reroute_display(loop); }), Commands{});
    EXPECT_EQ(sent([&] { return update_link_route(A("nothing")); }, false), Commands{}) << "no type, no link";
}

TEST_F(LinkRedraws, LinksFollowTheirElementAndTheLinksAttachedToThem) {
    // The influence ends at the valve of the flow, so moving c shifts its end although it is not
    // attached to c.
    const Term into_valve = named("fi", arc("fi", u, valve_of(flow), "influence"));
    shape(into_valve, "curve", "[0,0]");
    // The list is built in the order of dependence: fi needs the new place of the bow tie, so f
    // comes first. In .c1 fi ends at x = 124.597, the left edge of the bow tie just drawn. The
    // influence i and the section outer touch neither c nor f and must not appear.
    Commands expected = flow_redrawn;
    expected.insert(expected.end(),
                    {ask_routing,
                     "MoveLine .c1 fi { 53.445532514424  73.519862948221  88.861111111111  55.58277027027  "
                     "124.59722222222  37.9589550425}",
                     "MoveLine .c2 fi { 106.89106502885  147.03972589644  177.72222222222  111.16554054054  "
                     "249.19444444444  75.917910084999}"});
    expected.insert(expected.end(), inner_redrawn.begin(), inner_redrawn.end());
    // sent compares the outcome of its argument with a bool, so the hook is wrapped in a lambda
    // that returns true.
    EXPECT_EQ(sent([&] {
                  hooks::make_links_follow(c);
                  return true;
              }),
              expected)
        << "f, then the influence into f's valve, then the relation into c";
}

// Only the part shared by all drawings of s. Each test appends the origin of the contents, the
// fill and the step: an open s has the step 50.0, which is 100 divided by the scale 2, and a
// closed one has 0.
const std::string s_box = "PutRoundedRect .c1  0.0  0.0  200.0  100.0 1  100.0 clear none none ";
const std::string s_caption =
    "PutText .c1 { 0.0  0.0} {submodel} {s fillable editable}  100.0 {{0}} normal { }";
// A box of 20 by 15 around (100, 50), half of the 40 by 30 drawn around (200, 100) in .c2. The
// caption sits at the middle of the lower edge, (100, 57.5).
const Commands c_in_c1{"PutRectangle .c1  90.0  42.5  110.0  57.5 11  50.0 {} incomplete {c}",
                       "PutText .c1 { 100.0  57.5} {compartment} {c fillable editable}  50.0 {{0}} incomplete { }"};
const Commands c_in_c2{
    "PutRectangle .c2  180.0  85.0  220.0  115.0 11  100.0 {} incomplete {c}",
    "PutText .c2 { 200.0  115.0} {compartment} {c fillable editable}  100.0 {{0}} incomplete { }"};

TEST_F(DrawnMoves, ABorderRedrawLeavesTheContentsAlone) {
    // c is neither deleted nor drawn again, so its items survive on the canvas while the box and
    // caption of s are replaced.
    EXPECT_EQ(sent([&] { return redisplay_border(s); }),
              (Commands{".c1 delete s", s_box + " 0.0  0.0 white  50.0 normal {s}", s_caption}));
}

TEST_F(DrawnMoves, AFullRedrawDeletesAndDrawsTheContentsToo) {
    // Contents are deleted before their container and drawn after it, within a group, so that they
    // end up on top of the new box.
    EXPECT_EQ(sent([&] { return redisplay(s); }),
              (Commands{".c1 delete c", ".c1 delete s", s_box + " 0.0  0.0 white  50.0 normal {s}", s_caption,
                        "StartGroup .c1 0 0 1", c_in_c1[0], c_in_c1[1], "EndGroup .c1 0 0 1", "update idletasks"}));
    // A compartment has no contents to draw, so there is no group and no idle update, just a
    // delete and two drawing commands in each window that shows it.
    EXPECT_EQ(sent([&] { return redisplay(c); }),
              (Commands{".c1 delete c", c_in_c1[0], c_in_c1[1], ".c2 delete c", c_in_c2[0], c_in_c2[1]}));
}

TEST_F(DrawnMoves, AHiddenContainerKeepsItsContentsUndrawnInItsParentsWindow) {
    shape(s, "hide_contents", "1");
    // .c1 does not even get a delete for c, because a hidden container takes that window out of
    // the ones where c is visible.
    EXPECT_EQ(sent([&] { return redisplay(c); }), (Commands{".c2 delete c", c_in_c2[0], c_in_c2[1]}));
    // c is still deleted from .c1, which removes items left from when s was open, and no group
    // follows the caption because the contents are not drawn again.
    EXPECT_EQ(sent([&] { return redisplay(s); }),
              (Commands{".c1 delete c", ".c1 delete s", s_box + "0 0 white 0 normal {s}", s_caption}))
        << "s's own setting does not stop its redraw; it is drawn closed";
}

class CanvasGrowth : public DrawnMoves {
public:
    std::string extent(const Term& model) {
        return result([&](const Term& e) { return get_shape(model, A("internal_extent"), e); });
    }
    // The extent expand_canvas/2 leaves, "fails", or the formal part of the
    // error it raises; the caller's front end answers the commands.
    std::string expanded(const Term& model, const char* box) {
        try {
            if (!expand_canvas(model, T(box))) return fails;
        } catch (const EngineError& e) {
            return text(e.term().arg(0));
        }
        return extent(model);
    }
};

TEST_F(CanvasGrowth, ASubmodelsExtentTakesInTheBoxAtTheAspectOfItsBox) {
    // The box has aspect 1 and s has aspect 2, so x is doubled about 50 to run from -50 to 150.
    // The new width 200 equals the width of the box of s, so the scale falls from 2 to 1, the step
    // rises from 50.0 to 100.0, and the old origin lands 50 from the left edge.
    EXPECT_EQ(sent([&] { return expand_canvas(s, T("[0, 0, 100, 100]")); }),
              (Commands{"ChangeRegion .c2  -50.0 0  150.0 100", "ZoomBitsIn .c1 s  2.0  50.0  0.0 c", ".c1 delete s",
                        s_box + " 50.0  0.0 white  100.0 normal {s}", s_caption}))
        << "the window of s scrolls over the unrounded extent; in .c1 the old drawing's origin moves to "
           "(50, 0) and grows twice";
    EXPECT_EQ(extent(s), "[-50,0,150,100]");
}

TEST_F(CanvasGrowth, TheRegionIsSentUnroundedAndTheStoreRounds) {
    const Term g = named("g", placed("g", "submodel", 600, 300));
    // 250 by 100 is aspect 2.5, so a square box of 10 has to become 25 wide, 12.5 to each side of
    // 5, which gives ends that are not whole numbers.
    shape(g, "bounding_box", "[500, 250, 750, 350]");
    shape(g, "internal_extent", "[0, 0, 250, 100]");
    create_window(A(".c3"), g);
    const Commands commands = sent([&] { return expand_canvas(g, T("[0, 0, 10, 10]")); });
    // Stops the test here if nothing was sent, since front() on an empty vector is undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "ChangeRegion .c3  -7.5 0  17.5 10") << "x stretched by 2.5 about 5";
    EXPECT_EQ(extent(g), "[-8,0,18,10]") << "halves to even";
}

TEST_F(CanvasGrowth, EverythingInsideTheSubmodelIsZoomedInTheOrderOfTheirIdentifiers) {
    const Term s2 = named("s2", placed_in(s, "s2", "submodel", 300, 100));
    shape(s2, "bounding_box", "[280, 80, 320, 120]");
    shape(s2, "internal_extent", "[0, 0, 40, 40]");
    named("d", placed_in(s2, "d", "variable", 20, 20));
    const Commands commands = sent([&] { return expand_canvas(s, T("[0, 0, 100, 100]")); });
    ASSERT_GE(commands.size(), 2u);
    // c was created before s2 and d, so it leads the list; tagging and moving go depth first
    // instead and reach c last.
    EXPECT_EQ(commands[1], "ZoomBitsIn .c1 s  2.0  50.0  0.0 c s2 d") << "at any depth, s itself left out";
}

TEST_F(CanvasGrowth, TheNarrowerSideIsStretchedAboutTheMiddle) {
    const struct {
        const char *box, *extent;
    } cases[] = {
        {"[0, 0, 100, 100]", "[-50,0,150,100]"},   // aspect 1 < 2: x stretched by 2
        {"[0, 0, 300, 100]", "[0,-25,300,125]"},   // aspect 3 > 2: y stretched by 1.5
        {"[10, 20, 210, 120]", "[10,20,210,120]"}, // the same aspect: unchanged
        {"[0, 0, 200, 50]", "[0,-25,200,75]"},     // aspect 4: y stretched by 2
        {"[100, 100, 150, 200]", "[25,100,225,200]"}, // aspect 1/2: x stretched by 4 about 125
    };
    for (const auto& c : cases) {
        // Expanding stores a new extent, so each row starts again from the same one and does not
        // depend on the rows before it.
        ASSERT_TRUE(change_shape(s, A("internal_extent"), T("[0, 0, 400, 200]")));
        ScriptedFrontEnd fe(std::vector<std::string>(50, "result:0"));
        EXPECT_EQ(expanded(s, c.box), c.extent) << c.box;
    }
}

TEST_F(CanvasGrowth, ATopLevelModelTakesTheBoxAsItStands) {
    shape(top, "bounding_box", "[0, 0, 800, 480]");
    shape(top, "internal_extent", "[0, 0, 800, 480]");
    // The box is 40 by 20 and the model 800 by 480, different aspects, yet nothing is stretched.
    // The numbers go out as the integers given, with no arithmetic to turn them into floats.
    EXPECT_EQ(sent([&] { return expand_canvas(top, T("[10, 20, 50, 40]")); }),
              (Commands{"ChangeRegion .c1 10 20 50 40"}))
        << "smaller than its old extent, and visible in no window as a submodel";
    EXPECT_EQ(extent(top), "[10,20,50,40]");
}

TEST_F(CanvasGrowth, AFlatBoxRaisesTheZeroDivisorBeforeAnythingChanges) {
    const Term flat = named("flat", placed("flat", "submodel", 500, 500));
    shape(flat, "bounding_box", "[400, 500, 600, 500]");
    shape(flat, "internal_extent", "[0, 0, 400, 200]");
    const struct {
        Term model;
        const char* box;
    } cases[] = {{s, "[10, 0, 10, 100]"}, {s, "[0, 10, 100, 10]"}, {flat, "[0, 0, 100, 100]"}};
    // The rows put the zero in turn into the width of the box, the height of the box and the
    // height of the model's own box. An empty command list together with an unchanged extent shows
    // that the error comes before both sending and storing.
    for (const auto& c : cases) {
        const std::string before = extent(c.model);
        EXPECT_EQ(sent([&] { return expanded(c.model, c.box) == zero_divisor; }), Commands{}) << c.box;
        EXPECT_EQ(extent(c.model), before) << c.box;
    }
}

TEST_F(CanvasGrowth, AModelWithoutItsBoxOrExtentIsLeftAlone) {
    // Each case lacks one input, the stored extent, the model's own box or a numeric box, and each
    // fails without sending anything instead of raising an error.
    const Term bare = named("bare", placed("bare", "submodel", 500, 500));
    shape(bare, "bounding_box", "[400, 400, 600, 500]");
    EXPECT_EQ(sent([&] { return expand_canvas(bare, T("[0, 0, 100, 100]")); }, false), Commands{});
    EXPECT_EQ(extent(bare), fails) << "no extent stored";
    EXPECT_EQ(sent([&] { return expand_canvas(top, T("[0, 0, 100, 100]")); }, false), Commands{})
        << "a top-level model without a box";
    EXPECT_EQ(sent([&] { return expand_canvas(s, T("[0, 0, a, 100]")); }, false), Commands{}) << "not four numbers";
    EXPECT_EQ(extent(s), "[0,0,400,200]");
}

TEST_F(CanvasGrowth, IntervalsGrowAboutTheirMiddleByAnEvaluatedFactor) {
    const struct {
        const char *low, *high, *factor, *grown;
    } cases[] = {{"0", "100", "3/2", "[-25.0,125.0]"}, {"10", "20", "1", "[10.0,20.0]"}, {"0", "10", "0", "[5.0,5.0]"}};
    for (const auto& c : cases) {
        const Term low = V(), high = V();
        // The factor is a term to be evaluated, not a ready number: 3/2 turns the half length 50
        // into 75, giving -25 to 125 about the middle 50. Results are floats even for factor 1,
        // and factor 0 collapses both ends onto the middle.
        ASSERT_TRUE(grow_to_scale(T(c.low), T(c.high), T(c.factor), low, high)) << c.factor;
        EXPECT_EQ(text(L({low, high})), c.grown) << c.factor;
    }
}

TEST_F(CanvasGrowth, WindowsOfAModelGetItsRegionAndScale) {
    // The corners are passed on as written, whole or not, and go only to the window opened on s;
    // .c1 shows s as an element and is left out.
    EXPECT_EQ(sent([&] { return adjust_toplevel_windows(s, T("[1, 2, 3.5, 4]")) && refatten_toplevels(s, I(2)); }),
              (Commands{"ChangeRegion .c2 1 2  3.5 4", "ChangeScale .c2 2"}));
    EXPECT_EQ(sent([&] { return adjust_toplevel_windows(c, T("[1, 2, 3, 4]")); }), Commands{}) << "no window shows c";
}

TEST_F(CanvasGrowth, ZoomingNeedsAPairOfSubmodelAndOldStep) {
    // A bare submodel is passed over and the call still succeeds, so a wrong argument shows only
    // in the missing zoom commands.
    EXPECT_EQ(sent([&] { return adjust_submodel_internals(s); }), Commands{});
}

}  // namespace
}  // namespace eng::testing
