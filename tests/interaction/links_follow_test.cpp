// Links that follow, the pending link drawn across submodel levels, and
// the new link made from it, in process.  The top-level model T (drawing
// area [0, 0, 800, 480], default box sizes) is shown in window .c1, the
// current window; commands are compared with identifiers shown by their
// labels, every command answered 0 (so flows are routed straight).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/highlights.h"
#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/drawn_routes.h"
#include "interaction/links_follow.h"
#include "interaction/new_links.h"
#include "interaction/pending_chains.h"
#include "interaction/pending_links.h"
#include "interaction/press_state.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Tests build a small model in T, run one action through sent, and compare the commands with
// labels in place of identifiers. The helpers below read what the action left in the session:
// pending routes, highlight levels and the finish object.
class LinksFollow : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        // These depths must be set after forget, which clears the display_depth facts.
        for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "ghost_link",
                                 "caption", "text", "cloud", "relation"})
            set_display_depth(A(".c1"), A(kind), I(32));
        set_display_depth(A(".c1"), A("sections"), A("showAll"));
        named("T", top);
        shape(top, "internal_extent", "[0, 0, 800, 480]");
        create_window(A(".c1"), top);
        make_current(A(".c1"));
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
    Term named(const std::string& label, const Term& id) {
        names_.emplace_back(show(id), label);
        return id.deref();
    }
    Term at(const Term& container, const std::string& label, const char* cls, int x, int y) {
        return named(label, placed_in(container, label, cls, x, y));
    }
    // The box is in T's coordinates and the extent is the submodel's own drawing area; the ratio
    // of the two is the scale at which its inside shows in T. A box 100 wide over an extent of 200
    // halves everything.
    Term submodel(const std::string& label, const char* box, const char* extent) {
        const Term s = named(label, node(label, "submodel", top));
        shape(s, "bounding_box", box);
        shape(s, "internal_extent", extent);
        return s;
    }
    // Influences that feed the host must end at its function node, so the node is made together
    // with its link ".fn>" into the host. Get the node back with fn_of.
    Term with_function(const Term& container, const std::string& label, const char* cls, int x, int y) {
        const Term host = at(container, label, cls, x, y);
        const Term fn = named(label + ".fn", node(label + ".fn", "function", container));
        named(label + ".fn>", arc(label + ".fn>", fn, host, "influence"));
        return host;
    }
    Term influence(const std::string& label, const Term& from, const Term& to) {
        const Term i = named(label, arc(label, from, to, "influence"));
        shape(i, "curve", "[0,0]");
        return i;
    }
    static Term fn_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }
    // Everything sent while `act` ran, identifiers shown by their labels.
    template <class Act>
    Commands sent(Act&& act, bool expect = true) {
        // The front end lasts for this call alone, so the commands returned are those of the
        // action. The many equal replies mean that a test need not know how often the routing
        // preference is asked.
        ScriptedFrontEnd fe(std::vector<std::string>(200, "result:0"));
        EXPECT_EQ(act(), expect);
        Commands commands = fe.commands();
        for (std::string& command : commands) command = labelled(command);
        return commands;
    }
    std::string labelled(std::string text) const {
        auto names = names_;
        // Longer identifiers are replaced first, so that one which begins another does not cut it
        // in two.
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        // The search restarts from the front after each replacement, so a label that contained its
        // own identifier would keep this loop running for ever.
        for (const auto& [id, label] : names)
            for (std::size_t at; (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), label);
        return text;
    }
    // The pending routes, each as Model-Route with labels.
    Strings pending() {
        const Term part = V();
        return labels(part, [&](Cont k) { return get_incomplete(part, k); });
    }
    Strings levels() {
        const Term level = V(), element = V();
        Strings out;
        // Returning false asks for the next highlighted object, so the list holds them all. It is
        // sorted afterwards to keep the tests free of the order in which highlights were made.
        get_highlit_obj(level, element, [&] {
            out.push_back(label(element) + "=" + label(level));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    // Two outcomes must stay apart here: "unset" means that no finish object is recorded, while
    // "none" is a recorded value, left when a candidate was refused.
    std::string finish_object() {
        const Term f = V();
        return get_line_finish_obj(f) ? label(f) : "unset";
    }

private:
    std::vector<std::pair<std::string, std::string>> names_;
};

// A compartment C with an outflow F to the cloud K; the flow's rate (its
// valve) feeds the variable U; U's own function node feeds U.
TEST_F(LinksFollow, AFlowIsRedrawnWholeBeforeTheInfluenceFromItsRateFollows) {
    // The influence r starts on the lower edge of the bow tie: its first y, 116.1504, is the
    // bottom of the box in PutBowTie. It can therefore be placed only once F has its new route.
    // The routing preference is asked three times, before the arrow, the bow tie and the
    // influence, so the number of commands depends on how often a route is worked out.
    const Term c = at(top, "C", "compartment", 100, 100);
    const Term k = at(top, "K", "cloud", 300, 100);
    const Term f = named("F", transfer("F", c, k));
    named("F.valve", valve_of(f));
    const Term u = with_function(top, "U", "variable", 200, 250);
    influence("r", valve_of(f), fn_of(u));
    const std::string routing = "PrefValue custom(flowRouting) flowRouting";
    EXPECT_EQ(sent([&] { return make_links_follow(c); }),
              (Commands{".c1 delete F", routing,
                        "PutFatArrow .c1 { 120.0  104.61538461538  287.60294384836  102.86085911192} 1  100.0 "
                        "incomplete {F}",
                        routing,
                        "PutBowTie .c1  205.9316191166  91.150395588478  218.4316191166  116.15039558848  100.0 {} "
                        "incomplete {F}",
                        "PutText .c1 { 212.1816191166  116.15039558848} {flow} {F fillable editable}  100.0 {{0}} "
                        "incomplete { }",
                        routing,
                        "MoveLine .c1 r { 210.41150960528  116.15039558848  206.0908095583  176.82519779424  "
                        "200.19060376738  242.5024223776}"}))
        << "F redrawn whole, then the influence from its valve moved";
}

// Links that leave U come first, then those that reach its function node. With the curve [0,0] the
// middle point of each line lies halfway between the centres, as (250, 100) does between U at 200
// and B at 300.
TEST_F(LinksFollow, AVariablesInfluencesAreOnlyMovedAndTheOneIntoItsHostIsLeft) {
    const Term a = at(top, "A", "variable", 100, 100);
    const Term u = with_function(top, "U", "variable", 200, 100);
    const Term b = with_function(top, "B", "variable", 300, 100);
    influence("in", a, fn_of(u));
    influence("out", u, fn_of(b));
    EXPECT_EQ(sent([&] { return make_links_follow(u); }),
              (Commands{"MoveLine .c1 out { 207.48754956257  100.43197401323  250.0  100.0  292.51245043743  "
                        "100.43197401323}",
                        "MoveLine .c1 in { 107.48754956257  100.43197401323  150.0  100.0  192.51245043743  "
                        "100.43197401323}"}))
        << "what leaves U, then what reaches its function node; U.fn> is not touched";
}

// A flow whose finish is its own valve, as a damaged file could leave it:
// following it again would never end.
TEST_F(LinksFollow, ALinkHangingOnItselfIsFollowedOnce) {
    const Term c = at(top, "C", "compartment", 100, 100);
    const Term k = at(top, "K", "cloud", 300, 100);
    const Term f = named("F", transfer("F", c, k));
    // F now ends at its own valve, so following what hangs on the valve leads back to F. Nothing
    // is compared below: the test passes by returning, once by way of the compartment and once
    // from the link itself.
    refinish(f, c, k, valve_of(f));
    sent([&] { return make_links_follow(c); });
    sent([&] {
        move_link(f);
        return true;
    });
}

// The influence p from P in T reaches X's function node inside the
// submodel S in two sections, p1 onto S's box and p2 from S's border node.
TEST_F(LinksFollow, AfterUndoTheSectionAcrossTheContainersBorderFollowsToo) {
    const Term s = named("S", node("S", "submodel", top));
    shape(s, "bounding_box", "[300, 100, 400, 200]");
    shape(s, "internal_extent", "[0, 0, 200, 200]");
    const Term p = at(top, "P", "variable", 100, 150);
    const Term x = with_function(s, "X", "variable", 100, 100);
    const Term border = named("pb", node("pb", "border", s));
    // 500 puts the border node on the left side of S, the side that faces P.
    shape(border, "along", "500");
    const Term p1 = influence("p1", p, s), p2 = influence("p2", border, fn_of(x));
    tie(p1, p2);
    // Keeps the tags of the moved lines alone. The prefix "MoveLine .c1 " is 13 characters long,
    // so the tag runs from there to the next space.
    const auto moved = [](const Commands& commands) {
        Strings tags;
        for (const std::string& c : commands)
            if (c.rfind("MoveLine .c1 ", 0) == 0) tags.push_back(c.substr(13, c.find(' ', 13) - 13));
        return tags;
    };
    // X's function node is reached by p2 directly, so the plain call moves that section and stops
    // at the border. The second call also goes on to p1, the section tied to p2 on the other side.
    EXPECT_EQ(moved(sent([&] { return make_links_follow(x); })), Strings{"p2"});
    EXPECT_EQ(moved(sent([&] { return make_any_links_follow(x); })), (Strings{"p2", "p1"}));
}

// V inside submodel A and K inside its sibling B, both in T.
class AcrossSubmodels : public LinksFollow {
public:
    // Both boxes are 100 wide over an extent of 200, so each inside shows at half size, with a gap
    // in T from 200 to 400 for a link to cross. KA shares A with V and K is alone in B, which
    // gives the tests pairs with and without a border between them.
    void SetUp() override {
        LinksFollow::SetUp();
        a = submodel("A", "[100, 100, 200, 200]", "[0, 0, 200, 200]");
        b = submodel("B", "[400, 100, 500, 200]", "[0, 0, 200, 200]");
        v = at(a, "V", "variable", 100, 100);
        k = at(b, "K", "compartment", 100, 100);
        ka = at(a, "KA", "compartment", 60, 60);
    }
    Term a, b, v, k, ka;
};

TEST_F(AcrossSubmodels, AnInfluenceBetweenSiblingSubmodelsLeavesOneAndEntersTheOther) {
    // Each side runs from the end node outward to the submodel just below the common model: V then
    // A, K then B. Drawing the link leaves a pending route in each model it passes through, here
    // A, T and B; they are sorted because their order is not under test.
    const Term common = V(), start_side = V(), finish_side = V();
    ASSERT_TRUE(make_chain(A("influence"), v, k, common, start_side, finish_side));
    EXPECT_EQ(label(common), "T");
    EXPECT_EQ(label(start_side), "[V,A]");
    EXPECT_EQ(label(finish_side), "[K,B]");
    sent([&] { return draw_line_to(v, A("influence"), k); });
    const Term home = V();
    Strings homes = labels(home, [&](Cont k) { return get_incomplete(F("-", {home, V()}), k); });
    std::sort(homes.begin(), homes.end());
    EXPECT_EQ(homes, (Strings{"A", "B", "T"}));
}

// KA and V share the model A, so no border is crossed: A is the common model and each side holds
// the node alone.
TEST_F(AcrossSubmodels, PlainNodesInOneModelMakeAChainOfTwoEnds) {
    const Term common = V(), start_side = V(), finish_side = V();
    ASSERT_TRUE(make_chain(A("flow"), ka, v, common, start_side, finish_side));
    EXPECT_EQ(label(common) + " " + label(start_side) + " " + label(finish_side), "A [KA] [V]");
    EXPECT_EQ(sent([&] { return draw_line_to(a, A("flow"), a); }, false), Commands{})
        << "a chain with two empty sides cannot be drawn";
}

TEST_F(AcrossSubmodels, BackOverTheStartBeforeMovingAwayOnlyClearsTheHighlights) {
    set_line_start_obj(ka);
    initialize_phase();
    ASSERT_TRUE(advance_phase_to(A("action_choice")));
    // A highlight left on B gives the call something to clear. The start KA is then offered as its
    // own finish while the phase is still action_choice: the phase stays, and no finish object or
    // route is recorded.
    sent([&] { return highlight(b, I(2)); });
    const Commands out = sent([&] { return sort_for_finish(ka, A("flow"), I(60), I(60)); });
    EXPECT_EQ(levels(), Strings{});
    EXPECT_TRUE(get_phase(A("action_choice")));
    EXPECT_EQ(finish_object(), "unset");
    EXPECT_EQ(pending(), Strings{});
}

// K lies in B and the pointer at (30, 40) in E, so the link needs three sections, each listed from
// its finish end back to its start. They meet at the borders: (100, 200) in B is (450, 200) in T
// at half scale, and (0, 16.67) in E is (600, 316.67) in T at full scale. E is accepted at level 2
// while the start K shows level 1.
TEST_F(AcrossSubmodels, AFlowRunsIntoASubmodelThatHoldsNothingToEndIt) {
    set_line_start_obj(k);
    initialize_phase();
    ASSERT_TRUE(advance_phase_to(A("action_choice")));
    const Term empty = submodel("E", "[600, 300, 700, 400]", "[0, 0, 100, 100]");
    sent([&] { return sort_for_finish(empty, A("flow"), I(30), I(40)); });
    EXPECT_TRUE(get_phase(A("dragging")));
    const Term x = V(), y = V();
    ASSERT_TRUE(get_current_coords(x, y));
    EXPECT_EQ(show(x) + "," + show(y), "30,40");
    EXPECT_EQ(finish_object(), "E");
    EXPECT_EQ(levels(), (Strings{"E=2", "K=1"}));
    EXPECT_EQ(pending(), (Strings{"-(B,[[100.000000,200.000000],[100.000000,115.000000]])",
                                  "-(E,[[30,40],[0.000000,16.666667]])",
                                  "-(T,[[600.000000,316.666667],[450.000000,200]])"}))
        << "out of B, across T and into E up to the pointer, drawn once";
}

// A flow cannot end at the variable V. The refusal is recorded as "none", and V is the one object
// left highlighted.
TEST_F(AcrossSubmodels, ARefusedCandidateIsShownAtLevelZeroAndNothingEndsTheLink) {
    set_line_start_obj(ka);
    initialize_phase();
    ASSERT_TRUE(advance_phase_to(A("action_choice")));
    sent([&] { return sort_for_finish(v, A("flow"), I(100), I(100)); });
    EXPECT_EQ(finish_object(), "none");
    EXPECT_EQ(levels(), Strings{"V=0"});
}

// The result comes back through the last argument. A flow that ends on a submodel gets a new cloud
// at the current coordinates, read in that submodel's own drawing area.
TEST_F(AcrossSubmodels, TheTerminatorOfANewLink) {
    const Term t = V();
    set_current_coords(I(150), I(150));
    sent([&] {
        make_terminator(A("flow"), b, t);
        return true;
    });
    ASSERT_FALSE(t.deref().is_var()) << "a cloud inside B";
    EXPECT_TRUE(find_type(t, A("cloud")));
    const Term centre = V();
    ASSERT_TRUE(get_shape(t, A("centre"), centre));
    EXPECT_EQ(show(centre), "[150,150]");

    // A drawing area of 4 by 4 cannot hold a cloud. The result then stays unbound, which a caller
    // must tell apart from a terminator that was found.
    const Term tiny = submodel("S", "[600, 300, 610, 310]", "[0, 0, 4, 4]");
    set_current_coords(I(2), I(2));
    const Term none = V();
    sent([&] {
        make_terminator(A("flow"), tiny, none);
        return true;
    });
    EXPECT_TRUE(none.deref().is_var()) << "no room for a cloud";

    // An influence cannot end at the compartment itself, so a function node is made for it;
    // implicit_function finds that same node afterwards.
    const Term fn = V();
    sent([&] {
        make_terminator(A("influence"), k, fn);
        return true;
    });
    const Term made = V();
    ASSERT_TRUE(implicit_function(k, made));
    EXPECT_EQ(show(fn), show(made)) << "the function node made for K";

    // A relation may end at the submodel, so B comes back unchanged and nothing is made.
    const Term r = V();
    make_terminator(A("relation"), b, r);
    EXPECT_EQ(label(r), "B");
    // Drops the current coordinates set above. With no place to put a cloud, the flow ends at B
    // itself.
    clear_press_state();
    const Term plain = V();
    make_terminator(A("flow"), b, plain);
    EXPECT_EQ(label(plain), "B") << "no current coordinates";
}

TEST_F(AcrossSubmodels, InstantLinksOutrankTheMode) {
    facts().assertz(term("mode_is(add)"));
    facts().assertz(term("adding_object_is(submodel)"));
    const Term cls = V();
    ASSERT_TRUE(doing_add(cls));
    EXPECT_EQ(show(cls), "submodel");
    // The mode facts are still there, yet the class given is now influence and asking for submodel
    // fails: the instant link hides the mode instead of adding a second answer. After
    // clear_press_state neither source is left.
    facts().assertz(term("instant_link(influence)"));
    const Term instant = V();
    ASSERT_TRUE(doing_add(instant));
    EXPECT_EQ(show(instant), "influence");
    EXPECT_FALSE(doing_add(A("submodel")));
    clear_press_state();
    EXPECT_FALSE(doing_add(V()));
}

// A flow from KA in A to K in B, drawn crossing A's border at its top and
// B's at its bottom.
TEST_F(AcrossSubmodels, ANewFlowTakesTheDrawnRoutesAndItsBowTieOpensItsCaption) {
    // The pending routes stand in for a drag, each listed from its finish end to its start. A's
    // route leaves at (100, 0), its top, and B's comes in at (100, 200), its bottom. The route in
    // T touches other sides, the right of A and the left of B, so the test can tell which routes
    // place the border nodes.
    add_incomplete(F("-", {a, term("[[100, 0], [80, 30], [60, 60]]")}));
    add_incomplete(F("-", {top, term("[[400, 150], [300, 150], [200, 150]]")}));
    add_incomplete(F("-", {b, term("[[100, 100], [50, 150], [100, 200]]")}));
    sent([&] { return tie_ends(A("flow"), ka, k); });
    const Term focus = V(), base = V(), section = V();
    ASSERT_TRUE(has_focus(focus));
    ASSERT_TRUE(find_base(focus, base));
    EXPECT_EQ(show(focus), show(base)) << "only the bow-tie section";
    std::vector<Term> flows{focus.deref()};
    // Returning false makes sequence go on to the next section. It is asked in both directions
    // from the focused section, since that one may lie anywhere in the chain; with itself that
    // makes three, one for each model crossed.
    const auto add = [&] {
        flows.push_back(section.deref());
        return false;
    };
    sequence(section, focus, add);
    sequence(focus, section, add);
    ASSERT_EQ(flows.size(), 3u);
    for (const Term& f : flows) {
        const Term curve = V();
        ASSERT_TRUE(get_shape(f, A("curve"), curve));
        EXPECT_EQ(show(curve), "[550,1000]");
    }
    Strings alongs;
    for (const Term& s : {a, b}) {
        const Term border = V(), along = V();
        // Visits the parts of the submodel and keeps its border nodes. The positions 750 and 250
        // are the top and the bottom, as drawn inside A and B; the route in T would have given 0
        // and 500.
        has_part(s, border, [&] {
            if (border_node(border) && get_shape(border, A("along"), along))
                alongs.push_back(label(s) + ":" + show(along));
            return false;
        });
    }
    EXPECT_EQ(alongs, (Strings{"A:750", "B:250"}));
}

// The angle is taken from the middle of the box, (10, 10). The point (20, 9.95) lies slightly
// above east, at about 999.2 thousandths, and gives 999; (20, 9.9) is at about 998.4 and gives
// 998. The middle itself has no direction and counts as 0.
TEST(PositionsAroundABox, ThousandthsOfATurnFromEastTowardSouth) {
    const struct {
        const char* point;
        int64_t position;
    } cases[] = {
        {"[20, 10]", 0},    {"[10, 20]", 250}, {"[0, 10]", 500},       {"[10, 0]", 750},
        {"[10, 10]", 0},    {"[20, 9.95]", 999}, {"[20, 9.9]", 998},   {"[0, 10.0]", 500},
    };
    for (const auto& c : cases) {
        const Term p = Term::var();
        ASSERT_TRUE(get_posn_around(term(c.point), term("[0, 0, 20, 20]"), p)) << c.point;
        EXPECT_EQ(show(p), std::to_string(c.position)) << c.point;
    }
    // A coordinate that is not a number makes the call fail quietly, without raising an error.
    EXPECT_FALSE(get_posn_around(term("[a, 1]"), term("[0, 0, 20, 20]"), Term::var()));
    // The centre is measured from the midpoint of the first two points, (5, 10): 8 - 5 is 3 and 3
    // - 10 is -7. The result is a float even though all the inputs are integers.
    const Term r = Term::var();
    ASSERT_TRUE(relativize_centre(term("[0, 0]"), term("[10, 20]"), term("[8, 3]"), r));
    EXPECT_EQ(show(r), "[3.000000,-7.000000]") << "floats, shown with six places";
    EXPECT_TRUE(r.deref().arg(0).deref().is_float());
}

}  // namespace
}  // namespace eng::testing
