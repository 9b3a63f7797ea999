// Selecting and deselecting through do_colours/2, in process: the levels
// left on one small model (read as label=level, sorted), the command
// stream of one selection, the halo under its settings, and the queries
// the walks rest on.  The preference deleteEndToEnd is answered by a
// scripted front end; without windows only its PrefValue is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/deletion_marking.h"
#include "interaction/halo.h"
#include "interaction/selection_colours.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/error.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The model T:
//   C1 -F1-> K1: a compartment's flow to a cloud with no other link;
//   C2 -F2-> C3: a flow between two compartments;
//   K2 -F3-> C4 and K2 -F4-> C5: a cloud with two flows;
//   A -i1-> V.fn, V.fn -> V, V -i2-> B.fn, B.fn -> B: a variable whose
//     equation uses A and which B uses;
//   G -g1-> G1, G -g2-> G2: a variable with two ghosts;
//   W -j-> KC.fn, KC -g3-> KG, KC -i3-> U.fn: a compartment fed by W, with
//     a ghost KG, feeding the variable U;
//   submodel S1 holding submodel S2; P -p1-> S1, S1/pb1 -p2-> S2,
//     S2/pb2 -p3-> X.fn: one influence chain across both borders;
//     Q -q1-> S1, S1/qb1 -q2-> S2, then S2/qb2 -q3-> Y.fn and
//     S2/qb2 -q4-> Z.fn: a chain that branches inside S2.
class SelectionColours : public RouteModelTest {
public:
    // Builds the model afresh for each test, after the base fixture and after forget(), so no
    // window, level or halo setting from an earlier test can colour the new elements.
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        c1 = placed("C1", "compartment", 10, 10);
        k1 = placed("K1", "cloud", 60, 10);
        f1 = transfer("F1", c1, k1);
        c2 = placed("C2", "compartment", 10, 50);
        c3 = placed("C3", "compartment", 60, 50);
        f2 = transfer("F2", c2, c3);
        k2 = placed("K2", "cloud", 10, 90);
        c4 = placed("C4", "compartment", 60, 90);
        c5 = placed("C5", "compartment", 60, 130);
        f3 = transfer("F3", k2, c4);
        f4 = transfer("F4", k2, c5);
        a = placed("A", "variable", 10, 170);
        v = with_function("V", "variable", top, 60, 170);
        b = with_function("B", "variable", top, 110, 170);
        i1 = influence("i1", a, fn_of(v));
        i2 = influence("i2", v, fn_of(b));
        g = placed("G", "variable", 10, 210);
        g1 = placed("G1", "variable", 60, 210);
        g2 = placed("G2", "variable", 110, 210);
        influence("g1", g, g1);
        influence("g2", g, g2);
        w = placed("W", "variable", 10, 250);
        kc = with_function("KC", "compartment", top, 60, 250);
        kg = placed("KG", "variable", 110, 250);
        u = with_function("U", "variable", top, 160, 250);
        j = influence("j", w, fn_of(kc));
        influence("g3", kc, kg);
        influence("i3", kc, fn_of(u));
        s1 = placed("S1", "submodel", 200, 200);
        s2 = placed_in(s1, "S2", "submodel", 50, 50);
        p = placed("P", "variable", 150, 300);
        x = with_function("X", "variable", s2, 10, 10);
        // The border nodes stay local here because no field needs them. Each one is where a chain
        // carries on inside its submodel: p1 ends at S1 itself, while p2 starts at pb1 within S1.
        const Term pb1 = node("pb1", "border", s1), pb2 = node("pb2", "border", s2);
        p1 = influence("p1", p, s1);
        p2 = influence("p2", pb1, s2);
        p3 = influence("p3", pb2, fn_of(x));
        // Ties the sections into one chain. p1, p2 and p3 are three separate links, and the
        // end-to-end cases below expect a walk to pass from one to the next.
        tie(p1, p2);
        tie(p2, p3);
        q = placed("Q", "variable", 150, 350);
        y = with_function("Y", "variable", s2, 10, 30);
        z = with_function("Z", "variable", s2, 10, 50);
        const Term qb1 = node("qb1", "border", s1), qb2 = node("qb2", "border", s2);
        q1 = influence("q1", q, s1);
        q2 = influence("q2", qb1, s2);
        q3 = influence("q3", qb2, fn_of(y));
        q4 = influence("q4", qb2, fn_of(z));
        tie(q1, q2);
        tie(q2, q3);
        // q2 is tied to two following sections, which is what makes this chain branch: q1 and q2
        // form the trunk shared by q3 and q4.
        tie(q2, q4);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Drops the windows and the two facts that outlive a test: the levels and the halo settings.
    // It runs both before and after each test, so neither a neighbour's leftovers nor this test's
    // own can change a result.
    static void forget() {
        kill_windows();
        facts().clear(Atom("lit_obj_is"), 2);
        facts().clear(Atom("halo_is"), 2);
    }

    // Makes a host and a function node labelled after it, such as V and V.fn, in the same
    // container, then joins them with an influence running from the node to the host. That arc
    // gets no curve, unlike those made by influence().
    Term with_function(const std::string& label, const char* cls, const Term& container, int x, int y) {
        const Term host = placed_in(container, label, cls, x, y);
        const Term fn = node(label + ".fn", "function", container);
        arc(label + ".fn>", fn, host, "influence");
        return host;
    }
    // Looks up the function node of a host through the query under use instead of keeping it from
    // with_function(). A failed lookup only records a test failure, and the unbound variable is
    // then returned.
    static Term fn_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }
    // Adds the curve attribute that a plain arc() call leaves out, here with zero offsets.
    Term influence(const std::string& label, const Term& from, const Term& to) {
        const Term i = arc(label, from, to, "influence");
        shape(i, "curve", "[0,0]");
        return i;
    }

    // do_colours/2 with the preference answered; "fails" when it fails.
    static std::string colour(const Term& object, const char* mode, const char* preference = "0") {
        // A new front end is scripted for each call with exactly one reply, since do_colours asks
        // for the preference every time. A test of several steps must therefore go through here
        // once per step.
        ScriptedFrontEnd fe({std::string("result:") + preference});
        return do_colours(object, A(mode)) ? "" : "fails";
    }
    // Every highlight as label=level, sorted.
    Strings levels() {
        // Returning false from the continuation asks for the next solution, so the query runs
        // through all the levels instead of stopping at the first.
        const Term level = V(), element = V();
        Strings out;
        get_highlit_obj(level, element, [&] {
            out.push_back(label(element) + "=" + label(level));
            return false;
        });
        // Sorting makes the result independent of the order in which levels were set. The order is
        // that of the characters, so "G1=2" comes before "G=0" because '1' sorts before '=', and
        // capitals come before small letters.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Sets both directions together, so that a case does not depend on what the one before it left
    // in either.
    static void halo(int back, int fwd) {
        set_halo(A("w1"), A("back"), I(back));
        set_halo(A("w1"), A("fwd"), I(fwd));
    }

    // g1 and g2 are the ghost nodes labelled G1 and G2. The links labelled g1 and g2 have no field
    // and show up only by label in the expected levels, as does g3.
    Term c1, k1, f1, c2, c3, f2, k2, c4, c5, f3, f4, a, v, b, i1, i2, g, g1, g2, w, kc, kg, u, j, s1, s2, p, x, p1,
        p2, p3, q, y, z, q1, q2, q3, q4;
};

// One call of do_colours in a case: the object and the mode, "seln" to select or "base" to
// deselect.
struct Step {
    Term object;
    const char* mode;
};

// In the expected levels, 0 is what was selected and 1 is what goes along with it; an element
// without a level is not listed. A flow rises from 1 to 0 only when both its ends are at 0:
// selecting C2 gives F2=1, adding C3 gives F2=0, and deselecting C3 returns it to 1.
TEST_F(SelectionColours, ASelectionMarksWhatItsDeletionTakesAlong) {
    // Two rules explain most rows. A cloud is marked only when no unmarked link is left on it: C4
    // alone leaves K2 dark because of F4, while C4 and C5 together doom both flows. End to end, a
    // section is marked only when every section it feeds is marked: Y alone gives q3=1, and adding
    // Z marks q4 and then the trunk q2 and q1.
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* preference;
        Strings levels;
    } cases[] = {
        {"a compartment with a flow to a lone cloud", {{c1, "seln"}}, "0", {"C1=0", "F1=1", "K1=1"}},
        {"deselected, all three return to normal", {{c1, "seln"}, {c1, "base"}}, "0", {}},
        {"a cloud with another flow is not marked", {{c4, "seln"}}, "0", {"C4=0", "F3=1"}},
        {"both ends of a flow, start first", {{c2, "seln"}, {c3, "seln"}}, "0", {"C2=0", "C3=0", "F2=0"}},
        {"both ends of a flow, finish first", {{c3, "seln"}, {c2, "seln"}}, "0", {"C2=0", "C3=0", "F2=0"}},
        {"one end deselected again: the flow goes back to 1",
         {{c2, "seln"}, {c3, "seln"}, {c3, "base"}},
         "0",
         {"C2=0", "F2=1"}},
        {"a link alone goes to 1", {{f2, "seln"}}, "0", {"F2=1"}},
        {"a link alone with a lone cloud at its end", {{f1, "seln"}}, "0", {"F1=1", "K1=1"}},
        {"a component with inputs: its influences, not their far ends", {{v, "seln"}}, "0",
         {"V=0", "i1=1", "i2=1"}},
        {"selecting twice changes nothing", {{v, "seln"}, {v, "seln"}}, "0", {"V=0", "i1=1", "i2=1"}},
        {"a cloud deselected while its links stay doomed keeps 1",
         {{c4, "seln"}, {c5, "seln"}, {k2, "seln"}, {k2, "base"}},
         "0",
         {"C4=0", "C5=0", "F3=1", "F4=1", "K2=1"}},
        {"end to end: every section back to the source", {{x, "seln"}}, "1", {"X=0", "p1=1", "p2=1", "p3=1"}},
        {"section by section: only the section reached", {{x, "seln"}}, "0", {"X=0", "p3=1"}},
        {"a stray preference counts as 0", {{x, "seln"}}, "2", {"X=0", "p3=1"}},
        {"end to end: both ends of a chain select every section",
         {{x, "seln"}, {p, "seln"}},
         "1",
         {"P=0", "X=0", "p1=0", "p2=0", "p3=0"}},
        {"end to end: one end deselected marks every section again",
         {{x, "seln"}, {p, "seln"}, {x, "base"}},
         "1",
         {"P=0", "p1=1", "p2=1", "p3=1"}},
        {"end to end: the finish deselected takes the whole chain back",
         {{x, "seln"}, {x, "base"}},
         "1",
         {}},
        {"end to end: an earlier section feeding an unmarked branch stays", {{y, "seln"}}, "1", {"Y=0", "q3=1"}},
        {"end to end: once every branch is marked the trunk goes too",
         {{y, "seln"}, {z, "seln"}},
         "1",
         {"Y=0", "Z=0", "q1=1", "q2=1", "q3=1", "q4=1"}},
        {"end to end: a submodel leaves the chains through its box", {{s2, "seln"}}, "1", {"S2=0"}},
        {"section by section: a submodel takes both sides of its border",
         {{s2, "seln"}},
         "0",
         {"S2=0", "p2=1", "p3=1", "q2=1", "q3=1", "q4=1"}},
    };
    for (const auto& c : cases) {
        // Only the levels are cleared between cases. The model is never changed by colouring, so
        // one fixture serves all the rows.
        facts().clear(Atom("lit_obj_is"), 2);
        // The steps build on each other, so a failing step ends the whole test, whereas a wrong
        // result below still lets the later cases run.
        for (const Step& s : c.steps) ASSERT_EQ(colour(s.object, s.mode, c.preference), "") << c.what;
        EXPECT_EQ(levels(), c.levels) << c.what;
    }
}

TEST_F(SelectionColours, OneSelectionSendsThePreferenceThenEachColourInTurn) {
    // ColorSymbol commands need a window to go to; the other tests here create none and look only
    // at the stored levels.
    create_window(A("w1"), top);
    {
        // Five replies: one for the preference and four for the colour commands. The enclosing
        // block ends this front end's life before the second one is set up.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(5));
        ASSERT_TRUE(do_colours(c1, A("seln")));
        auto colour_of = [&](const Term& e, const char* style, const char* key) {
            return "ColorSymbol w1 " + show(e) + " " + style + " unchanged " + key;
        };
        // C1 is sent twice. It first takes the highlight colour, its flow and the lone cloud
        // follow, and only then does it change to the select colour, so its last command is the
        // one that shows it as selected.
        EXPECT_EQ(fe.commands(), (Commands{"PrefValue custom(deleteEndToEnd) deleteEndToEnd",
                                           colour_of(c1, "compartment", "highlight"),
                                           colour_of(f1, "flow", "highlight"), colour_of(k1, "cloud", "highlight"),
                                           colour_of(c1, "compartment", "select")}));
    }
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(5));
    // Deselects in the state left by the selection above, so C1, F1 and K1 all have a level to
    // lose.
    ASSERT_TRUE(do_colours(c1, A("base")));
    EXPECT_EQ(levels(), Strings{});
    const Commands sent = fe.commands();
    ASSERT_EQ(sent.size(), 5u);
    // Index 0 is the preference query. C1 steps down from select to highlight before anything is
    // returned to normal, the mirror image of its selection.
    EXPECT_EQ(sent[1], "ColorSymbol w1 " + show(c1) + " compartment unchanged highlight");
    // The remaining three commands are only required not to highlight; their exact colour and
    // order are left open.
    for (std::size_t n = 2; n < 5; ++n) EXPECT_EQ(sent[n].rfind(" highlight"), std::string::npos) << sent[n];
}

// The preference is read before the mode is looked at. An unknown mode therefore still costs one
// query, and then the call fails without touching a level.
TEST_F(SelectionColours, AnotherModeFailsAfterThePreferenceAndColoursNothing) {
    ScriptedFrontEnd fe({"result:0"});
    EXPECT_FALSE(do_colours(c1, A("other")));
    EXPECT_EQ(levels(), Strings{});
    EXPECT_EQ(fe.commands(), Commands{"PrefValue custom(deleteEndToEnd) deleteEndToEnd"});
}

// An error reply surfaces as an exception and not as plain failure. Because the preference comes
// first, nothing has been coloured that would have to be undone.
TEST_F(SelectionColours, AnErrorReadingThePreferenceColoursNothing) {
    ScriptedFrontEnd fe({"error:no such preference"});
    EXPECT_THROW(do_colours(c1, A("seln")), EngineError);
    EXPECT_EQ(levels(), Strings{});
}

// Level 2 is the halo. It adds to the levels 0 and 1 without overwriting them: with KC and U both
// selected, KC stays 0 although U would light it from behind.
TEST_F(SelectionColours, TheHaloLightsOnlyWhatHasNoLevel) {
    // Ghosts and their base light each other even at 0 and 0. The two numbers count steps along
    // influences: from U, back 1 reaches KC and so its ghost KG, and back 2 goes on to W and also
    // lights the links j and g3 on the way. i3 keeps its 1 because the selection had already
    // marked it.
    const struct {
        const char* what;
        int back, fwd;
        std::vector<Step> steps;
        Strings levels;
    } cases[] = {
        {"0 and 0: a component lights its ghosts", 0, 0, {{g, "seln"}}, {"G1=2", "G2=2", "G=0", "g1=1", "g2=1"}},
        {"0 and 0: a ghost lights its base and the other ghost", 0, 0, {{g1, "seln"}}, {"G1=0", "G2=2", "G=2", "g1=1"}},
        {"back 1: the feeding compartment and its ghost; the influence stays 1",
         1,
         0,
         {{u, "seln"}},
         {"KC=2", "KG=2", "U=0", "i3=1"}},
        {"back 2: what feeds the compartment too",
         2,
         0,
         {{u, "seln"}},
         {"KC=2", "KG=2", "U=0", "W=2", "g3=2", "i3=1", "j=2"}},
        {"fwd 1 works downstream", 0, 1, {{w, "seln"}}, {"KC=2", "KG=2", "W=0", "j=1"}},
        {"a halo never replaces a level", 1, 0, {{kc, "seln"}, {u, "seln"}},
         {"KC=0", "KG=2", "U=0", "W=2", "g3=1", "i3=0", "j=1"}},
        {"deselecting takes the halo back", 1, 0, {{u, "seln"}, {u, "base"}}, {}},
        {"a deselected ghost is lit by its selected base; the halo it took back stays dark",
         0,
         0,
         {{g, "seln"}, {g1, "seln"}, {g1, "base"}},
         {"G1=2", "G=0", "g1=1", "g2=1"}},
    };
    for (const auto& c : cases) {
        facts().clear(Atom("lit_obj_is"), 2);
        // The settings must be in place before the steps, as the halo is worked out while each
        // object is selected or deselected.
        halo(c.back, c.fwd);
        for (const Step& s : c.steps) ASSERT_EQ(colour(s.object, s.mode), "") << c.what;
        EXPECT_EQ(levels(), c.levels) << c.what;
    }
}

// update_halo works from the objects marked at that moment and the current settings, with no new
// selection. The levels 0 and 1 come through each call unchanged.
TEST_F(SelectionColours, UpdatingTheHaloKeepsOnlyWhatTheMarkedObjectsStillLight) {
    halo(2, 0);
    ASSERT_EQ(colour(u, "seln"), "");
    ASSERT_EQ(colour(g, "seln"), "");
    // Back at 0, U no longer lights KC, KG, W, j or g3. The ghosts G1 and G2 stay, since G lights
    // them without any steps.
    halo(0, 0);
    update_halo(A("w1"));
    EXPECT_EQ(levels(), (Strings{"G1=2", "G2=2", "G=0", "U=0", "g1=1", "g2=1", "i3=1"}));
    // Raising the setting shows that the update also adds: KC and KG return, while W, two steps
    // back from U, stays dark.
    halo(1, 0);
    update_halo(A("w1"));
    EXPECT_EQ(levels(), (Strings{"G1=2", "G2=2", "G=0", "KC=2", "KG=2", "U=0", "g1=1", "g2=1", "i3=1"}));
    facts().clear(Atom("lit_obj_is"), 2);
    // A halo level set by hand with no object at 0 or 1 to account for it.
    set_highlit_obj(I(2), a);
    update_halo(A("w1"));
    EXPECT_EQ(levels(), Strings{}) << "nothing marked: every target colour goes";
}

TEST_F(SelectionColours, LitByHoldsForTheSamePairsWhicheverSideIsKnown) {
    halo(1, 1);
    const Term lit = V(), source = V();
    // Runs the relation with the source known and what it lights open. The same object may be
    // found by more than one path, so duplicates are removed before the comparison.
    Strings forwards = labels(lit, [&](Cont k) { return lit_by(kc, lit, k); });
    std::sort(forwards.begin(), forwards.end());
    forwards.erase(std::unique(forwards.begin(), forwards.end()), forwards.end());
    EXPECT_EQ(forwards, (Strings{"KG", "U", "W", "g3", "i3", "j"}));
    // With one step each way the relation holds in both directions: KC is ahead of W, and W is
    // behind KC.
    EXPECT_TRUE(lit_by(w, kc));
    EXPECT_TRUE(lit_by(kc, w));
    EXPECT_FALSE(lit_by(kc, kc)) << "no object lights itself";
    EXPECT_FALSE(lit_by(a, kc));
    // The same relation searched from the other side, with the lit object known. Only KC's
    // presence and U's absence are checked, so further sources do not disturb the test.
    Strings lighting = labels(source, [&](Cont k) { return lit_by(source, u, k); });
    EXPECT_TRUE(std::find(lighting.begin(), lighting.end(), "KC") != lighting.end());
    EXPECT_TRUE(std::find(lighting.begin(), lighting.end(), "U") == lighting.end());
}

// Doomed means level 0 or 1; the levels 2 and 3 given to B and G do not count, nor does having
// none, as with W.
TEST_F(SelectionColours, DoomedGivesTheMarkedInTheOrderTheirLevelsWereSet) {
    set_highlit_obj(I(1), a);
    set_highlit_obj(I(2), b);
    set_highlit_obj(I(0), v);
    set_highlit_obj(I(3), g);
    // Giving A a second level replaces its first and moves it behind V, which is why the expected
    // order is V, A and A appears once.
    set_highlit_obj(I(0), a);
    const Term e = V();
    EXPECT_EQ(labels(e, [&](Cont k) { return doomed(e, k); }), (Strings{"V", "A"}));
    EXPECT_TRUE(doomed(v));
    EXPECT_FALSE(doomed(b));
    EXPECT_FALSE(doomed(w));
}

TEST_F(SelectionColours, VisibleElementsAndLocalEnds) {
    // SetUp keeps no handle on the border node, so it is read back as the start of p3.
    const Term pb2 = V();
    ASSERT_TRUE(is_connector(p3, F("to", {F("from", {pb2}), V()})));
    const Term out = V();
    auto visible = [&](const Term& e) { return labels(out, [&](Cont k) { return get_visible(e, out, k); }); };
    EXPECT_EQ(visible(v), Strings{"V"});
    EXPECT_EQ(visible(fn_of(v)), Strings{"V"}) << "an implicit function node stands for its host";
    EXPECT_EQ(visible(valve_of(f1)), Strings{"F1"}) << "a valve stands for its flow";
    EXPECT_EQ(visible(pb2), Strings{"S2"}) << "a border node stands for its submodel";
    EXPECT_EQ(visible(node("free", "function", top)), Strings{}) << "a free function node";

    const Term start = V(), host = V();
    auto ends = [&](const Term& link) {
        // Both ends are collected as one pair, so a start cannot be matched with the finish of
        // another solution. Only the finish is turned into its host: p3 still starts at pb2
        // itself.
        return labels(L({start, host}), [&](Cont k) { return local_ends(link, start, host, k); });
    };
    EXPECT_EQ(ends(i1), Strings{"[A,V]"}) << "a link into a function node ends at its host";
    EXPECT_EQ(ends(f2), Strings{"[C2,C3]"});
    EXPECT_EQ(ends(p3), Strings{"[pb2,X]"});
    EXPECT_EQ(ends(v), Strings{}) << "not a link";
}

// The checks share state and their order matters. C1 has no level at first, and ends at 0 after
// the call under seln, and the match checks further down rely on that.
TEST_F(SelectionColours, TheStatusRulesOfOneElement) {
    EXPECT_TRUE(depends_on_links(k1));
    EXPECT_FALSE(depends_on_links(c1));
    // The direction to brings an element to the reference state and from takes it away. The result
    // tells whether anything changed, so asking for a state already reached fails.
    EXPECT_FALSE(change_delete_status(c1, WalkDirection::to, Reference::base)) << "already at the reference";
    EXPECT_TRUE(change_delete_status(c1, WalkDirection::from, Reference::base));
    EXPECT_FALSE(change_delete_status(c1, WalkDirection::from, Reference::base)) << "changed once only";
    EXPECT_TRUE(change_delete_status(c1, WalkDirection::to, Reference::seln));
    EXPECT_EQ(levels(), Strings{"C1=0"});
    // Under base a cloud does not count; under seln every end does.
    EXPECT_TRUE(match_delete_status({k1, c2}, WalkDirection::to, Reference::base));
    // C1 at level 0 spoils a match to base, and for the same reason the match from base holds
    // next, although C2 has no level: one end away from base is enough.
    EXPECT_FALSE(match_delete_status({c1, c2}, WalkDirection::to, Reference::base));
    EXPECT_TRUE(match_delete_status({c1, c2}, WalkDirection::from, Reference::base));
    // K1 has no level and here it counts as an end, so the pair is not wholly selected.
    EXPECT_FALSE(match_delete_status({c1, k1}, WalkDirection::to, Reference::seln));
    EXPECT_FALSE(keep_only_if_links_stay(c1, Reference::base)) << "not a cloud";
    EXPECT_FALSE(keep_only_if_links_stay(k1, Reference::base)) << "to stay, but no level to clear";
}

TEST_F(SelectionColours, TheChainStepsHandOutEachSectionAsItChanges) {
    // The starting section is marked by hand because the walk changes only the sections beyond it.
    set_highlit_obj(I(1), p3);
    Strings back;
    adjust_link_backwards(p3, WalkDirection::from, Reference::base, [&](const Term& s) {
        // Records how many levels exist at each hand-out. p3 accounts for one, so p2 arrives at 2
        // and p1 at 3; a walk that changed everything first would show 3 twice.
        back.push_back(label(s) + ":" + std::to_string(levels().size()));
        return false;
    });
    EXPECT_EQ(back, (Strings{"p2:2", "p1:3"})) << "each handed out just after it changed";

    facts().clear(Atom("lit_obj_is"), 2);
    Strings forward;
    adjust_link_forwards(q1, WalkDirection::from, Reference::base, [&](const Term& s) {
        forward.push_back(label(s));
        return false;
    });
    EXPECT_EQ(forward.size(), 3u);
    EXPECT_EQ(forward[0], "q2") << "depth first";
    Strings rest(forward.begin() + 1, forward.end());
    // q3 and q4 are sibling branches whose order is not promised, so they are sorted before the
    // comparison.
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (Strings{"q3", "q4"}));

    // Back to the reference state only through a chain end whose host is
    // not doomed: Z's section stays.
    set_highlit_obj(I(1), z);
    Strings undoomed;
    // Takes back the levels the forward walk just set. Y is not doomed, so q3 and the q2 leading
    // to it return to base, while q4 keeps its 1 because Z is marked.
    adjust_link_forwards(q1, WalkDirection::to, Reference::base, [&](const Term& s) {
        undoomed.push_back(label(s));
        return false;
    });
    EXPECT_EQ(undoomed, (Strings{"q2", "q3"}));
    EXPECT_EQ(levels(), (Strings{"Z=1", "q4=1"}));
}

TEST_F(SelectionColours, TheLinkFromAFunctionNodeToItsHostNeverTakesALevel) {
    const Term own = V();
    // The arc made by with_function() is not kept either, so it is found by its two ends.
    ASSERT_TRUE(is_connector(own, F("to", {F("from", {fn_of(v)}), v})));
    // Tried both directly, by selecting the arc itself, and indirectly, by selecting its host,
    // under either preference. The calls succeed, yet no level of any value is left on the arc.
    for (const char* preference : {"0", "1"}) {
        facts().clear(Atom("lit_obj_is"), 2);
        ASSERT_EQ(colour(own, "seln", preference), "");
        ASSERT_EQ(colour(v, "seln", preference), "");
        EXPECT_FALSE(get_highlit_obj(V(), own)) << preference;
    }
}

}  // namespace
}  // namespace eng::testing
