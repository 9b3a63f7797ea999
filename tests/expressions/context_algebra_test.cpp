/*
 * Runs goals written as text through the relations that compare, merge and combine contexts, and
 * checks each goal's text after the run, or that it fails. Variables are shown as A, B and so on
 * in order of appearance, so one letter in two places of an outcome means that the run joined
 * them. A path lists its innermost entry first, so its last loop is the outermost one. The cases
 * build up from matching two entries, through merging and combining whole lists, to placing a
 * condition among the loops of a block.
 */
#include <gtest/gtest.h>

#include "path_goals.h"

namespace eng::testing {
namespace {

class ContextAlgebra : public TermsTest {};

TEST_F(ContextAlgebra, SameContextUnifiesAllButOtherInstancesOfAFixedSubmodel) {
    expect_outcomes({
        {"same_context(set(I,loop(5,int)),set(J,loop(5,int)))", "same_context(set(A,loop(5,int)),set(A,loop(5,int)))"},
        {"same_context(set(I,loop(5,int)),set(J,loop(3,int)))", "fails"},
        {"same_context(cond_section(X),cond_section(c))", "same_context(cond_section(c),cond_section(c))"},
        // Loops over the instances of one submodel are one loop, whatever they hang from.
        {"same_context(sm(s,O1,P1,vm_loop(M,T,B,E)),sm(s,O2,P2,vm_loop(pop,[],[],F)))",
         "same_context(sm(s,A,B,vm_loop(pop,[],[],C)),sm(s,A,B,vm_loop(pop,[],[],C)))"},
        // Other entries are one context only when they hang from the identical pointer.
        {"same_context(sm(s,O1,P,fm_loop(I,T,A,E)),sm(s,O2,P,fm_loop(I,T,A,E)))", "fails"},
        {"same_context(sm(s,O,P1,fm_loop(I,T,A,E)),sm(s,O,P2,fm_loop(J,T,A,E)))",
         "same_context(sm(s,A,B,fm_loop(C,D,E,F)),sm(s,A,B,fm_loop(C,D,E,F)))"},
        {"same_context(sm(s,o,P1,nbrs),sm(s,o,P2,nbrs))", "same_context(sm(s,o,A,nbrs),sm(s,o,A,nbrs))"},
        {"same_context(sm(s,o1,P1,progen),sm(s,o2,P2,progen))", "fails"},
        {"same_context(sm(s,O1,P1,K1),sm(s,O2,P2,K2))", "fails"},
        {"same_context(sm(s,o,P1,vm_retrieve(s,1,[X])),sm(s,O,P2,vm_retrieve(s,1,[i])))", "fails"},
    });
}

// An entry of the first list that matches one already present is dropped, after binding what the
// match needs. Entries put in front take part in later matches, so merging [a,X,a] into [c] gives
// [a,c] with X bound to a, not [a,a,a,c].
TEST_F(ContextAlgebra, MergingPutsUnmatchedEntriesInFront) {
    expect_outcomes({
        {"merge_contexts([],[b],M)", "merge_contexts([],[b],[b])"},
        {"merge_contexts([a,b],[b,c],M)", "merge_contexts([a,b],[b,c],[a,b,c])"},
        {"merge_contexts([a,X,a],[c],M)", "merge_contexts([a,a,a],[c],[a,c])"},
        {"merge_contexts([cond_section(X)],[cond_section(c),d],M)",
         "merge_contexts([cond_section(c)],[cond_section(c),d],[cond_section(c),d])"},
    });
}

TEST_F(ContextAlgebra, PathsCombineFromTheOutsideIn) {
    expect_outcomes({
        {"combine_paths([set(I,loop(5,int))],[],C)", "combine_paths([set(A,loop(5,int))],[],[set(A,loop(5,int))])"},
        {"combine_paths([],[set(I,loop(5,int))],C)", "combine_paths([],[set(A,loop(5,int))],[set(A,loop(5,int))])"},
        {"combine_paths([],[],C)", "combine_paths([],[],[])"},
        {"combine_paths([set(I,loop(5,int))],[set(J,loop(5,int))],C)",
         "combine_paths([set(A,loop(5,int))],[set(A,loop(5,int))],[set(A,loop(5,int))])"},
        {"combine_paths([set(I,loop(5,int)),set(K,loop(3,int))],[set(J,loop(3,int))],C)",
         "combine_paths([set(A,loop(5,int)),set(B,loop(3,int))],[set(B,loop(3,int))],"
         "[set(A,loop(5,int)),set(B,loop(3,int))])"},
        {"combine_paths([set(I,loop(5,int))],[set(J,loop(3,int))],C)", "fails"},
        // The outer loops match, the inner do not, and no other pairing is tried.
        {"combine_paths([set(I,loop(5,int)),set(K,loop(3,int))],[set(J,loop(4,int)),set(L,loop(3,int))],C)", "fails"},
        {"combine_paths([x],[y],C)", "combine_paths([x],[y],[x,y])"},
        {"combine_paths([set(I,loop(5,int))],[e],C)",
         "combine_paths([set(A,loop(5,int))],[e],[set(A,loop(5,int)),e])"},
        // Entries that do not loop are merged as soon as an outer part is free of loops.
        {"combine_paths([sm(s,o,P,progen)],[sm(s,o,Q,progen),set(I,loop(2,int))],C)",
         "combine_paths([sm(s,o,A,progen)],[sm(s,o,B,progen),set(C,loop(2,int))],"
         "[sm(s,o,B,progen),set(C,loop(2,int)),sm(s,o,A,progen)])"},
        {"combine_paths([a,set(I,loop(2,int)),b],[set(J,loop(2,int)),b],C)",
         "combine_paths([a,set(A,loop(2,int)),b],[set(A,loop(2,int)),b],[a,set(A,loop(2,int)),b])"},
    });
}

TEST_F(ContextAlgebra, AFailedCombinationLeavesNoBinding) {
    // The outer loops unify (I with J) before the inner ones fail.
    const Parsed p = parse("[[set(I,loop(5,int)),set(K,loop(3,int))],[set(J,loop(5,int)),set(L,loop(4,int))]]");
    // The text is taken before the call because a failed call must give back exactly this term.
    const std::string before = shown(p.term);
    // The parsed term is a two-element list: arg(0) is its head, the first path, and arg(1).arg(0)
    // is the head of its tail, the second path.
    EXPECT_FALSE(combine_paths(p.term.arg(0), p.term.arg(1).arg(0), Term::var()));
    EXPECT_EQ(shown(p.term), before);
    // Two variables joined to each other would both still count as variables, so the identity
    // check is needed as well.
    EXPECT_TRUE(p["I"].is_var() && p["J"].is_var() && !identical(p["I"], p["J"]));
}

// The answer must have every other path as a tail, so [a] and [b] have none, while an empty list
// of paths gives the empty path. Tails are compared by unification: [c,b,X] can hold [b,a] only by
// binding X to a.
TEST_F(ContextAlgebra, TheLongestPathHoldsAllOthersAsTails) {
    expect_outcomes({
        {"longest_path([[a],[b,a]],L)", "longest_path([[a],[b,a]],[b,a])"},
        {"longest_path([[b,a],[a]],L)", "longest_path([[b,a],[a]],[b,a])"},
        {"longest_path([[a],[b]],L)", "fails"},
        {"longest_path([],L)", "longest_path([],[])"},
        {"longest_path([[],[c,b,X],[b,a]],L)", "longest_path([[],[c,b,a],[b,a]],[c,b,a])"},
    });
}

// The third argument is the submodel chain that ends the result, and what the two contexts have in
// front of their chains is combined before it. In the first case the second context holds only the
// tail of that chain, yet the result keeps both entries. In the last case the entry for u is not
// in the chain, so it goes in front as an extra.
TEST_F(ContextAlgebra, ContextsCombineTheirLoopsAndKeepTheLongerChain) {
    expect_outcomes({
        {"combine_contexts([set(I,loop(5,int)),sm(s,o,P,progen),sm(t,this,o,progen)],"
         "[set(J,loop(5,int)),sm(t,this,o,progen)],[sm(s,o,P,progen),sm(t,this,o,progen)],C)",
         "combine_contexts([set(A,loop(5,int)),sm(s,o,B,progen),sm(t,this,o,progen)],"
         "[set(A,loop(5,int)),sm(t,this,o,progen)],[sm(s,o,B,progen),sm(t,this,o,progen)],"
         "[set(A,loop(5,int)),sm(s,o,B,progen),sm(t,this,o,progen)])"},
        {"combine_contexts([set(I,loop(5,int))],[set(J,loop(3,int))],[],C)", "fails"},
        {"combine_contexts([sm(s,o,P,progen)],[sm(u,o,Q,progen)],[sm(s,o,P,progen)],C)",
         "combine_contexts([sm(s,o,A,progen)],[sm(u,o,B,progen)],[sm(s,o,A,progen)],"
         "[sm(u,o,B,progen),sm(s,o,A,progen)])"},
    });
}

// B receives the entries inside the run, L the run ending at the outermost loop, and A what lies
// outside it. A run may start at a retrieval or at the loop itself, so two retrievals and one loop
// give three answers. The entry b does not loop and is carried along inside the longest run.
TEST_F(ContextAlgebra, CutsAtTheOutermostLoopComeLongestRunFirst) {
    EXPECT_EQ(answers_of("break_at_last_loop([a,sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j])),"
                         "set(I,loop(3,int)),z],B,L,A)"),
              (std::vector<std::string>{
                  "break_at_last_loop([a,sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j])),"
                  "set(A,loop(3,int)),z],[a],[sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j])),"
                  "set(A,loop(3,int))],[z])",
                  "break_at_last_loop([a,sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j])),"
                  "set(A,loop(3,int)),z],[a,sm(r,o,p,vm_retrieve(r,1,[i])),b],[sm(s,o,q,vm_retrieve(s,1,[j])),"
                  "set(A,loop(3,int))],[z])",
                  "break_at_last_loop([a,sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j])),"
                  "set(A,loop(3,int)),z],[a,sm(r,o,p,vm_retrieve(r,1,[i])),b,sm(s,o,q,vm_retrieve(s,1,[j]))],"
                  "[set(A,loop(3,int))],[z])"}));
    // A loop of another kind inside the run stops it there; a one-element Loop asks for E alone.
    EXPECT_EQ(answers_of("break_at_last_loop([sm(r,o,p,vm_retrieve(r,1,[i])),cond_section(c),"
                         "sm(s,o,q,vm_retrieve(s,1,[j])),set(I,loop(3,int))],B,L,A)")
                  .size(),
              2u);
    // Giving L as a one-element list leaves only the cut at the loop itself, and the retrieval
    // then falls to B.
    EXPECT_EQ(answers_of("break_at_last_loop([sm(s,o,q,vm_retrieve(s,1,[j])),set(I,loop(3,int))],B,[L],A)"),
              (std::vector<std::string>{"break_at_last_loop([sm(s,o,q,vm_retrieve(s,1,[j])),set(A,loop(3,int))],"
                                        "[sm(s,o,q,vm_retrieve(s,1,[j]))],[set(A,loop(3,int))],[])"}));
    // A progen entry does not loop, so there is nowhere to cut and not even an empty run is
    // answered.
    EXPECT_EQ(answers_of("break_at_last_loop([a,sm(s,o,p,progen)],B,L,A)"), (std::vector<std::string>{"fails"}));
}

// When no loops are left to match, the first path, the third argument and the second path are
// joined in that order, as in [x,m,loop]. When loops were matched, the first path's other entries
// move inside all of them: y starts outside the loop over 2 but ends up at the front of the
// result. Loops of different sizes fail.
TEST_F(ContextAlgebra, SpecialCombinationInterleavesLoopsFromTheOutside) {
    expect_outcomes({
        {"special_combine_paths([set(A1,loop(2,int)),y,set(A2,loop(3,int)),z],[set(B1,loop(2,int)),"
         "set(B2,loop(3,int))],[],D)",
         "special_combine_paths([set(A,loop(2,int)),y,set(B,loop(3,int)),z],[set(A,loop(2,int)),"
         "set(B,loop(3,int))],[],[y,z,set(A,loop(2,int)),set(B,loop(3,int))])"},
        {"special_combine_paths([x],[set(B1,loop(2,int))],[m],D)",
         "special_combine_paths([x],[set(A,loop(2,int))],[m],[x,m,set(A,loop(2,int))])"},
        {"special_combine_paths([set(A1,loop(2,int))],[y],[m],D)",
         "special_combine_paths([set(A,loop(2,int))],[y],[m],[set(A,loop(2,int)),m,y])"},
        // Path1's outermost loop is a retrieval: nothing is matched.
        {"special_combine_paths([sm(s,o,p,vm_retrieve(s,1,[i]))],[set(B,loop(2,int))],[],D)",
         "special_combine_paths([sm(s,o,p,vm_retrieve(s,1,[i]))],[set(A,loop(2,int))],[],"
         "[sm(s,o,p,vm_retrieve(s,1,[i])),set(A,loop(2,int))])"},
        {"special_combine_paths([set(A1,loop(2,int))],[set(B1,loop(3,int))],[],D)", "fails"},
        // Path2's run of a retrieval and its loop cannot match one loop.
        {"special_combine_paths([set(A1,loop(2,int))],[sm(s,o,p,vm_retrieve(s,1,[i])),set(B1,loop(2,int))],[],D)",
         "fails"},
    });
}

// The condition arrives as its loops, its dependencies and the test. Its loops are matched with
// the block's outermost ones, and cond_section goes just inside the matched part. For block loops
// 3,5 and a condition loop 5, it lands between them; with no condition loops it goes outside them
// all. The condition's dependencies precede the block's, giving [q,p]. A size mismatch or a term
// other than make fails.
TEST_F(ContextAlgebra, ABlockUnderAConditionIsTestedInsideTheConditionsLoops) {
    expect_outcomes({
        {"add_condition_to_context(make(t,[p],[set(I,loop(5,int))],1,[a]),[[],[],c],B)",
         "add_condition_to_context(make(t,[p],[set(A,loop(5,int))],1,[a]),[[],[],c],"
         "make(t,[p],[set(A,loop(5,int)),cond_section(c)],1,[a]))"},
        {"add_condition_to_context(make(t,[p],[set(I,loop(5,int))],1,[a]),[[set(J,loop(5,int))],[q],c],B)",
         "add_condition_to_context(make(t,[p],[set(A,loop(5,int))],1,[a]),[[set(A,loop(5,int))],[q],c],"
         "make(t,[q,p],[cond_section(c),set(A,loop(5,int))],1,[a]))"},
        {"add_condition_to_context(make(t,[],[set(I,loop(3,int)),set(K,loop(5,int))],1,[]),"
         "[[set(J,loop(5,int))],[],c],B)",
         "add_condition_to_context(make(t,[],[set(A,loop(3,int)),set(B,loop(5,int))],1,[]),"
         "[[set(B,loop(5,int))],[],c],make(t,[],[set(A,loop(3,int)),cond_section(c),set(B,loop(5,int))],1,[]))"},
        {"add_condition_to_context(make(t,[],[set(I,loop(5,int))],1,[]),[[set(J,loop(4,int))],[],c],B)", "fails"},
        {"add_condition_to_context(other,[[],[],c],B)", "fails"},
    });
}

}  // namespace
}  // namespace eng::testing
