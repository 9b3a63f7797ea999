// Links and boxes being drawn: the sections of a link cut at submodel
// borders, each routed in its own model's frame, recorded with the session
// and drawn in the current window through the models it shows; and the
// rubber band of a box being dragged out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/session_access.h"
#include "diagram/unfinished_links.h"
#include "editing/interface_services.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// A flow's routing sends this question, but not once per section: a flow within one model sends
// none here, one starting inside a submodel sends one for its two sections, and one finishing
// there sends two.
const std::string ask_flow = "PrefValue custom(flowRouting) flowRouting";

class UnfinishedLinks : public RouteModelTest {
public:
    // Leftovers go before the window is made, since forget() would kill it again. .c1 shows the
    // top-level model and is current, which the drawing calls rely on.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        create_window(A(".c1"), top);
        make_current(A(".c1"));
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Windows and these one-argument facts can outlive a test, so they are cleared before and
    // after it; otherwise an old record or current window would turn up in the next one.
    static void forget() {
        kill_windows();
        for (const char* name : {"current_window_is", "translation_is", "incomplete"}) facts().clear(Atom(name), 1);
    }
    // Everything the front end was sent while `draw` ran, every command
    // answered 0 (so every routing preference reads 0: straight flows,
    // unbent curves).
    template <class Draw>
    static Commands sent(Draw&& draw, bool expect = true) {
        ScriptedFrontEnd fe(std::vector<std::string>(50, "result:0"));
        EXPECT_EQ(draw(), expect);
        return fe.commands();
    }
    // The drawing in progress, each record's container by its label.
    Strings records() const {
        Strings out;
        const Term part = V();
        TrailScope undo;
        // Returning false rejects the solution and makes get_incomplete go on to the next, so the
        // text is built inside, while part is still bound. A link section is a model-points pair
        // and a rubber band a bare box; both come from the same store.
        hooks::get_incomplete(part, [&] {
            const Term& p = part.deref();
            out.push_back(p.is_compound(Atom("-"), 2) ? label(p.arg(0)) + "-" + text(p.arg(1)) : text(p));
            return false;
        });
        return out;
    }
    // A submodel of the top-level model with its box and drawing area.
    Term submodel_at(const std::string& name, const char* box, const char* extent) {
        // Box and extent, not the position 0, 0, set the frame. With box [200, 200, 400, 300] and
        // extent [0, 0, 400, 200] there are 400 / 200 = 2 inner units to an outer one, so (100,
        // 100) inside lies at (250, 250) outside.
        const Term s = placed(name, "submodel", 0, 0);
        shape(s, "bounding_box", box);
        shape(s, "internal_extent", extent);
        return s;
    }
};

std::string fat_arrow(const std::string& coords, const char* weight) {
    return "PutFatArrow .c1 {" + coords + "} 1  " + weight + " incomplete {unfinished_line}";
}

TEST_F(UnfinishedLinks, AFlowFromACompartmentToThePointerIsOneSectionDrawnAsAFatArrow) {
    const Term c = placed("c", "compartment", 100, 100);
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({c}), term("[[100, 200]]")); }),
              Commands{fat_arrow(" 100.0  115.0  100.0  200.0", "100.0")});
    // A record lists the finish before the start, the reverse of the drawn command. The pointer
    // keeps its integers, while the computed edge is a float: centre 100 plus half the height, 15,
    // gives 115.0.
    EXPECT_EQ(records(), Strings{"T-[[100,200],[100,115.0]]"});
}

TEST_F(UnfinishedLinks, AnEndInsideASubmodelIsRecordedFirstAndDrawnThroughTheTranslation) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    // The chain passed to draw_links names the innermost item first, then the submodel around it.
    // Inside s the start (115, 115) is carried out as 200 + 115 / 2 = 257.5, and the scale of 2
    // halves the weight to 50.0.
    const Term c = placed_in(s, "c", "compartment", 100, 100);
    // The main section leaves s straight down from c's centre carried out
    // (250, 250); inside s the section runs from c to the main route's
    // start, (300, 300) outside, (200, 200) in s's frame.
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({c, s}), term("[[300, 400]]")); }),
              (Commands{ask_flow, fat_arrow(" 257.5  257.5  300.0  300.0", "50.0"),
                        fat_arrow(" 300.0  300.0  300.0  400.0", "100.0")}));
    EXPECT_EQ(records(), (Strings{"s-[[200.0,200.0],[115.0,115.0]]", "T-[[300,400],[300,300.0]]"}));

    shape(s, "hide_contents", "1");
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({c, s}), term("[[300, 400]]")); }),
              (Commands{ask_flow, fat_arrow(" 300.0  300.0  300.0  400.0", "100.0")}))
        << "a section hidden inside a closed submodel is recorded but not drawn";
    // Still two records: a new draw_links replaces those of the previous one instead of adding to
    // them.
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(UnfinishedLinks, ThePointerInsideASubmodelEndsTheFinishSideThere) {
    const Term a = placed("a", "compartment", 100, 100);
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    // The finish zone is the pointer carried out of s, (225, 250): the flow
    // leaves a through its bottom and meets s's left side at (200, 223),
    // (0, 46) in s's frame.
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({a}), L({term("[50, 100]"), s})); }),
              (Commands{ask_flow, ask_flow, fat_arrow(" 200.0  223.0  225.0  250.0", "50.0"),
                        fat_arrow(" 100.0  115.0  200.0  223.0", "100.0")}));
    // The border point is recorded once in each frame, (0, 46) in s being (200, 200 + 46 / 2)
    // outside, so the two sections meet when drawn.
    EXPECT_EQ(records(), (Strings{"s-[[50,100],[0.0,46.0]]", "T-[[200.0,223.0],[100.0,115.0]]"}));
}

TEST_F(UnfinishedLinks, EachLinkTypeIsDrawnWithTheCommandOfItsStyle) {
    const Term c = placed("c", "compartment", 100, 100);
    // The curved styles carry a third point halfway along, here (115 + 200) / 2 = 157.5, which
    // stays on the straight line because the preference reads 0.
    const struct {
        const char* type;
        Commands commands;
    } cases[] = {
        {"squirt", {fat_arrow(" 100.0  115.0  100.0  200.0", "100.0")}},
        {"influence",
         {"PrefValue custom(infRouting) infRouting",
          "PutThinArrow .c1 { 100.0  115.0  100.0  157.5  100.0  200.0} 1  100.0 {} incomplete {unfinished_line}"}},
        {"relation",
         {"PrefValue custom(roleRouting) roleRouting",
          "PutRelation .c1 { 100.0  115.0  100.0  157.5  100.0  200.0}  100.0 incomplete {unfinished_line}"}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(sent([&] { return draw_links(A(k.type), top, L({c}), term("[[100, 200]]")); }), k.commands)
            << k.type;
}

TEST_F(UnfinishedLinks, TwoEmptyChainsFailAndLeaveNoRecords) {
    // Seeded so that the empty list afterwards shows old records being cleared even when drawing
    // fails.
    hooks::add_incomplete(term("[0, 0, 10, 10]"));
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({}), L({})); }, false), Commands{});
    EXPECT_EQ(records(), Strings{});
}

TEST_F(UnfinishedLinks, WhileTheDisplayIsSuspendedALinkIsRoutedButNotDrawn) {
    const Term c = placed("c", "compartment", 100, 100);
    // An influence is used because it sends its routing question even for a single section, which
    // makes the routing visible while nothing is drawn.
    assert_suspend_display();
    EXPECT_EQ(sent([&] { return draw_links(A("influence"), top, L({c}), term("[[100, 200]]")); }, false),
              Commands{"PrefValue custom(infRouting) infRouting"});
    EXPECT_EQ(records(), Strings{});
}

TEST_F(UnfinishedLinks, ANestedEndIsRoutedOneSectionPerLevelAndAPointEndsIt) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    const Term inner = placed_in(s, "i", "submodel", 0, 0);
    shape(inner, "bounding_box", "[0, 0, 200, 100]");
    shape(inner, "internal_extent", "[0, 0, 200, 100]");
    const Term c = placed_in(inner, "c", "compartment", 100, 50);
    // Here the chain runs inward from the outer submodel, the opposite of draw_links, and sections
    // are recorded without being drawn. The zone (300, 300) is (200, 200) in s. The centres of i
    // and c both lie at (100, 50), so both sections follow the line from there: y 100 gives x
    // 133.33 and y 65 gives x 110.
    EXPECT_EQ(sent([&] { return draw_up_links(A("flow"), L({inner, c}), A("out"), top, s, term("[300, 300]")); }),
              (Commands{ask_flow, ask_flow}));
    EXPECT_EQ(records(), (Strings{"s-[[200.0,200.0],[133.33333333333331,100.0]]",
                                  "i-[[133.33333333333331,100.0],[110.0,65.0]]"}));
    hooks::clear_incomplete();
    // A point cannot contain anything, so the c after it makes the call fail once the section to
    // the point is recorded. With direction in, the point is the finish and therefore comes first
    // in the record.
    const Term after_point = L({term("[5, 5]"), c});
    EXPECT_EQ(sent([&] { return draw_up_links(A("flow"), after_point, A("in"), top, s, term("[300, 300]")); }, false),
              Commands{ask_flow});
    EXPECT_EQ(records(), Strings{"s-[[5,5],[200.0,200.0]]"}) << "the section before the failure stays";
}

TEST_F(UnfinishedLinks, RemovingTheLinkInProgressDeletesItInEveryWindowShowingAModel) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    create_window(A(".c2"), s);
    hooks::add_incomplete(term("m-[[0, 0], [1, 1]]"));
    EXPECT_EQ(sent([] { return remove_old_incomplete(); }),
              (Commands{".c1 delete unfinished_line", ".c2 delete unfinished_line"}));
    EXPECT_EQ(records(), Strings{"m-[[0,0],[1,1]]"}) << "the records stay";
    EXPECT_EQ(sent([] { return hooks::remove_old_incomplete(); }).size(), 2u) << "model editing reaches it";
}

TEST_F(UnfinishedLinks, TheRubberBandIsDrawnAndRemovedWhileTheDisplayIsSuspended) {
    assert_suspend_display();
    set_translation(term("[0, 0, 1, 1]"));
    // The band is recorded as a bare box and carried through the current translation when drawn:
    // at scale 2 its corner (10, 20) becomes (5, 10).
    hooks::add_incomplete(term("[10, 20, 110, 70]"));
    // Suspension silences the removal of links, which still succeeds, but not that of rubber
    // bands, which have a tag of their own.
    EXPECT_EQ(sent([] { return remove_old_incomplete(); }), Commands{});
    EXPECT_EQ(sent([] { return remove_old_rubberband(); }), Commands{".c1 delete unfinished_component"});
    const std::string tail = " clear none none 0 0 white 100 incomplete {unfinished_component /background/}";
    EXPECT_EQ(sent([] { return draw_rubberband(A("square")); }),
              Commands{"PutRoundedRect .c1  10.0  20.0  110.0  70.0 1 0" + tail});
    set_translation(term("[0, 0, 2, 2]"));
    EXPECT_EQ(sent([] { return draw_rubberband(A("square")); }),
              Commands{"PutRoundedRect .c1  5.0  10.0  55.0  35.0 1 0" + tail})
        << "a selection rectangle is thin at any zoom";
    EXPECT_EQ(sent([] { return draw_rubberband(A("round")); }),
              Commands{"PutRoundedRect .c1  5.0  10.0  55.0  35.0 1  50.0" + tail});
}

TEST_F(UnfinishedLinks, ARubberBandNeedsABoxAndACurrentWindow) {
    set_translation(term("[0, 0, 1, 1]"));
    EXPECT_EQ(sent([] { return draw_rubberband(A("square")); }, false), Commands{});
    hooks::add_incomplete(term("[10, 20, 110, 70]"));
    facts().clear(Atom("current_window_is"), 1);
    EXPECT_EQ(sent([] { return draw_rubberband(A("square")); }, false), Commands{});
    EXPECT_EQ(sent([] { return remove_old_rubberband(); }, false), Commands{});
}

}  // namespace
}  // namespace eng::testing
