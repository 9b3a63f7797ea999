/*
 * Checks the relations that read and build context paths, lists of set, sm and cond_section
 * entries with the innermost first. The cases settle which entries loop, then turn dimensions into
 * loops and back, and split a path into extra loops and a submodel chain. The last ones derive
 * from the extra submodel entries the enumerations that must come before other dependencies. Most
 * goals are text compared with their outcome. Where a test must bind a variable between calls or
 * compare terms by identity, it parses a term and calls the relation directly.
 */
#include <gtest/gtest.h>

#include "path_goals.h"

namespace eng::testing {
namespace {

class ContextPaths : public TermsTest {};

// A set entry loops only if its second argument is loop/2, and a submodel entry is judged by its
// fourth argument. Wrapping in a list reverses both examples: progen alone does not loop but its
// one-element list does, while a set entry loops and its list does not.
TEST_F(ContextPaths, WhichEntriesLoop) {
    const std::pair<const char*, bool> cases[] = {
        {"set(I,loop(3,int))", true},
        {"set(I,loop(pra_bound(O,s),T))", true},
        {"set(I,other(3))", false},
        {"sm(s,O,P,vm_loop(X,T,B,Ph))", true},
        {"sm(s,O,P,vm_loop(pop,[],[],Ph))", true},
        {"sm(s,O,P,vm_loop(start_only,[],B,Ph))", false},
        {"sm(s,O,P,vm_retrieve(s,1,[i]))", true},
        {"sm(s,O,P,nbrs)", true},
        {"sm(s,O,P,progen)", false},
        {"sm(s,O,P,fm_loop([I],[int],A,Ph))", false},
        {"cond_section(c)", true},
        {"[sm(s,O,P,progen)]", true},
        {"[set(I,loop(3,int))]", false},
        {"x", false},
        {"X", false},
    };
    for (const auto& [entry, expected] : cases) EXPECT_EQ(loops(term(entry)), expected) << entry;
}

TEST_F(ContextPaths, OnlyTheAtomStartOnlyStopsAMembershipLoop) {
    const Parsed p = parse("sm(s,O,P,vm_loop(X,T,B,Ph))");
    EXPECT_TRUE(loops(p.term));
    // With X open the entry counted as a loop. Binding it changes the answer for the same term, so
    // the result holds only for the bindings at the time of the call.
    unify(p["X"], Term::atom("start_only"));
    EXPECT_FALSE(loops(p.term));
}

// pointer_from reads the third argument of the first entry, which must be a submodel: a loop in
// front makes it fail even if a submodel follows. pointer_to reads the second argument of the
// outermost submodel entry and passes over other entries, so O2 is bound to this and O1 stays
// open. A path that has entries but no submodel fails, unlike the empty path.
TEST_F(ContextPaths, PointersAtEitherEndOfAPath) {
    expect_outcomes({
        {"pointer_from([],P)", "pointer_from([],this)"},
        {"pointer_from([sm(s,o,Q,progen),sm(t,this,o,progen)],P)",
         "pointer_from([sm(s,o,A,progen),sm(t,this,o,progen)],A)"},
        {"pointer_from([set(I,loop(3,int)),sm(s,this,Q,progen)],P)", "fails"},
        {"pointer_from([cond_section(c)],P)", "fails"},
        {"pointer_to([],P)", "pointer_to([],'')"},
        {"pointer_to([],x)", "fails"},
        {"pointer_to([set(I,loop(3,int)),sm(s,O1,P1,progen),sm(t,O2,P2,progen),cond_section(c)],this)",
         "pointer_to([set(A,loop(3,int)),sm(s,B,C,progen),sm(t,this,D,progen),cond_section(c)],this)"},
        {"pointer_to([set(I,loop(3,int))],P)", "fails"},
        {"pointer_to([sm(t,o,P2,progen)],this)", "fails"},
    });
}

TEST_F(ContextPaths, DimensionsBecomeLoopEntriesLastDimensionInnermost) {
    expect_outcomes({
        {"make_inds_for([3,var,5],[int,pop,int],L,[I,J,K])",
         "make_inds_for([3,var,5],[int,pop,int],[set(A,loop(5,int)),sm(B,C,D,vm_loop(E,F,G,H)),"
         "set(I,loop(3,int))],[I,J,A])"},
        {"make_inds_for([],[],L,[])", "make_inds_for([],[],[],[])"},
        // Open type and index lists are built; an unbound size counts as a size.
        {"make_inds_for([2,D],T,L,Is)", "make_inds_for([2,A],[B,C],[set(D,loop(A,C)),set(E,loop(2,B))],[E,D])"},
        {"make_inds_for([3,5],[int],L,Is)", "fails"},
        {"make_inds_for([3],[int],L,[I,J])", "fails"},
        {"make_inds_for([3],[int,int],L,[I])", "fails"},
    });
}

// Set loops give their size and index, and other looping entries give var and none. Entries that
// do not loop are left out: of the six in the last case only nbrs, vm_retrieve and cond_section
// count, hence three var.
TEST_F(ContextPaths, LoopsGiveBackTheirDimensionsOutermostFirst) {
    expect_outcomes({
        {"get_dims_from_loops([set(K,loop(5,int)),sm(a,b,c,vm_loop(_,_,_,_)),set(I,loop(3,int))],D,Is)",
         "get_dims_from_loops([set(A,loop(5,int)),sm(a,b,c,vm_loop(B,C,D,E)),set(F,loop(3,int))],[3,var,5],"
         "[F,none,A])"},
        {"get_dims_from_loops([],D,Is)", "get_dims_from_loops([],[],[])"},
        {"get_dims_from_loops([sm(a,o,p,fm_loop([i],[int],A,Ph)),sm(b,o,p,progen),"
         "sm(c,o,p,vm_loop(start_only,[],B,Ph2)),sm(d,o,p,nbrs),sm(e,o,p,vm_retrieve(e,1,[x])),cond_section(q)],D,Is)",
         "get_dims_from_loops([sm(a,o,p,fm_loop([i],[int],A,B)),sm(b,o,p,progen),sm(c,o,p,vm_loop(start_only,[],C,D)),"
         "sm(d,o,p,nbrs),sm(e,o,p,vm_retrieve(e,1,[x])),cond_section(q)],[var,var,var],[none,none,none])"},
    });
}

TEST_F(ContextPaths, DimensionsSurviveTheRoundTripThroughLoops) {
    const Parsed p = parse("f([3,var,colour],[int,pop,a(colour)],L,[I,J,K])");
    ASSERT_TRUE(make_inds_for(p.term.arg(0), p.term.arg(1), p.term.arg(2), p.term.arg(3)));
    const Term dims = Term::var(), indices = Term::var();
    ASSERT_TRUE(get_dims_from_loops(p["L"], dims, indices));
    EXPECT_EQ(shown(Term::list({dims, indices, p["I"], p["K"]})), "[[3,var,colour],[A,none,B],A,B]");
}

// The chain is the tail that starts at the innermost submodel entry, or the empty list if there is
// none. A given one-entry chain cannot unify with both entries, so the next shorter tail is tried
// and T becomes t.
TEST_F(ContextPaths, TheSubmodelChainOfAPath) {
    expect_outcomes({
        {"get_model([set(I,loop(3,int)),sm(s,o,p,progen),sm(t,this,o,progen)],C)",
         "get_model([set(A,loop(3,int)),sm(s,o,p,progen),sm(t,this,o,progen)],"
         "[sm(s,o,p,progen),sm(t,this,o,progen)])"},
        {"get_model([cond_section(c)],C)", "get_model([cond_section(c)],[])"},
        // A given chain is matched against the tails, longest first.
        {"get_model([sm(s,o,p,progen),sm(t,this,o,progen)],[sm(T,this,O,K)])",
         "get_model([sm(s,o,p,progen),sm(t,this,o,progen)],[sm(t,this,o,progen)])"},
        {"get_model([sm(s,o,p,progen)],[x])", "fails"},
    });
}

// L receives what stands in front of the chain, and C the chain shared with the reference path.
// Entries in front of the reference's own chain do not hinder the match: cond_section(c) is passed
// over, and O is bound to this. Without a submodel entry in common, the whole context goes to L.
TEST_F(ContextPaths, AContextSplitsIntoExtraLoopsAndTheSharedChain) {
    expect_outcomes({
        // The context is the reference path itself.
        {"get_model_and_loops([sm(s,this,P,progen)],[sm(s,this,P,progen)],L,C)",
         "get_model_and_loops([sm(s,this,A,progen)],[sm(s,this,A,progen)],[],[sm(s,this,A,progen)])"},
        // A context with no submodel entry has no chain.
        {"get_model_and_loops([set(I,loop(3,int)),cond_section(c)],[sm(s,this,P,progen)],L,C)",
         "get_model_and_loops([set(A,loop(3,int)),cond_section(c)],[sm(s,this,B,progen)],"
         "[set(A,loop(3,int)),cond_section(c)],[])"},
        // Unification joins the chain with the reference path's.
        {"get_model_and_loops([set(I,loop(3,int)),sm(s,O,P,progen)],[cond_section(c),sm(s,this,Q,progen)],L,C)",
         "get_model_and_loops([set(A,loop(3,int)),sm(s,this,B,progen)],[cond_section(c),sm(s,this,B,progen)],"
         "[set(A,loop(3,int))],[sm(s,this,B,progen)])"},
        // Only the innermost outside/1 entry of the loops is unwrapped.
        {"get_model_and_loops([sm(outside(a),o,p,nbrs),sm(outside(b),o,q,nbrs)],[],L,C)",
         "get_model_and_loops([sm(outside(a),o,p,nbrs),sm(outside(b),o,q,nbrs)],[],"
         "[sm(a,o,p,nbrs),sm(outside(b),o,q,nbrs)],[])"},
        {"get_model_and_loops([],[sm(s,this,P,progen)],L,C)",
         "get_model_and_loops([],[sm(s,this,A,progen)],[],[])"},
    });
}

TEST_F(ContextPaths, ALoopInFrontOfTheReferencePathIsAnExtraLoop) {
    const Parsed p = parse("f([sm(s,this,Q,vm_loop(pop,[],[],Ph))],L,C,I)");
    const Term r = p.term.arg(0);
    // The context is built on r itself, so both share one tail with the same open Ph; a separately
    // parsed path would have variables of its own.
    const Term context = Term::cons(term("set(I,loop(3,int))"), r);
    ASSERT_TRUE(get_model_and_loops(context, r, p["L"], p["C"]));
    EXPECT_EQ(shown(p["L"]), "[set(A,loop(3,int))]");
    // The vm_loop entry in r loops too, but it belongs to the reference path and so must stay in
    // the chain and out of L.
    EXPECT_TRUE(identical(p["C"], r));
}

// Only submodel entries with no match in the reference path are answered, so the set entry is
// skipped. The comparison leaves no binding: c matches, yet X is still open in both answers.
TEST_F(ContextPaths, ExtraSubmodelEntriesComeInTurn) {
    EXPECT_EQ(answers_of("has_extras([sm(a,o,p,progen),set(I,loop(3,int)),sm(b,o,q,nbrs),sm(c,this,o,progen)],"
                         "[sm(c,this,X,progen)],E)"),
              (std::vector<std::string>{
                  "has_extras([sm(a,o,p,progen),set(A,loop(3,int)),sm(b,o,q,nbrs),sm(c,this,o,progen)],"
                  "[sm(c,this,B,progen)],sm(a,o,p,progen))",
                  "has_extras([sm(a,o,p,progen),set(A,loop(3,int)),sm(b,o,q,nbrs),sm(c,this,o,progen)],"
                  "[sm(c,this,B,progen)],sm(b,o,q,nbrs))"}));
    // An entry of nothing but variables matches any submodel entry, so nothing is left over as an
    // extra.
    EXPECT_EQ(answers_of("has_extras([sm(a,o,p,progen)],[sm(A,B,C,D)],E)"), (std::vector<std::string>{"fails"}));
}

// A membership loop waits for its submodel, and a set loop for the one named in its pra_bound
// size. An fm_loop waits only when it carries an alarm action. The outside wrapper is removed from
// names, and repeats are kept here, so s appears twice.
TEST_F(ContextPaths, SubmodelLoopsWaitForTheirInstancesToBeEnumerated) {
    expect_outcomes({
        {"wait_for_submodels([sm(outside(s1),O,P,vm_loop(pop,[],[],Ph)),sm(s2,O2,P2,fm_loop(I,T,A,Ph2))],W)",
         "wait_for_submodels([sm(outside(s1),A,B,vm_loop(pop,[],[],C)),sm(s2,D,E,fm_loop(F,G,H,I))],"
         "[enumerate(s1)])"},
        {"wait_for_submodels([sm(outside(s1),O,P,vm_loop(pop,[],[],Ph)),"
         "sm(s2,O2,P2,fm_loop(I,T,al_action(alarm,Act),Ph2))],W)",
         "wait_for_submodels([sm(outside(s1),A,B,vm_loop(pop,[],[],C)),"
         "sm(s2,D,E,fm_loop(F,G,al_action(alarm,H),I))],[enumerate(s1),enumerate(s2)])"},
        {"wait_for_submodels([set(I,loop(pra_bound(o,outside(r)),T)),set(J,loop(3,int)),cond_section(c),"
         "sm(n,o,p,nbrs),sm(s,o,p,vm_loop(X,Y,Z,W)),sm(s,o,p,vm_loop(X,Y,Z,W))],W2)",
         "wait_for_submodels([set(A,loop(pra_bound(o,outside(r)),B)),set(C,loop(3,int)),cond_section(c),"
         "sm(n,o,p,nbrs),sm(s,o,p,vm_loop(D,E,F,G)),sm(s,o,p,vm_loop(D,E,F,G))],"
         "[enumerate(r),enumerate(s),enumerate(s)])"},
        {"wait_for_submodels([],W)", "wait_for_submodels([],[])"},
    });
}

// An open N could unify with alarm, but it is neither bound nor counted. Once it is bound, the
// same entry yields enumerate(s2).
TEST_F(ContextPaths, AnAlarmActionCountsOnlyOnceItsNameIsBound) {
    const Parsed p = parse("[sm(s2,O2,P2,fm_loop(I,T,al_action(N,Act),Ph2))]");
    EXPECT_EQ(solved("wait_for_submodels([sm(s2,O2,P2,fm_loop(I,T,al_action(N,Act),Ph2))],W)"),
              "wait_for_submodels([sm(s2,A,B,fm_loop(C,D,al_action(E,F),G))],[])");
    const Term waits = Term::var();
    unify(p["N"], Term::atom("alarm"));
    ASSERT_TRUE(wait_for_submodels(p.term, waits));
    EXPECT_EQ(shown(waits), "[enumerate(s2)]");
}

// Sorting and removing repeats apply to the new waits only: b,a,b becomes a,b, and time follows as
// given. The given dependencies are not inspected, so with no extras an open T is itself the
// answer.
TEST_F(ContextPaths, ExtraDependenciesAreSortedDistinctAndPrecedeTheOthers) {
    const Parsed p = parse("f([sm(b,o,Q,vm_loop(pop,[],[],E)),sm(a,o,P,vm_loop(pop,[],[],E)),"
                           "sm(b,o,Q,vm_loop(pop,[],[],E)),sm(c,this,o,progen)],[sm(c,this,o,progen)])");
    const Term out = Term::var();
    ASSERT_TRUE(add_extra_dependencies(p.term.arg(0), p.term.arg(1), term("[time]"), out));
    EXPECT_EQ(shown(out), "[enumerate(a),enumerate(b),time]");
    // Open submodel fields sort by the age of their variables, the oldest first.
    const Parsed q = parse("f(Older, Younger, [sm(Younger,o,p,vm_loop(pop,[],[],E)),sm(Older,o,q,vm_loop(pop,[],[],E))])");
    const Term by_age = Term::var();
    ASSERT_TRUE(add_extra_dependencies(q.term.arg(2), term("[]"), term("[]"), by_age));
    // Listing Older and Younger first gives them the letters A and B. The path mentions Younger
    // first, so an answer in path order would begin with enumerate(B).
    EXPECT_EQ(shown(Term::list({q["Older"], q["Younger"], by_age})), "[A,B,[enumerate(A),enumerate(B)]]");
    expect_outcomes({
        {"add_extra_dependencies([sm(c,this,o,progen)],[sm(c,this,o,progen)],[x],D)",
         "add_extra_dependencies([sm(c,this,o,progen)],[sm(c,this,o,progen)],[x],[x])"},
        {"add_extra_dependencies([],[],T,D)", "add_extra_dependencies([],[],A,A)"},
    });
}

}  // namespace
}  // namespace eng::testing
