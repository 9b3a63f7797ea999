// Ghosts in process: which classes a ghost of the pressed component may
// have, the follow-up when a component's ghost status changes, and a
// component made the ghost of a base, its joining influence drawn where the
// pending link ran and no pending link left on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "editing/ghost_ties.h"
#include "editing/input_link_fixture.h"
#include "editing/parameters.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/ghosts.h"
#include "interaction/press_state.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "session/gesture_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// In T: the compartment c, the variable v, the cloud k standing for c and
// the variable g standing for v (each tied by an influence from its base).
class GhostTypes : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        c = named("c", "compartment", top);
        v = named("v", "variable", top);
        k = node("k", "cloud", top);
        g = node("g", "variable", top);
        arc("ck", c, k, "influence");
        arc("vg", v, g, "influence");
        drain_log();
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    // Every answer as [Start,Type,Base], or nothing.
    Strings answers(const Term& start, const Term& type) {
        const Term base = V();
        const Term shown = L({start, type, base});
        return labels(shown, [&](Cont k) { return ghost_type(start, type, base, k); });
    }
    Term c, v, k, g;
};

TEST_F(GhostTypes, ACompartmentTakesACompartmentOrACloudAndAVariableOnlyAVariable) {
    struct Case {
        const char* pressed;
        Term pressed_id, start, type;
        Strings expected;
    };
    const Case cases[] = {
        {"compartment, open type", c, c, V(), {"[c,compartment,c]", "[c,cloud,c]"}},
        {"compartment, given cloud", c, c, A("cloud"), {"[c,cloud,c]"}},
        {"compartment, given variable", c, c, A("variable"), {}},
        {"cloud ghost of a compartment", k, k, V(), {"[k,compartment,c]", "[k,cloud,c]"}},
        {"variable, open type", v, v, V(), {"[v,variable,v]"}},
        {"variable, given cloud", v, v, A("cloud"), {}},
        {"variable ghost of a variable", g, g, V(), {"[g,variable,v]"}},
        {"open start is the pressed one", c, V(), A("cloud"), {"[c,cloud,c]"}},
        {"another start than the pressed one", c, v, V(), {}},
    };
    for (const Case& t : cases) {
        set_line_start_obj(t.pressed_id);
        EXPECT_EQ(answers(t.start, t.type), t.expected) << t.pressed;
    }
}

TEST_F(GhostTypes, WithoutAPressedComponentNothingIsAccepted) {
    clear_press_state();
    EXPECT_EQ(answers(V(), V()), Strings{});
    EXPECT_EQ(answers(c, A("compartment")), Strings{});
}

TEST_F(GhostTypes, TheFirstAnswerAloneCanSatisfyTheCaller) {
    set_line_start_obj(c);
    const Term type = V(), base = V();
    ASSERT_TRUE(ghost_type(c, type, base, [] { return true; }));
    EXPECT_EQ(label(type) + " " + label(base), "compartment c");
}

// In T: x and its ghost g, which feeds y's equation under the default
// name `old`.
class GhostStatus : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        x = named("x", "variable", top);
        g = node("g", "variable", top);
        y = with_function("y", "variable", top);
        gy = arc("gy", g, fn_of(y), "influence");
        EXPECT_TRUE(add_parameter(gy, I(2), A("role"), term("[use(none, in_hierarchy, old, any)]")));
        refine(fn_of(y), "value", term("old*2"));
        drain_log();
    }
    std::string property(const Term& element, int level, const char* key) {
        const Term value = V();
        return get_av_pair(element, I(level), A(key), value) ? text(value) : "none";
    }
    Term x, g, y, gy;
};

TEST_F(GhostStatus, TheEquationsFedByANewGhostTakeItsBasesName) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    ASSERT_TRUE(make_ghost(g, x, V()));
    EXPECT_TRUE(change_ghosthood(g));
    EXPECT_EQ(property(fn_of(y), 0, "value"), "x*2");
    EXPECT_EQ(property(gy, 2, "role"), "[use(none,in_hierarchy,x,any)]");
}

TEST_F(GhostStatus, AComponentThatAffectsNothingStillSucceeds) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    EXPECT_TRUE(change_ghosthood(y));
    EXPECT_TRUE(change_ghosthood(A("nothing")));
    EXPECT_EQ(property(fn_of(y), 0, "value"), "old*2");
}

// T (drawing area [0, 0, 800, 480]) is shown in window .c1; it holds the
// variables v1 and v2, the submodel A with the variable g inside, and the
// variable h in T, a ghost of v1 by the drawn influence hv.  Every command
// is answered 0.
class Reghosting : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        for (const char* kind : {"submodel", "variable", "influence", "ghost_link", "caption", "text"})
            set_display_depth(A(".c1"), A(kind), I(32));
        set_display_depth(A(".c1"), A("sections"), A("showAll"));
        shape(top, "internal_extent", "[0, 0, 800, 480]");
        create_window(A(".c1"), top);
        make_current(A(".c1"));
        v1 = placed("v1", "variable", 100, 100);
        v2 = placed("v2", "variable", 100, 300);
        h = placed("h", "variable", 400, 100);
        hv = arc("hv", v1, h, "influence");
        shape(hv, "curve", "[0,0]");
        a = node("A", "submodel", top);
        shape(a, "bounding_box", "[500, 250, 600, 350]");
        shape(a, "internal_extent", "[0, 0, 200, 200]");
        g = placed_in(a, "g", "variable", 100, 100);
        drain_log();
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    static void forget() {
        kill_windows();
        clear_press_state();
        facts().clear(Atom("display_depth"), 3);
    }
    Commands reghosted(const Term& ghost, const Term& origin) {
        ScriptedFrontEnd fe(std::vector<std::string>(400, "result:0"));
        EXPECT_TRUE(reghost(ghost, origin));
        return fe.commands();
    }
    // The influence sections that end at an element.
    Strings into(const Term& element) {
        const Term arc_id = V();
        return labels(arc_id, [&](Cont k) { return is_connector(arc_id, ends(V(), element), k); });
    }
    Term v1, v2, h, hv, a, g;
};

TEST_F(Reghosting, AGhostOfAnotherBaseLosesItsOldLinkAndHasOneBase) {
    reghosted(h, v2);
    const Term base = V();
    ASSERT_TRUE(find_base(h, base));
    EXPECT_EQ(label(base), "v2");
    EXPECT_FALSE(is_connector(hv, ends(V(), V()))) << "the old ghost link is gone";
    EXPECT_EQ(into(h).size(), 1u);
}

TEST_F(Reghosting, NoPendingLinkIsLeftDrawnAndTheNewSectionsAreDrawn) {
    const Commands sent = reghosted(g, v1);
    auto drawn_pending = std::find_if(sent.begin(), sent.end(), [](const std::string& c) {
        return c.find("unfinished_line") != std::string::npos && c.find(" delete ") == std::string::npos;
    });
    ASSERT_NE(drawn_pending, sent.end()) << "the pending link is drawn first";
    auto last_pending = std::find_if(sent.rbegin(), sent.rend(), [](const std::string& c) {
        return c.find("unfinished_line") != std::string::npos;
    });
    EXPECT_EQ(*last_pending, ".c1 delete unfinished_line");

    // The chain from v1 enters A at a border node placed where the drawn
    // route met A's edge.
    const Term acting = V();
    ASSERT_EQ(into(g).size(), 1u);
    ASSERT_TRUE(is_connector(acting, ends(V(), g)));
    const Term earlier = V();
    EXPECT_EQ(labels(earlier, [&](Cont k) { return sequence(earlier, acting, k); }).size(), 1u)
        << "one section in T before the one in A";
    const Term base = V();
    ASSERT_TRUE(find_base(g, base));
    EXPECT_EQ(label(base), "v1");
    const Term border = V(), along = V();
    ASSERT_TRUE(is_connector(acting, ends(border, g)));
    ASSERT_TRUE(get_shape(border, A("along"), along));
    ASSERT_TRUE(along.deref().is_int());
    // v1 lies up and to the left of A: the route meets A's upper left edge.
    EXPECT_GT(along.deref().as_int(), 500);
    EXPECT_LT(along.deref().as_int(), 750);
}

TEST_F(Reghosting, AnOriginThatIsNoElementFailsAndDrawsNothing) {
    ScriptedFrontEnd fe(std::vector<std::string>(40, "result:0"));
    EXPECT_FALSE(reghost(h, A("no_such_base")));
    EXPECT_TRUE(is_connector(hv, ends(v1, h))) << "the old tie stays";
}

}  // namespace
}  // namespace eng::testing
