// Pointer motions that reshape a link, in process: the kink and the bow tie
// of a flow, the bend of an influence, each redrawn after the change, and a
// border node slid around its submodel while the pointer stays on the
// border, with the two sections that meet there re-routed.  Every command
// is answered 1 (flows routed straight) and shown with labels in place of
// identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diagram/link_routes.h"
#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/link_shape_drags.h"
#include "interaction/press_state.h"
#include "model/hosts_and_ghosts.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// T (drawing area [0, 0, 800, 480]) is shown in window .c1.
class ShapeDrags : public RouteModelTest {
public:
    // Windows and press state are cleared before the model is built and again after the test, so
    // neither crosses from one test to the next.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        named("T", top);
        shape(top, "internal_extent", "[0, 0, 800, 480]");
        show_in(".c1", top);
        make_current(A(".c1"));
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    static void forget() {
        kill_windows();
        clear_press_state();
    }
    static void show_in(const char* window, const Term& model) {
        for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "caption", "text",
                                 "cloud"})
            set_display_depth(A(window), A(kind), I(32));
        set_display_depth(A(window), A("sections"), A("showAll"));
        create_window(A(window), model);
    }
    // Remembers the printed identifier with its label, so that labelled can later swap one for the
    // other in commands. An element never passed through here keeps its raw identifier in the
    // expected text.
    Term named(const std::string& label, const Term& id) {
        names_.emplace_back(show(id), label);
        return id.deref();
    }
    Term at(const Term& container, const std::string& label, const char* cls, int x, int y) {
        return named(label, placed_in(container, label, cls, x, y));
    }
    Term influence(const std::string& label, const Term& from, const Term& to, const char* curve = "[0,0]") {
        const Term i = named(label, arc(label, from, to, "influence"));
        shape(i, "curve", curve);
        return i;
    }
    std::string stored(const Term& element, const char* key) {
        const Term value = V();
        return get_shape(element, A(key), value) ? show(value) : "none";
    }
    // Everything sent while `act` ran, identifiers shown by their labels.
    template <class Act>
    Commands sent(Act&& act, bool expect = true) {
        // The front end lives for this one call, so the commands returned are those of the action
        // alone. The 200 equal replies spare each test from counting how often the routing
        // preference is asked.
        ScriptedFrontEnd fe(std::vector<std::string>(200, "result:1"));
        EXPECT_EQ(act(), expect);
        Commands commands = fe.commands();
        for (std::string& command : commands) command = labelled(command);
        return commands;
    }
    // The lines moved ("MoveLine window tag") and the items deleted for a
    // redraw ("window tag"), in order.
    static Strings redrawn(const Commands& commands) {
        // Reads the first three words of a command. "MoveLine .c1 bent ..." is kept as it begins,
        // and ".c1 delete F" becomes ".c1 F"; other drawing commands are dropped, so a test can
        // tell a moved line from an item redrawn whole.
        Strings out;
        for (const std::string& c : commands) {
            std::istringstream words(c);
            std::string verb, window, tag;
            words >> verb >> window >> tag;
            if (verb == "MoveLine") out.push_back(verb + " " + window + " " + tag);
            else if (window == "delete") out.push_back(verb + " " + tag);
        }
        return out;
    }

private:
    std::string labelled(std::string text) const {
        auto names = names_;
        // Longer identifiers go first, because a short one may be the beginning of a longer one:
        // replacing n1 before n12 would leave the label of n1 followed by a stray 2.
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        // Each search starts again from the front of the text, so a label must not contain its own
        // identifier, or the inner loop would never end.
        for (const auto& [id, label] : names)
            for (std::size_t at; (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), label);
        return text;
    }
    std::vector<std::pair<std::string, std::string>> names_;
};

// A flow F from the compartment S at (0, 0) to the compartment E at
// (200, 50), its kink at 550.
TEST_F(ShapeDrags, TheKinkFollowsThePointerAlongTheWiderAxisBeyondEitherEnd) {
    // The centres are 200 apart across and 50 down, so x decides and the pointer's y of 7 plays no
    // part. The kink is stored in thousandths of the way: 50 of 200 gives 250, -20 gives -100 and
    // 260 gives 1300, with no clamping at either end.
    const Term f = named("F", transfer("F", at(top, "S", "compartment", 0, 0), at(top, "E", "compartment", 200, 50)));
    const struct {
        int x;
        const char* curve;
    } cases[] = {{50, "[250,1000]"}, {-20, "[-100,1000]"}, {260, "[1300,1000]"}};
    for (const auto& c : cases) {
        const Commands out = sent([&] { return drag_kink(f, I(c.x), I(7)); });
        EXPECT_EQ(stored(f, "curve"), c.curve) << c.x;
        EXPECT_EQ(redrawn(out), Strings{".c1 F"}) << c.x << ": the flow is redrawn whole";
    }
}

// Coinciding centres leave no length to measure the kink along. The influence v is given a flow's
// usual curve, so its refusal does not come from an odd stored value. A refusal sends nothing,
// keeps the curve and logs nothing.
TEST_F(ShapeDrags, AKinkBetweenCoincidingCentresOrOnALinkWithoutBowTieIsRefused) {
    const Term same = named("same", transfer("same", at(top, "A", "compartment", 100, 300),
                                             at(top, "B", "compartment", 100, 300)));
    const Term v = influence("v", at(top, "P", "variable", 400, 300), at(top, "Q", "variable", 600, 300),
                             "[550,1000]");
    // Building the model writes to the log too, so it is emptied here; the check at the end then
    // sees just what the two drags wrote.
    drain_log();
    EXPECT_EQ(sent([&] { return drag_kink(same, I(150), I(320)); }, false), Commands{});
    EXPECT_EQ(sent([&] { return drag_kink(v, I(500), I(300)); }, false), Commands{});
    EXPECT_EQ(stored(same, "curve"), "[550,1000]");
    EXPECT_EQ(stored(v, "curve"), "[550,1000]");
    EXPECT_TRUE(drain_log().empty());
}

// The offset (3, -1) counts double on each axis: 10 + 2*3 is 16 and 10 - 2*1 is 8. The influence
// "onward" starts at Q, where the bent one ends, and would appear in the commands if attached
// links were followed.
TEST_F(ShapeDrags, ABendChangesTheCurveByTwiceTheOffsetAndOnlyMovesTheLine) {
    const Term p = at(top, "P", "variable", 100, 100), q = at(top, "Q", "variable", 300, 100);
    const Term bent = influence("bent", p, q, "[10,10]");
    const Term w = at(top, "W", "variable", 300, 300);
    influence("onward", q, w);
    EXPECT_EQ(redrawn(sent([&] { return drag_spline(bent, I(3), I(-1)); })), Strings{"MoveLine .c1 bent"})
        << "the links attached are not re-routed";
    EXPECT_EQ(stored(bent, "curve"), "[16,8]");

    const Term f = named("F", transfer("F", at(top, "S", "compartment", 100, 400), at(top, "E", "compartment", 300, 400)));
    drain_log();
    EXPECT_EQ(sent([&] { return drag_spline(f, I(3), I(-1)); }, false), Commands{}) << "a flow does not bend";
    EXPECT_EQ(stored(f, "curve"), "[550,1000]");
    EXPECT_TRUE(drain_log().empty());
}

// The flow F from S (100, 100) to E (300, 100) runs level at the height y
// from (120, y) to (280, y); the equation of the rate U is fed from F's
// valve.
class BowTieDrag : public ShapeDrags {
public:
    void SetUp() override {
        ShapeDrags::SetUp();
        f = named("F", transfer("F", at(top, "S", "compartment", 100, 100), at(top, "E", "compartment", 300, 100)));
        valve = named("F.valve", valve_of(f));
        const Term u = at(top, "U", "variable", 200, 250);
        // The influence "rate" ends at U's function node rather than at U, so that node and its
        // own link to U must exist before it is made.
        const Term fu = named("U.fn", node("U.fn", "function", top));
        named("U.fn>", arc("U.fn>", fu, u, "influence"));
        influence("rate", valve, fu);
        // Routing the flow asks for the routing preference, so a front end must be there to
        // answer. The reply 1 matches the one that sent gives during the drags, so y is measured
        // on the route the drags use.
        ScriptedFrontEnd fe({"result:1"});
        const Term route = V();
        ASSERT_TRUE(get_link_route(f, route));
        // A list is a pair of head and tail: the head of the route is its first point, and the
        // head of that point's tail is its second coordinate. The route is level, so this one y
        // holds along its whole length.
        y = route.deref().arg(0).deref().arg(1).deref().arg(0).deref().as_float();
        drain_log();
    }
    Term f, valve;
    double y = 0;
};

// The pointer's x of 200 is halfway between the route's ends, (200 - 120) / 160, hence 500
// thousandths. Being 5 below the line is within reach. The rate's link starts at the valve, so it
// can be placed only after the flow has its new route.
TEST_F(BowTieDrag, TheBowTieSlidesToThePointerAndTheLinksFromItFollow) {
    const Commands out = sent([&] { return drag_bowtie(f, I(200), Term::flt(y + 5)); });
    EXPECT_EQ(stored(valve, "along"), "500");
    EXPECT_EQ(redrawn(out), (Strings{".c1 F", "MoveLine .c1 rate"})) << "the flow whole, then the rate's link";
}

// The limit itself is refused, on both sides of the line: at exactly 8.0 the valve keeps its 550
// and nothing is sent or logged.
TEST_F(BowTieDrag, APointerEightOrMoreFromTheRouteLeavesTheBowTie) {
    for (const double off : {8.0, -8.0, 20.0}) {
        EXPECT_EQ(redrawn(sent([&] { return drag_bowtie(f, I(200), Term::flt(y + off)); }, false)), Strings{})
            << off;
        EXPECT_EQ(stored(valve, "along"), "550") << off;
    }
    EXPECT_TRUE(drain_log().empty());
}

// The square submodel S ([300, 100, 400, 200] in T, drawing area
// [0, 0, 200, 200]) is shown in .c2 too.  The influence from P in T
// enters S in the sections in (P to S) and in2 (the border node bi to X's
// function node); the influence from U in S leaves it in out (U to the
// border node bo) and out2 (S to Q in T).
class BorderNodeDrag : public ShapeDrags {
public:
    void SetUp() override {
        ShapeDrags::SetUp();
        s = named("S", node("S", "submodel", top));
        // S's box in T is 100 wide and its drawing area 200, so its inside appears at half size
        // there. P lies to the left of S and Q to the right, and the border nodes start on the
        // sides that face them: 500 is the left side and 0 the right.
        shape(s, "bounding_box", "[300, 100, 400, 200]");
        shape(s, "internal_extent", "[0, 0, 200, 200]");
        set_initial_box_sizes(s);
        show_in(".c2", s);
        const Term x = at(s, "X", "variable", 100, 60);
        const Term fx = named("X.fn", node("X.fn", "function", s));
        // The function node gets its own centre, apart from X at (100, 60), because in2 ends at
        // this node and its route needs a place to run to.
        EXPECT_TRUE(set_shape(fx, A("centre"), Ints({60, 60})));
        named("X.fn>", arc("X.fn>", fx, x, "influence"));
        bi = named("bi", node("bi", "border", s));
        shape(bi, "along", "500");
        bo = named("bo", node("bo", "border", s));
        shape(bo, "along", "0");
        in = influence("in", at(top, "P", "variable", 100, 150), s);
        in2 = influence("in2", bi, fx);
        tie(in, in2);
        out = influence("out", at(s, "U", "variable", 140, 140), bo);
        out2 = influence("out2", s, at(top, "Q", "variable", 600, 150));
        tie(out, out2);
        set_mode(A("select"));
        initialize_phase();
        drain_log();
    }
    // The phase is started afresh each time, since an earlier drag in the same test has already
    // advanced it. The point is given in S's own drawing area, not in T's.
    bool drag(const char* phase, const Term& link, int x, int y) {
        initialize_phase();
        EXPECT_TRUE(advance_phase_to(A(phase)));
        return drag_border_node(I(x), I(y), link);
    }
    Term s, bi, bo, in, in2, out, out2;
};

// The angle is taken from the middle of the drawing area, (100, 100), and grows from east toward
// south in thousandths of a turn: straight below is a quarter turn, hence 250. The cases build on
// one another, each moving the node from where the last one left it.
TEST_F(BorderNodeDrag, TheNodeTakesThePointersAngleAroundTheDrawingArea) {
    const struct {
        const char* name;
        int x, y;
        const char* along;
    } cases[] = {
        {"right side, level with the middle", 200, 100, "0"},
        {"straight below the middle", 100, 200, "250"},
        {"left side", 0, 100, "500"},
        {"top side", 100, 0, "750"},
    };
    for (const auto& c : cases) {
        sent([&] { return drag("moving_start", in2, c.x, c.y); });
        EXPECT_EQ(stored(bi, "along"), c.along) << c.name;
    }
}

// The points right of the middle, (150, 100) and (300, 100), have the same angle as the right
// side, which would store 0. The node keeping its 500 shows that the distance from the border
// decides, not the angle.
TEST_F(BorderNodeDrag, APointerOffTheBorderBandMovesNothing) {
    const struct {
        const char* name;
        int x, y;
    } cases[] = {
        {"the middle", 100, 100},
        {"well inside", 150, 100},
        {"well outside", 300, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sent([&] { return drag("moving_start", in2, c.x, c.y); }, false), Commands{}) << c.name;
        EXPECT_EQ(stored(bi, "along"), "500") << c.name;
    }
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(BorderNodeDrag, BothSectionsAtTheNodeAreReRoutedTheOneInsideFirst) {
    // The link in2 starts at bi, so the phase is moving_start. After it comes "in", the section
    // that ends at S from outside, which is redrawn in T's window alone.
    const Commands entering = sent([&] { return drag("moving_start", in2, 200, 100); });
    EXPECT_EQ(redrawn(entering), (Strings{"MoveLine .c1 in2", "MoveLine .c2 in2", "MoveLine .c1 in"}))
        << "T's window shows S's inside too";

    // The link "out" ends at bo, so here the phase is moving_finish. In both directions the
    // section that starts at the crossing is moved before the one that ends there: out2 before
    // out, as in2 came before in.
    const Commands leaving = sent([&] { return drag("moving_finish", out, 100, 200); });
    EXPECT_EQ(stored(bo, "along"), "250");
    EXPECT_EQ(stored(bi, "along"), "0") << "the other border node stays";
    EXPECT_EQ(redrawn(leaving), (Strings{"MoveLine .c1 out2", "MoveLine .c1 out", "MoveLine .c2 out"}));
}

// The plain cases aim at (200, 100), a point on the border that would store 0, so a node still at
// 500 proves the refusal. The add mode comes last because it stays set and would make the cases
// after it fail for the wrong reason.
TEST_F(BorderNodeDrag, OnlyASelectModeBorderPhaseWithNumbersDragsTheNode) {
    const auto refused = [&](const char* name, auto&& act) {
        EXPECT_EQ(sent(act, false), Commands{}) << name;
        EXPECT_EQ(stored(bi, "along"), "500") << name;
    };
    refused("phase moving", [&] { return drag("moving", in2, 200, 100); });
    // This case spells out the steps of drag, whose coordinates are integers and could not carry
    // the atom x.
    refused("not a number", [&] {
        initialize_phase();
        advance_phase_to(A("moving_start"));
        return drag_border_node(A("x"), I(100), in2);
    });
    refused("a section without a border node at its start", [&] { return drag("moving_start", in, 200, 100); });
    set_mode(A("add"));
    refused("add mode", [&] { return drag("moving_start", in2, 200, 100); });
}

}  // namespace
}  // namespace eng::testing
