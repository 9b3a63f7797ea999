// Links and boxes being drawn: the sections of a link cut at submodel
// borders, each routed in its own model's frame, recorded with the session
// and drawn in the current window through the models it shows; where a
// section meets a component, a submodel's side or the pointer; and the
// rubber band of a box being dragged out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/link_termination.h"
#include "diagram/session_access.h"
#include "diagram/unfinished_links.h"
#include "editing/interface_services.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

const std::string ask_flow = "PrefValue custom(flowRouting) flowRouting";

class UnfinishedLinks : public RouteModelTest {
public:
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
        hooks::get_incomplete(part, [&] {
            const Term& p = part.deref();
            out.push_back(p.is_compound(Atom("-"), 2) ? label(p.arg(0)) + "-" + text(p.arg(1)) : text(p));
            return false;
        });
        return out;
    }
    // A submodel of the top-level model with its box and drawing area.
    Term submodel_at(const std::string& name, const char* box, const char* extent) {
        const Term s = placed(name, "submodel", 0, 0);
        shape(s, "bounding_box", box);
        shape(s, "internal_extent", extent);
        return s;
    }
    // A route relation's route as text, "fails" when it fails.
    template <class Route>
    static std::string routed(Route&& route) {
        ScriptedFrontEnd fe(std::vector<std::string>(10, "result:0"));
        return result(route);
    }
};

std::string fat_arrow(const std::string& coords, const char* weight) {
    return "PutFatArrow .c1 {" + coords + "} 1  " + weight + " incomplete {unfinished_line}";
}

TEST_F(UnfinishedLinks, AFlowFromACompartmentToThePointerIsOneSectionDrawnAsAFatArrow) {
    const Term c = placed("c", "compartment", 100, 100);
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({c}), term("[[100, 200]]")); }),
              Commands{fat_arrow(" 100.0  115.0  100.0  200.0", "100.0")});
    EXPECT_EQ(records(), Strings{"T-[[100,200],[100,115.0]]"});
}

TEST_F(UnfinishedLinks, AnEndInsideASubmodelIsRecordedFirstAndDrawnThroughTheTranslation) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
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
    EXPECT_EQ(records(), (Strings{"s-[[50,100],[0.0,46.0]]", "T-[[200.0,223.0],[100.0,115.0]]"}));
}

TEST_F(UnfinishedLinks, EachLinkTypeIsDrawnWithTheCommandOfItsStyle) {
    const Term c = placed("c", "compartment", 100, 100);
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
    hooks::add_incomplete(term("[0, 0, 10, 10]"));
    EXPECT_EQ(sent([&] { return draw_links(A("flow"), top, L({}), L({})); }, false), Commands{});
    EXPECT_EQ(records(), Strings{});
}

TEST_F(UnfinishedLinks, WhileTheDisplayIsSuspendedALinkIsRoutedButNotDrawn) {
    const Term c = placed("c", "compartment", 100, 100);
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
    EXPECT_EQ(sent([&] { return draw_up_links(A("flow"), L({inner, c}), A("out"), top, s, term("[300, 300]")); }),
              (Commands{ask_flow, ask_flow}));
    EXPECT_EQ(records(), (Strings{"s-[[200.0,200.0],[133.33333333333331,100.0]]",
                                  "i-[[133.33333333333331,100.0],[110.0,65.0]]"}));
    hooks::clear_incomplete();
    EXPECT_EQ(sent([&] { return draw_up_links(A("flow"), L({term("[5, 5]"), c}), A("in"), top, s, term("[300, 300]")); },
                   false),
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
    hooks::add_incomplete(term("[10, 20, 110, 70]"));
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

// Where a section meets one end.

TEST_F(UnfinishedLinks, TerminationZones) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    const Term deep = placed_in(s, "d", "compartment", 500, 100);
    const Term a = placed("a", "compartment", 100, 100);
    const Term b = placed("b", "compartment", 300, 100);
    const Term q = transfer("q", a, b, "squirt");
    // The container (`_` when left open) and the box, kind and point.
    const auto zone = [&](const Term& path, const char* direction, const Term& container) {
        ScriptedFrontEnd fe(std::vector<std::string>(10, "result:0"));  // a valve's box asks its route
        const std::string z = result([&](const Term& r) {
            const Term box = V(), kind = V(), point = V();
            return get_termination_zone(path, A(direction), container, box, kind, point) &&
                   unify(r, L({box, kind, point}));
        });
        return (container.deref().is_var() ? std::string("_") : label(container)) + " " + z;
    };
    const struct {
        const char* what;
        Term path, container;
        const char* direction;
        std::string zone;
    } cases[] = {
        {"a free point, container left open", term("[[5, 6], x]"), V(), "in", "_ [[5,6,5,6],point,[5,6]]"},
        {"a component's centre", L({a}), V(), "out", "T [[80.0,85.0,120.0,115.0],compartment,[100.0,100.0]]"},
        {"the direction changes nothing", L({a}), V(), "in",
         "T [[80.0,85.0,120.0,115.0],compartment,[100.0,100.0]]"},
        {"a squirt's valve meets it as a variable", L({valve_of(q)}), V(), "out", "variable"},
        {"a deep end clamped onto its submodel's box", L({s, deep}), V(), "out",
         "T [[200,200,400,300],submodel,[400,250.0]]"},
        {"an element of another container", L({deep}), top, "out", "T fails"},
        {"an element without a drawing form", L({node("n", "compartment", top)}), V(), "out", "_ fails"},
    };
    for (const auto& k : cases) {
        const std::string z = zone(k.path, k.direction, k.container);
        if (k.zone == "variable")
            EXPECT_NE(z.find(",variable,"), std::string::npos) << k.what << ": " << z;
        else
            EXPECT_EQ(z, k.zone) << k.what;
    }
}

TEST_F(UnfinishedLinks, AFlowLeavesItsStartBoxThroughTheSideThatFacesTheFinish) {
    // The start end is the exit on a's box [80, 85, 120, 115]; the finish
    // end is where the line from b's centre to it leaves b's box.
    const Term a = placed("a", "compartment", 100, 100);
    const struct {
        const char* what;
        int x, y;
        const char* route;
    } cases[] = {
        {"dx = dy > 0: bottom", 200, 200, "[[182.35294117647058,185.0],[100.0,115.0]]"},
        {"dx = -dy > 0: right", 200, 0, "[[188.0,15.0],[120.0,100.0]]"},
        {"dx = dy < 0: left", 0, 0, "[[12.0,15.0],[80.0,100.0]]"},
        {"dx = -dy < 0: bottom", 0, 200, "[[17.647058823529413,185.0],[100.0,115.0]]"},
        {"equal points: bottom", 100, 100, "[[100.0,115.0],[100.0,115.0]]"},
    };
    for (const auto& k : cases) {
        const Term b = placed(std::string("b") + k.what, "compartment", k.x, k.y);
        EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({b}), r); }), k.route) << k.what;
    }
}

TEST_F(UnfinishedLinks, RouteLinkJoinsOnlyComponentsOfOneContainer) {
    shape(top, "internal_extent", "[0, 0, 400, 400]");
    const Term a = placed("a", "compartment", 100, 100);
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    const Term inside = placed_in(s, "c", "compartment", 100, 100);
    const Term formless = node("n", "compartment", top);
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({inside}), r); }), fails);
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("influence"), L({a}), L({inside}), r); }), fails);
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({formless}), L({a}), r); }),
              "[[80.0,100.0],[0.0,100.0]]")
        << "a start without a zone comes in from the container's nearest side";
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({formless}), r); }),
              "[[0.0,100.0],[80.0,100.0]]");
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({formless}), L({formless}), r); }), fails);
}

TEST_F(UnfinishedLinks, ASectionToThePointerRunsStraightWhenThePointerFacesABoxSide) {
    const Term c = placed("c", "compartment", 100, 100);
    const struct {
        const char* what;
        const char* type;
        const char* direction;
        const char* point;
        const char* route;
    } cases[] = {
        {"below the box: vertical", "flow", "out", "[100, 200]", "[[100,200],[100,115.0]]"},
        {"into the component", "flow", "in", "[100, 200]", "[[100,115.0],[100,200]]"},
        {"x on the box's side: horizontal", "squirt", "out", "[80, 100]", "[[80,100],[80.0,100]]"},
        {"beyond a corner: the route shape", "flow", "out", "[200, 200]", "[[200,200],[115.0,115.0]]"},
        {"an influence: the curve", "influence", "in", "[100, 200]",
         "[[100.0,115.0],[100.0,157.5],[100,200]]"},
        {"no direction", "flow", "up", "[100, 200]", fails},
    };
    for (const auto& k : cases)
        EXPECT_EQ(routed([&](const Term& r) { return route_part_link(A(k.type), A(k.direction), L({c}), term(k.point), r); }),
                  k.route)
            << k.what;
}

TEST_F(UnfinishedLinks, ASectionFromASubmodelsSideTakesTheNearestSideTiesAsStated) {
    const struct {
        const char* what;
        const char* type;
        const char* direction;
        const char* extent;
        const char* route;
    } cases[] = {
        {"min(L, R) = min(T, B): vertical, T < B: top", "flow", "in", "[0, 5, 200, 200]",
         "[[100.0,85.0],[100.0,5.0]]"},
        {"L = R: right", "flow", "in", "[0, 0, 200, 300]", "[[120.0,100.0],[200.0,100.0]]"},
        {"T = B: bottom", "flow", "out", "[-100, 0, 300, 200]", "[[100.0,200.0],[100.0,115.0]]"},
        {"a relation: three points", "relation", "out", "[-100, 0, 300, 200]",
         "[[100.0,200.0],[100.0,157.5],[100.0,115.0]]"},
        {"no curve for another type", "compartment", "out", "[-100, 0, 300, 200]", fails},
    };
    for (const auto& k : cases) {
        const Term s = submodel_at(std::string("s") + k.what, "[200, 200, 400, 300]", k.extent);
        const Term c = placed_in(s, std::string("c") + k.what, "compartment", 100, 100);
        EXPECT_EQ(routed([&](const Term& r) { return route_parent_child_link(A(k.type), A(k.direction), s, L({c}), r); }),
                  k.route)
            << k.what;
    }
}

TEST_F(UnfinishedLinks, ASectionFromASubmodelsSideToThePointerMeetsTheNearestSide) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 200, 200]");
    const struct {
        const char* what;
        const char* direction;
        const char* point;
        const char* route;
    } cases[] = {
        {"as near the left as the top: left", "out", "[50, 50]", "[[0,50],[50,50]]"},
        {"as near the top as the right: top", "out", "[150, 50]", "[[150,0],[150,50]]"},
        {"right", "out", "[150, 100]", "[[200,100],[150,100]]"},
        {"bottom", "out", "[100, 190]", "[[100,200],[100,190]]"},
        {"into the point", "in", "[50, 50]", "[[50,50],[0,50]]"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(routed([&](const Term& r) {
                      return route_interior_part_link(A("flow"), A(k.direction), s, term(k.point), r);
                  }),
                  k.route)
            << k.what;
}

TEST(LinkTermination, ConstrainInsideClampsEachAxis) {
    const struct {
        const char* point;
        const char* clamped;
    } cases[] = {{"[5, 50]", "[10,50]"}, {"[50, 150]", "[50,100]"}, {"[50, 50]", "[50,50]"}, {"[x, 1]", fails}};
    for (const auto& k : cases)
        EXPECT_EQ(result([&](const Term& r) { return constrain_inside(term(k.point), term("[10, 20, 90, 100]"), r); }),
                  k.clamped)
            << k.point;
}

}  // namespace
}  // namespace eng::testing
