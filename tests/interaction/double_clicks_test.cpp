// Double clicks in process: the canvas double click (modes, the record of
// an element's double click at the same point, the descent into the
// innermost submodel under the pointer) and what a double click on an
// element opens (a submodel's window; nothing for a cloud, a border node
// or a function node); and the role rows' labels and statuses both ways.
// The relation and text dialogs are tested end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/input_link_fixture.h"
#include "editing/parameters.h"
#include "helpers/scripted_front_end.h"
#include "interaction/double_clicks.h"
#include "interaction/element_double_click.h"
#include "model/graphics_vocabulary.h"
#include "model/model_test_support.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/goals.h"
#include "helpers/parsed_terms.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

const char* const depth_keys[] = {"ghost_link", "influence", "variable", "flow",    "compartment",
                                  "submodel",   "caption",   "text",     "sections"};

class DoubleClicks : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        forget();
        create_window(A("w1"), top);
        make_current(A("w1"));
        for (const char* key : depth_keys) set_display_depth(A("w1"), A(key), I(32));
        set_mode(A("select"));
        hooks::set_properties.fill([this](const Term& window, const Term& model) {
            dialogs.push_back(show(window) + " " + label(model));
            return true;
        });
    }
    void TearDown() override {
        hooks::set_properties.reset();
        forget();
        InputLinkTest::TearDown();
    }
    static void forget() {
        kill_windows();
        facts().clear(Atom("display_depth"), 3);
        facts().clear(Atom("doing_double_at"), 2);
        facts().clear(Atom("current_window"), 1);
    }
    // A submodel of T drawn in the box, with its inside 0..100 square.
    Term drawn_submodel(const std::string& name, const Term& container, std::initializer_list<int64_t> box) {
        const Term s = submodel(name, container);
        EXPECT_TRUE(has_new_graphical_attribute(s, of("bounding_box", Ints(box))));
        EXPECT_TRUE(has_new_graphical_attribute(s, of("internal_extent", Ints({0, 0, 100, 100}))));
        return s;
    }
    static Strings records() {
        Strings out;
        const Term x = V(), y = V();
        facts().enumerate(F("doing_double_at", {x, y}), [&] {
            out.push_back(show(x) + "," + show(y));
            return false;
        });
        return out;
    }
    Strings dialogs;
};

TEST_F(DoubleClicks, OnTheCanvasOutsideModeSelectNothingHappens) {
    for (const char* mode : {"add", "move", "ghost", "snap"}) {
        set_mode(A(mode));
        ScriptedFrontEnd fe;
        EXPECT_TRUE(doubleclick(I(120), I(80))) << mode;
        EXPECT_EQ(fe.commands(), Strings{}) << mode;
    }
    EXPECT_EQ(dialogs, Strings{});
}

TEST_F(DoubleClicks, TheCanvasCounterpartOfAnElementsDoubleClickIsConsumedAtExactlyItsPoint) {
    const Term cloud = node("cloud", "cloud", top);
    EXPECT_FALSE(doubleclick_obj(I(120), I(80), cloud));  // a cloud opens nothing; the record stays
    EXPECT_EQ(records(), Strings{"120,80"});
    EXPECT_TRUE(doubleclick(I(120), I(80)));
    EXPECT_EQ(dialogs, Strings{});
    EXPECT_EQ(records(), Strings{});
    // The next one at that point is a canvas double click of its own.
    EXPECT_TRUE(doubleclick(I(120), I(80)));
    EXPECT_EQ(dialogs, Strings{"w1 T"});

    EXPECT_FALSE(doubleclick_obj(I(120), I(80), cloud));
    EXPECT_TRUE(doubleclick(I(121), I(80)));
    EXPECT_EQ(dialogs, (Strings{"w1 T", "w1 T"}));
    EXPECT_EQ(records(), Strings{"120,80"});
    // A float point is not the integer one.
    EXPECT_TRUE(doubleclick(Term::flt(120.0), I(80)));
    EXPECT_EQ(dialogs.size(), 3u);
}

TEST_F(DoubleClicks, TwoElementDoubleClicksLeaveOneRecordTheSecondPoint) {
    const Term cloud = node("cloud", "cloud", top);
    doubleclick_obj(I(1), I(2), cloud);
    doubleclick_obj(I(3), I(4), cloud);
    EXPECT_EQ(records(), Strings{"3,4"});
}

TEST_F(DoubleClicks, TheSubmodelDialogIsForTheInnermostSubmodelUnderThePointer) {
    const Term outer = drawn_submodel("Outer", top, {100, 100, 300, 300});
    drawn_submodel("Inner", outer, {50, 50, 100, 100});
    const Term hidden = drawn_submodel("Hidden", top, {400, 100, 600, 300});
    EXPECT_TRUE(has_new_graphical_attribute(hidden, of("hide_contents", I(1))));
    drawn_submodel("Secret", hidden, {0, 0, 100, 100});
    struct Case {
        int64_t x, y;
        const char* dialog;
    } cases[] = {
        {50, 50, "w1 T"},        // no submodel there
        {150, 150, "w1 Outer"},  // in Outer, outside Inner
        {250, 250, "w1 Inner"},  // Outer's inside point 75, 75
        {450, 150, "w1 Hidden"}, // its contents hidden: Secret is not entered
    };
    for (const Case& c : cases) {
        dialogs.clear();
        EXPECT_TRUE(doubleclick(I(c.x), I(c.y))) << c.x;
        EXPECT_EQ(dialogs, Strings{c.dialog}) << c.x << "," << c.y;
    }
}

TEST_F(DoubleClicks, WithoutAModelOrASubmodelDialogTheCanvasDoubleClickFails) {
    hooks::set_properties.reset();
    EXPECT_ANY_THROW(doubleclick(I(5), I(5)));  // the dialog is not built here yet
    kill_windows();
    EXPECT_FALSE(doubleclick(I(5), I(5)));
}

TEST_F(DoubleClicks, ElementsThatOpenNothingFailAndChangeNothing) {
    const Term v = with_function("v", "variable", top);
    const Term s = submodel("S", top);
    const Term cases[] = {node("cloud", "cloud", top), border("b", s), fn_of(v)};
    drain_log();
    for (const Term& element : cases) {
        ScriptedFrontEnd fe;
        EXPECT_FALSE(doubleclick_on(element)) << label(element);
        EXPECT_EQ(fe.commands(), Strings{}) << label(element);
        EXPECT_TRUE(drain_log().empty()) << label(element);
    }
}

TEST_F(DoubleClicks, ASubmodelGetsAWindowWithTheCurrentWindowsDepthsAndBecomesCurrent) {
    const Term s = drawn_submodel("S", top, {0, 0, 100, 100});
    set_display_depth(A("w1"), A("caption"), I(2));
    set_display_depth(A("w1"), A("sections"), A("showNone"));
    drain_log();
    std::vector<std::string> replies{"result:", "result:S", "result:.s.c"};
    for (int i = 0; i < 40; ++i) replies.push_back("result:");
    ScriptedFrontEnd fe(replies);
    ASSERT_TRUE(doubleclick_on(s));
    const Strings sent = fe.commands();
    ASSERT_GE(sent.size(), 3u);
    // Top-level model, proposed name, title, drawing area, background, 1,
    // the flag 0 of a submodel's window, then the copied depths.
    const std::string& open = sent[2];
    EXPECT_EQ(open.rfind("MainWindowDraw " + show(top) + " .mswindow", 0), 0u) << open;
    EXPECT_EQ(open.substr(open.find(' ', 16 + show(top).size())),
              " {S (S: )} 0 0 100 100 {{white}} 1 0 32 32 32 32 32 32 2 32 showNone");
    EXPECT_TRUE(find_current(A(".s.c")));
    EXPECT_TRUE(shows_model(A(".s.c"), s));
    for (const char* key : depth_keys) {
        const Term d = V(), e = V();
        ASSERT_TRUE(get_display_depth(A(".s.c"), A(key), d)) << key;
        ASSERT_TRUE(get_display_depth(A("w1"), A(key), e)) << key;
        EXPECT_EQ(show(d), show(e)) << key;
    }
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(DoubleClicks, ASubmodelWindowNeedsEveryDisplayDepth) {
    const Term s = drawn_submodel("S", top, {0, 0, 100, 100});
    facts().retractall(F("display_depth", {A("w1"), A("text"), V()}));
    ScriptedFrontEnd fe;
    EXPECT_FALSE(doubleclick_on(s));
    EXPECT_EQ(fe.commands(), Strings{});
}

// The equation dialog ---------------------------------------------------

// The front end's part of the equation dialog stands in as one goal it
// sends while the dialog is open: dialog_stores(Node, Key, Value) stores
// what an accepted reply would.
class EquationDialogs : public DoubleClicks {
public:
    void SetUp() override {
        DoubleClicks::SetUp();
        register_goal("dialog_stores", 3, [](const Term& g) {
            return add_parameter(g.arg(0), Term::integer(0), g.arg(1), g.arg(2));
        });
        refine(top, "eqn_units", A("Yes"));
        for (const char* fact : {"baseline(kg, kg)", "baseline(m, m)"}) facts().assertz(term(fact));
        a = equation("a", "3", "kg");
        y = equation("y", "a", "m");
        w = equation("w", "y", "m");
        arc("a>y", a, fn_of(y), "influence");
        arc("y>w", y, fn_of(w), "influence");
        ghost = named("g", "variable", top);
        EXPECT_TRUE(has_new_graphical_attribute(ghost, of("centre", Ints({10, 10}))));
        drawn_arc("ghosting", y, ghost, "influence");
        drain_log();
    }
    void TearDown() override {
        facts().clear(Atom("baseline"), 2);
        facts().retractall(F("input_links_were", {V()}));
        DoubleClicks::TearDown();
    }
    Term equation(const std::string& name, const char* value, const char* units) {
        const Term v = with_function(name, "variable", top);
        EXPECT_TRUE(has_new_graphical_attribute(v, of("centre", Ints({10, 10}))));
        EXPECT_TRUE(add_parameter(fn_of(v), I(0), A("value"), term(value)));
        EXPECT_TRUE(add_parameter(fn_of(v), I(0), A("units"), term(units)));
        return v;
    }
    static std::string units(const Term& v) {
        const Term u = V();
        return get_av_pair(fn_of(v), I(0), A("units"), u) ? show(u) : "none";
    }
    // The dialog opened on the ghost, the front end storing Key = Value on
    // y's function node while it is open.
    bool accept(const std::string& key, const std::string& value) {
        std::vector<std::string> replies{"call:dialog_stores(" + show(fn_of(y)) + ", " + key + ", " + value + ")"};
        for (int i = 0; i < 60; ++i) replies.push_back("result:");
        ScriptedFrontEnd fe(replies);
        const bool done = doubleclick_on(ghost);
        opened = fe.commands().at(0);
        return done;
    }
    Term a, y, w, ghost;
    std::string opened;
};

TEST_F(EquationDialogs, AGhostOpensItsBasesDialogAndNewUnitsReachWhatDependsOnTheBase) {
    ASSERT_TRUE(accept("units", "kg"));
    EXPECT_EQ(opened, "create_equation w1 {equation_for} y {} {}");
    EXPECT_EQ(units(w), "kg");  // re-derived downstream: the mode was dims
    EXPECT_TRUE(drain_log().empty());  // closed as the move
}

TEST_F(EquationDialogs, ANewEquationTextAloneOnlyRecoloursTheBase) {
    // w's units are stale: a re-derivation would make them m again.
    EXPECT_TRUE(add_parameter(fn_of(w), I(0), A("units"), A("kg")));
    drain_log();
    ASSERT_TRUE(accept("value", "'a + 0'"));
    EXPECT_EQ(units(w), "kg");  // nothing downstream re-derived: the mode was none
}

// Role rows -----------------------------------------------------------------

TEST_F(DoubleClicks, RoleLabelsNameTheWayTheSourceIsReached) {
    const Term rel = relation("owns", submodel("A", top), submodel("B", top));
    struct Case {
        Term pair;
        const char* label;
    } cases[] = {
        {F("-", {A("none"), A("none")}), "without_role"},
        {F("-", {A("outside"), A("none")}), "without_role"},
        {F("-", {A("none"), I(-1)}), "up_hierarchy"},
        {F("-", {A("none"), I(-2)}), "in_8_nbrs"},
        {F("-", {A("none"), I(-3)}), "in_6_nbrs"},
        {F("-", {A("none"), I(-4)}), "in_offspring"},
        {F("-", {rel, I(0)}), "[with_role,owns]"},
    };
    for (const Case& c : cases) {
        const Term l = V();
        ASSERT_TRUE(role_ref_to_msg(c.pair, l)) << c.label;
        EXPECT_EQ(show(l), c.label);
    }
    for (const Term& bad : {F("-", {A("none"), I(-5)}), F("-", {A("none"), A("other")})})
        EXPECT_FALSE(role_ref_to_msg(bad, V())) << show(bad);
}

TEST_F(DoubleClicks, RoleStatusesReadForwardAndBuildTheListsBackward) {
    struct Forward {
        const char* pair;
        const char* suppressed;
        const char* enabled;
        int64_t status;
    } forward[] = {
        {"none - none", "[]", "[]", 1},   {"none - none", "[none]", "[]", 0}, {"none - -2", "[]", "[]", 0},
        {"none - -2", "[]", "[-2]", 1},   {"r - 3", "[3]", "[]", 0},          {"r - 3", "[none]", "[3]", 1},
    };
    for (const Forward& f : forward) {
        const Term s = V();
        ASSERT_TRUE(role_ref_to_stat(T(f.pair), T(f.suppressed), T(f.enabled), s)) << f.pair;
        EXPECT_EQ(show(s), std::to_string(f.status)) << f.pair << " " << f.suppressed << " " << f.enabled;
    }
    // Backward: two rows sharing a reference share one status; a repeat is
    // not added twice.
    const Term suppressed = V(), enabled = V();
    for (const auto& [pair, status] : {std::pair{"none - none", 0}, {"r - 0", 0}, {"q - 0", 0}, {"none - -2", 1},
                                        {"none - -1", 0}, {"none - none", 1}})
        ASSERT_TRUE(role_ref_to_stat(T(pair), suppressed, enabled, I(status))) << pair;
    EXPECT_TRUE(unify(T("[none, 0 | T]"), suppressed));
    EXPECT_TRUE(unify(T("[-2 | T]"), enabled));
    EXPECT_FALSE(role_ref_to_stat(T("none - none"), V(), V(), I(2)));
}

TEST_F(DoubleClicks, AMissingAttributeReadsAsZero) {
    const Term rel = relation("owns", submodel("A", top), submodel("B", top));
    EXPECT_TRUE(add_parameter(rel, I(2), A("exclusive"), I(1)));
    Term v = V();
    ASSERT_TRUE(get_refinement_or_0(rel, I(2), A("exclusive"), v));
    EXPECT_EQ(show(v), "1");
    v = V();
    ASSERT_TRUE(get_refinement_or_0(rel, I(2), A("can_lookup"), v));
    EXPECT_EQ(show(v), "0");
}

}  // namespace
}  // namespace eng::testing
