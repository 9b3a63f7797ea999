// The session facts and their operations: single-valued facts replaced
// whole, keyed facts replaced per key and enumerated in the order the keys
// were last set, the incomplete parts in the order added, the highlights
// with one kind per object, the style, and the facts read through the
// hooks of earlier folders.
#include <gtest/gtest.h>

#include "dialog/build_services.h"
#include "editing/session_services.h"
#include "modelfiles/service_hooks.h"
#include "session/drawing_style.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "session_test_support.h"

namespace eng::testing {
namespace {

Term A(const char* text) { return Term::atom(text); }
// Each call makes a fresh variable, so V() passed straight to a getter asks only whether there is
// an answer; a test that reads the answer keeps the variable in a local first.
Term V() { return Term::var(); }

class SessionState : public SessionTest {};

// One row per fact that holds a single value. The setter and getter do the work; the fact's name
// serves to count what is stored and to say which row failed.
struct SingleValued {
    const char* fact;
    void (*set)(const Term&);
    bool (*get)(const Term&);
};

const SingleValued single_valued[] = {
    {"current_depth_is", set_current_depth, get_current_depth},
    {"current_node_is", set_current_node, get_current_node},
    {"translation_is", set_translation, get_translation},
    {"running_model_is", set_running_model, get_running_model},
    {"mode_is", set_mode, get_mode},
    {"adding_object_is", set_adding_object, get_adding_object},
    {"line_start_obj_is", set_line_start_obj, get_line_start_obj},
    {"moving_obj_is", set_moving_obj, get_moving_obj},
    {"line_finish_obj_is", set_line_finish_obj, get_line_finish_obj},
};

TEST_F(SessionState, ASingleValuedGetterFailsUntilSetThenGivesTheLastValueAndTestsABoundOne) {
    // Each row starts with no fact of its name, because the fixture clears all nine relations
    // before the test; the first check relies on that.
    for (const SingleValued& s : single_valued) {
        EXPECT_FALSE(s.get(V())) << s.fact;
        // The list is there to be replaced: after the next call it must no longer be found, and
        // one fact must remain.
        s.set(term("[1, 2.5, x]"));
        s.set(term("f(_, y)"));  // anything is stored, unchecked
        const Term value = V();
        EXPECT_TRUE(s.get(value)) << s.fact;
        // The first argument was stored as a variable and must come back as one, so the value is
        // checked piece by piece instead of against a text.
        EXPECT_TRUE(value.deref().is_compound(Atom("f"), 2) && value.deref().arg(1).deref().is_atom(Atom("y")) &&
                    value.deref().arg(0).deref().is_var())
            << s.fact;
        // A bound argument is unified with the stored value: f(z, y) matches f(_, y) because z
        // meets the variable, while the list below cannot unify with a compound f of two
        // arguments.
        EXPECT_TRUE(s.get(term("f(z, y)"))) << s.fact;
        EXPECT_FALSE(s.get(term("[1, 2.5, x]"))) << s.fact;
        EXPECT_EQ(facts().count(Atom(s.fact), 1), 1u) << s.fact;
    }
}

TEST_F(SessionState, ThePointsOfAGestureAreReplacedWhole) {
    const Term x = V(), y = V();
    // This failed read must leave x and y unbound, since the same two variables take the answer
    // further down.
    EXPECT_FALSE(get_original_click(x, y));
    set_original_click(Term::integer(10), Term::integer(20));
    // Both coordinates change together: 10,20 gives way to 30,40, leaving one fact and no mix of
    // old and new.
    set_original_click(Term::integer(30), Term::integer(40));
    set_start_coords(Term::integer(1), Term::integer(2));
    set_current_coords(Term::integer(5), Term::flt(6.5));
    set_border_offsets(Term::integer(1), Term::integer(2), Term::integer(3), Term::integer(4));
    EXPECT_EQ(facts_of("original_click_are(X, Y)"), Texts{"original_click_are(30,40)"});
    EXPECT_TRUE(get_original_click(x, y));
    EXPECT_EQ(text(x) + "," + text(y), "30,40");
    EXPECT_FALSE(get_original_click(Term::integer(10), V()));
    EXPECT_TRUE(get_start_coords(Term::integer(1), Term::integer(2)));
    EXPECT_TRUE(get_current_coords(Term::integer(5), Term::flt(6.5)));
    // Both coordinates have to match: 5 agrees, but 6 does not unify with the stored 6.5, so the
    // whole read fails.
    EXPECT_FALSE(get_current_coords(Term::integer(5), Term::integer(6)));
    const Term bottom = V();
    // Three values are given and one is left open: the known ones must match 1, 2 and 3 for the
    // fourth to be bound to 4.
    EXPECT_TRUE(get_border_offsets(Term::integer(1), Term::integer(2), Term::integer(3), bottom));
    EXPECT_EQ(text(bottom), "4");
}

TEST_F(SessionState, AModelFileIsKeptPerModelAndCanBeCleared) {
    const Term file = V();
    EXPECT_FALSE(get_model_file(A("m1"), file));
    set_model_file(A("m1"), A("/a/one.vrl"));
    set_model_file(A("m2"), A("/a/two.vrl"));
    // Setting m1 again drops its old entry and adds the new one at the end, which is why m2 comes
    // first below.
    set_model_file(A("m1"), A("/b/one.vrl"));
    // In the pair M-F the model is argument 0 and the file argument 1. The getter binds both, and
    // the helper prints the pair once per answer.
    const Term pair = term("M-F");
    EXPECT_EQ(all(pair, [&](Cont k) { return get_model_file(pair.arg(0), pair.arg(1), k); }),
              (Texts{"m2-'/a/two.vrl'", "m1-'/b/one.vrl'"}));
    clear_model_file(A("m1"));
    EXPECT_FALSE(get_model_file(A("m1"), V()));
    EXPECT_TRUE(get_model_file(A("m2"), A("/a/two.vrl")));
}

TEST_F(SessionState, TheHaloStartsAtZeroBothWaysAndADirectionSetMovesBehind) {
    const Term pair = term("D-N");
    // The store is read anew at each call, and the same pair serves every time, so its variables
    // must be free again once an enumeration has run out.
    auto halo = [&] { return all(pair, [&](Cont k) { return get_halo(pair.arg(0), pair.arg(1), k); }); };
    EXPECT_EQ(halo(), (Texts{"back-0", "fwd-0"}));
    // The direction that is set is taken out and put back last: back goes from 0 to 2 and now
    // follows the untouched fwd.
    set_halo(A("w1"), A("back"), Term::integer(2));
    EXPECT_EQ(halo(), (Texts{"fwd-0", "back-2"}));
    set_halo(A("w2"), A("fwd"), Term::integer(1));  // one halo for every window
    EXPECT_EQ(halo(), (Texts{"back-2", "fwd-1"}));
    EXPECT_TRUE(get_halo(A("back"), Term::integer(2)));
}

TEST_F(SessionState, IncompletePartsComeInTheOrderAddedUntilCleared) {
    add_incomplete(term("[0, 0, 10, 10]"));
    add_incomplete(term("node00001-[[1, 2], [3, 4]]"));
    // Equal to the first part: nothing merges duplicates, so this one is kept and comes back
    // third.
    add_incomplete(term("[0, 0, 10, 10]"));
    const Term part = V();
    EXPECT_EQ(all(part, [&](Cont k) { return get_incomplete(part, k); }),
              (Texts{"[0,0,10,10]", "node00001-[[1,2],[3,4]]", "[0,0,10,10]"}));
    clear_incomplete();
    EXPECT_FALSE(get_incomplete(V()));
}

// Objects named by words that are no identifiers: the highlight of a node
// or arc that is not in the model reads as none (identifier_holders_test).
TEST_F(SessionState, AnObjectHoldsOneHighlightKindTheLatestSetLast) {
    const Term pair = term("K-O");
    auto lit = [&] { return all(pair, [&](Cont k) { return get_highlit_obj(pair.arg(0), pair.arg(1), k); }); };
    // The arguments are kind, then object. k3 gets kind 0 here and kind 2 two calls later, which
    // removes this entry; k4 then joins k3 under kind 2, so a kind may hold several objects.
    set_highlit_obj(Term::integer(0), A("k3"));
    set_highlit_obj(Term::integer(1), A("a1"));
    set_highlit_obj(Term::integer(2), A("k3"));
    set_highlit_obj(Term::integer(2), A("k4"));
    EXPECT_EQ(lit(), (Texts{"1-a1", "2-k3", "2-k4"}));
    EXPECT_FALSE(get_highlit_obj(Term::integer(0), A("k3")));
    const Term kind = V();
    // A continuation that returns true accepts the first answer and ends the search; the one in
    // the fixture's helper returns false so that the next answer is tried.
    EXPECT_TRUE(hooks::get_highlit_obj(kind, A("k3"), [] { return true; }));
    // An open object forgets the kind as a whole: both 2-k3 and 2-k4 go, and 1-a1 stays.
    hooks::forget_highlit_obj(Term::integer(2), V());
    EXPECT_EQ(lit(), Texts{"1-a1"});
    forget_highlit_obj(V(), A("a1"));
    forget_highlit_obj(V(), A("a1"));  // nothing left: still succeeds
    EXPECT_EQ(lit(), Texts{});
}

TEST_F(SessionState, TheStyleIsSdWithoutAFactAndOtherwiseTheFirstStored) {
    const Term style = V();
    EXPECT_TRUE(get_style(style));
    EXPECT_EQ(text(style), "sd");
    change_style(A("other"));
    // The default holds just while no fact is stored; with another style in place, sd no longer
    // answers.
    EXPECT_FALSE(get_style(A("sd")));
    EXPECT_TRUE(get_style(A("other")));
    change_style(term("f(1)"));  // stored as given
    EXPECT_EQ(facts_of("style_is(S)"), Texts{"style_is(f(1))"});
    // Stored directly, past change_style, so that two facts stand at once: f(1) is first, and
    // asking for sd fails although a matching fact lies behind it.
    facts().assertz(term("style_is(sd)"));
    EXPECT_FALSE(get_style(A("sd")));  // the first fact holds
}

TEST_F(SessionState, TheDrawingLayersAreSixKindListsInOrder) {
    const Term layers = V();
    ASSERT_TRUE(depth_list_is(layers));
    EXPECT_EQ(text(layers),
              "[[submodel,relation],[compartment,state],[flow,cloud],[variable,function,channel],[influence],"
              "[ghost_link]]");
    // A bound pattern has to fit whole layers: the first holds submodel and relation, so a
    // one-element list cannot match it, whatever follows.
    EXPECT_FALSE(depth_list_is(term("[[submodel] | _]")));
}

TEST_F(SessionState, TheBuildRequestsSetTheRunningModelThroughTheirHook) {
    EXPECT_TRUE(hooks::set_running_model(A("node00002")));
    EXPECT_TRUE(hooks::set_running_model(A("node00007")));
    EXPECT_EQ(facts_of("running_model_is(M)"), Texts{"running_model_is(node00007)"});
}

TEST_F(SessionState, ARunningSessionIsKeptPerModel) {
    set_running_session(A("m1"), A("s1"), term("[a-b]"));
    set_running_session(A("m2"), A("s2"), term("[]"));
    // The new session for m1 replaces s1 together with its pairs and goes behind m2, as the order
    // below shows.
    set_running_session(A("m1"), A("s3"), term("[a-b, c-d]"));
    const Term fact = term("running_session(M, S, P)");
    auto sessions = [&] {
        return all(fact, [&](Cont k) { return running_session(fact.arg(0), fact.arg(1), fact.arg(2), k); });
    };
    EXPECT_EQ(sessions(), (Texts{"running_session(m2,s2,[])", "running_session(m1,s3,[a-b,c-d])"}));
    end_running_session(A("m2"));
    EXPECT_EQ(sessions(), Texts{"running_session(m1,s3,[a-b,c-d])"});
}

}  // namespace
}  // namespace eng::testing
