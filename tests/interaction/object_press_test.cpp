// Presses on objects in process, the display suspended so that nothing is
// drawn and the front end is asked only for preferences and texts: the
// selection step and the drag choice of mode `select`, the flow's pick
// thresholds, the ghost pick, and a cloud turned into a compartment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_forms.h"
#include "diagram/link_routes.h"
#include "diagram/route_approaches.h"
#include "editing/input_link_fixture.h"
#include "editing/model_lookups.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/grid_snapping.h"
#include "interaction/object_press.h"
#include "press_state.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

class PressTest : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        suspend_display_once();
        set_mode(A("select"));
        initialize_phase();
        ScriptedFrontEnd fe({"result:1", "result:10", "result:10"});
        check_snap();
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    static void select(std::initializer_list<Term> elements) {
        for (const Term& e : elements) set_highlit_obj(I(0), e);
    }
    // The press and what it left: its outcome, the phase, the elements at
    // levels 0 and 1 in the order lit, and the moving set if any.
    std::string press(const Term& point, const Term& element, int64_t code,
                      const std::vector<std::string>& replies = {"result:0"}) {
        bool ok;
        {
            // The selection colours ask for the deletion mode at each
            // change: 0, section by section.
            std::vector<std::string> script = replies;
            script.insert(script.end(), 4, "result:0");
            ScriptedFrontEnd fe(script);
            ok = click_on(point, element, I(code));
        }
        std::string out = ok ? "ok" : "fails";
        const Term phase = V();
        if (get_phase(phase)) out += " " + show(phase);
        for (int64_t level : {0, 1}) {
            const Term lit = V();
            const Strings at = labels(lit, [&](Cont k) { return get_highlit_obj(I(level), lit, k); });
            if (!at.empty()) out += " " + std::to_string(level) + ":" + joined(at);
        }
        const Term set = V();
        const Strings sets = labels(set, [&](Cont k) { return currently_moving_set(set, k); });
        if (!sets.empty()) out += " moving " + joined(sets);
        return out;
    }
    static std::string joined(const Strings& items) {
        std::string out;
        for (const std::string& i : items) out += (out.empty() ? "" : ",") + i;
        return out;
    }
    static std::string start() {
        const Term x = V(), y = V();
        return get_start_coords(x, y) ? show(L({x, y})) : "none";
    }
};

// In T (area [0, 0, 400, 300]): the compartments a at (100, 100) and b at
// (300, 100) with the flow f from a to b, the variable v at (100, 250), and
// the submodel S holding the variable w.
class SelectPress : public PressTest {
public:
    void SetUp() override {
        PressTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        a = named("a", "compartment", top);
        shape(a, "centre", Ints({100, 100}));
        b = named("b", "compartment", top);
        shape(b, "centre", Ints({300, 100}));
        f = arc("f", a, b, "flow");
        v = named("v", "variable", top);
        shape(v, "centre", Ints({100, 250}));
        s = named("S", "submodel", top);
        shape(s, "bounding_box", Ints({200, 180, 380, 280}));
        shape(s, "internal_extent", Ints({0, 0, 360, 200}));
        w = named("w", "variable", s);
        shape(w, "centre", Ints({50, 50}));
        drain_log();
    }
    Term a, b, f, v, s, w;
};

TEST_F(SelectPress, TheSelectionStepAndTheMoveOfTheSelection) {
    const struct {
        const char* what;
        std::vector<Term> selected;
        Term pressed;
        int64_t code;
        const char* left;
    } cases[] = {
        {"code 1 on a selected box deselects it, no drag", {a, b}, a, 1, "fails peruse 0:b"},
        {"code 1 on an unselected box adds it and moves the selection, with the link between them",
         {b}, a, 1, "ok moving 0:b,a,f moving [f,a,b]"},
        {"code 0 on an unselected box drops the rest of the selection; its link would lose an end", {b}, a, 0,
         "ok moving 0:a 1:f moving [a]"},
        {"code 0 on a selected box keeps the whole selection", {a, b}, a, 0, "ok moving 0:a,b moving [a,b]"},
        {"only what is drawn in the pressed box's model moves", {w, a}, a, 0, "ok moving 0:w,a moving [a]"},
        {"a link joins the selection and the move with both ends selected", {a, b}, f, 1,
         "ok moving 0:a,b,f moving [f,a,b]"},
        {"a link whose ends are not selected stays at level 1 and draws a rubber band", {a}, f, 0,
         "ok rubberband 1:f"},
        {"the top-level model is not selected", {a}, top, 0, "fails peruse"},
    };
    for (const auto& c : cases) {
        initialize_phase();
        forget_highlit_obj(V(), V());
        facts().clear(Atom("currently_moving_set"), 1);
        for (const Term& e : c.selected) select({e});
        EXPECT_EQ(press(Ints({103, 97}), c.pressed, c.code), c.left) << c.what;
    }
}

TEST_F(SelectPress, AMoveStartsOnTheSnappedPointAndNotesAQuickDrag) {
    select({a});
    EXPECT_EQ(press(Ints({103, 97}), a, 0, {"result:1"}), "ok moving 0:a moving [a]");
    EXPECT_EQ(start(), "[100,100]");
    const Term x = V(), y = V();
    EXPECT_EQ(each(L({x, y}), [&](Cont k) { return ghostly_move(x, y, k); }), Strings{"[103,97]"});
    const Term moving = V();
    ASSERT_TRUE(get_moving_obj(moving));
    EXPECT_EQ(label(moving), "a");

    initialize_phase();
    EXPECT_EQ(press(Ints({107, 93}), a, 0, {"result:0"}), "ok moving 0:a moving [a],[a]");
    EXPECT_EQ(each(L({x, y}), [&](Cont k) { return ghostly_move(x, y, k); }), Strings{"[103,97]"})
        << "quickDrag 0 leaves the earlier record";
}

TEST_F(SelectPress, OutsideModeSelectOnlyTheGhostModePickTakesThePress) {
    set_mode(A("move"));
    EXPECT_EQ(press(Ints({103, 97}), v, 0), "fails peruse");
    set_mode(A("ghost"));
    EXPECT_EQ(press(Ints({103, 247}), v, 0), "ok action_choice 1:v");
    const Term start = V(), l = V(), t = V(), r = V(), bottom = V();
    ASSERT_TRUE(get_line_start_obj(start));
    EXPECT_EQ(label(start), "v");
    ASSERT_TRUE(get_border_offsets(l, t, r, bottom));
    EXPECT_EQ(show(L({l, t, r, bottom})), "[10.500000,4.500000,4.500000,10.500000]");
    initialize_phase();
    forget_highlit_obj(V(), V());
    EXPECT_EQ(press(Ints({103, 97}), top, 0), "fails peruse") << "a model is no ghost's original";
}

TEST_F(SelectPress, ACompartmentAddedOnACloudTakesItsPlaceUnderTheSameIdentifier) {
    const Term cloud = named("cl", "cloud", top);
    shape(cloud, "centre", Ints({40, 180}));
    const Term inflow = arc("in", cloud, b, "flow");
    drain_log();
    set_mode(A("add"));
    set_adding_object(A("compartment"));
    {
        // The abbreviations of the function node's and its influence's
        // classes, then the compartment's; then the deletion mode for its
        // selection.
        ScriptedFrontEnd fe({"result:", "result:", "result:", "result:", "result:Cp", "result:Cp", "result:0"});
        EXPECT_TRUE(click_on(Ints({40, 180}), cloud, I(0)));
    }
    const Term cls = V(), name = V(), centre = V(), focus = V(), from = V();
    EXPECT_TRUE(has_class(cloud, cls));
    EXPECT_EQ(show(cls), "compartment");
    EXPECT_TRUE(has_class_refinement(cloud, of("name", name)));
    EXPECT_EQ(show(name), "Cp1");
    EXPECT_TRUE(get_shape(cloud, A("centre"), centre));
    EXPECT_EQ(show(centre), "[40,180]");
    EXPECT_TRUE(is_connector(inflow, ends(from, b)));
    EXPECT_EQ(label(from), "cl");
    EXPECT_TRUE(fn_of(cloud).is_atom());
    EXPECT_TRUE(has_focus(focus));
    EXPECT_EQ(label(focus), "cl");
    EXPECT_TRUE(deselectable(cloud));
}

// One flow fixture for the pick thresholds.  In T (area [0, 0, 1000,
// 1000]): the flow f from the compartment c1 at (100, 100) to c2 at (700,
// 500), routed with two bends, its bow tie at `along` of its valve fn.  In
// the submodel S (area [0, 0, 400, 300]): the border nodes b1 and b2 at
// the middle of its right side, the flow g from b1 to b2, and the flow h
// from b1 to the compartment k.
class FlowPress : public PressTest {
public:
    void SetUp() override {
        PressTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 1000, 1000}));
        const Term c1 = named("c1", "compartment", top), c2 = named("c2", "compartment", top);
        shape(c1, "centre", Ints({100, 100}));
        shape(c2, "centre", Ints({700, 500}));
        f = arc("f", c1, c2, "flow");
        shape(f, "curve", Ints({500, 1000}));
        fn = node("fn", "function", f);
        const Term s = named("S", "submodel", top);
        shape(s, "bounding_box", Ints({800, 800, 900, 900}));
        shape(s, "internal_extent", Ints({0, 0, 400, 300}));
        const Term b1 = border("b1", s), b2 = border("b2", s), k = named("k", "compartment", s);
        shape(b1, "along", I(0));
        shape(b2, "along", I(0));
        shape(k, "centre", Ints({100, 150}));
        g = arc("g", b1, b2, "flow");
        h = arc("h", b1, k, "flow");
        drain_log();
        route = V();
        EXPECT_TRUE(get_link_route(f, route));  // four points: two bends
    }
    void bowtie_at(const Term& along) {
        no_longer_has_graphical_attribute(fn, A("along"));
        shape(fn, "along", along);
    }
    static Term at(double x, double y) { return L({Term::flt(x), Term::flt(y)}); }
    // The position of the press along f's route, in thousandths.
    double position(double x, double y) const {
        const Term along = V();
        EXPECT_TRUE(closest_centre(at(x, y), route, V(), V(), along));
        return along.deref().is_int() ? static_cast<double>(along.deref().as_int()) : along.deref().as_float();
    }
    // A press on f's route at exactly Pos: the point Pos gives on its
    // segment, then moved by the least steps the arithmetic allows until
    // the route gives Pos itself.
    Term on_route(double pos) const {
        const std::vector<Term> points = lookups::list_items(route);
        const std::size_t n = points.size(), k = static_cast<std::size_t>(pos * (n - 1) / 1000);
        const double t = pos * (n - 1) / 1000 - static_cast<double>(k);
        auto coordinate = [&](std::size_t i, int axis) {
            const Term v = lookups::list_items(points[i])[axis].deref();
            return v.is_int() ? static_cast<double>(v.as_int()) : v.as_float();
        };
        const std::size_t later = n - 1 - k, earlier = n - 2 - k;
        double x = coordinate(later, 0) + t * (coordinate(earlier, 0) - coordinate(later, 0));
        double y = coordinate(later, 1) + t * (coordinate(earlier, 1) - coordinate(later, 1));
        double& moved = coordinate(earlier, 0) != coordinate(later, 0) ? x : y;
        const double towards = (moved == x ? coordinate(earlier, 0) : coordinate(earlier, 1));
        for (int step = 0; step < 100 && position(x, y) != pos; ++step) {
            const bool forward = position(x, y) < pos;
            moved = std::nextafter(moved, forward == (towards > moved) ? towards : -towards);
        }
        EXPECT_NEAR(position(x, y), pos, 1e-9);
        return at(x, y);
    }
    Term f, fn, g, h, route;
};

TEST_F(FlowPress, BowTieKinkAndBorderEndsArePickedWithinTheirThresholds) {
    const struct {
        const char* what;
        int64_t along;  // of the bow tie
        Term point;
        Term link;
        const char* left;
    } cases[] = {
        {"bow tie 99.9 beyond the press", 200, on_route(100.1), f, "ok moving_bowtie 1:f"},
        {"bow tie 100 beyond the press", 200, on_route(100), f, "ok rubberband 1:f"},
        {"bow tie 99.9 behind the press", 0, on_route(99.9), f, "ok moving_bowtie 1:f"},
        {"bow tie 100 behind the press", 0, on_route(100), f, "ok rubberband 1:f"},
        {"kink at 333.5", 900, on_route(333.5), f, "ok moving_kink 1:f"},
        {"no kink at 333", 900, on_route(333), f, "ok rubberband 1:f"},
        {"kink at 666.5", 0, on_route(666.5), f, "ok moving_kink 1:f"},
        {"no kink at 667", 0, on_route(667), f, "ok rubberband 1:f"},
        {"the bow tie before the kink", 500, on_route(500), f, "ok moving_bowtie 1:f"},
        {"both border ends 7.9 away: the destination end", 0, at(392.1, 150), g, "ok moving_finish 1:g"},
        {"7.9 away on the other axis", 0, at(400, 142.1), g, "ok moving_finish 1:g"},
        {"8 away is not near", 0, at(392, 150), g, "ok rubberband 1:g"},
        {"8 away on the other axis", 0, at(400, 158), g, "ok rubberband 1:g"},
        {"the source end", 0, at(392.1, 150), h, "ok moving_start 1:h"},
    };
    // The threshold cases lie exactly on their bounds.
    for (double bound : {100.0, 333.0, 667.0}) {
        const std::vector<Term> p = lookups::list_items(on_route(bound));
        EXPECT_EQ(position(p[0].deref().as_float(), p[1].deref().as_float()), bound);
    }
    for (const auto& c : cases) {
        initialize_phase();
        bowtie_at(I(c.along));
        EXPECT_EQ(press(c.point, c.link, 0), c.left) << c.what;
    }
}

}  // namespace
}  // namespace eng::testing
