// Context-path insertion: references become param/5 terms with their
// context paths; time, dt, prev, channel_is and dies_of are prepared.
#include <gtest/gtest.h>

#include "compile_goals.h"
#include "equations/subexpression_rewrite.h"

namespace eng::testing {
namespace {

// Tests come in two kinds: expect_outcomes and outcome look at a single insert_paths step, while
// rewritten drives the step over a whole expression until the results need no further pass.
class PathInsertion : public CompileTest {
protected:
    // The rewrite of a whole equation with insert_paths, for the component
    // y whose own element is elt(OwnPath, y, m-[]).
    std::string rewritten(const std::string& expr, const std::string& own_path = "[]",
                          const std::string& substitutions = "[]") const {
        // The datum holds the component, its own element, the substitutions in force and the step.
        // The 7 is what turns up later in time(7) and dt(7).
        const Term datum = term("sub(" + ids_text("y") + ", elt(" + own_path + ", y, m-[]), " + substitutions + ", 7)");
        const auto result = replace_subexps(term(expr), insert_paths, datum);
        // A rewrite without result is mapped to the same word the goal cases use for failure.
        return result ? shown(*result) : "fails";
    }
    std::string ids_text(const std::string& label) const { return id(label).as_atom().text(); }
};

// The component's own element sits at the top of the model; the datum is
// the same in every case here.
#define DATUM "sub($y, elt([], y, m-[]), [], 7)"

TEST_F(PathInsertion, AReferenceInTheSameSubmodelReadsThroughItsOwnPath) {
    // In the result, arr names the place to read from: this for an empty path, otherwise the third
    // argument of the innermost sm entry, here p. The type of the plain element is its own m, but
    // an input's declared array(km, 3) wins and is reduced to km, while the loop still comes from
    // the element's dimension 3.
    expect_outcomes({
        {"insert_paths(" DATUM ", elt([], x, m-[]), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),elt([],x,m-[]),param(arr(this,x,[]),m,[],A,[]),0)"},
        {"insert_paths(" DATUM ", elt([sm(s, this, p, k)], x, m-[]), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),elt([sm(s,this,p,k)],x,m-[]),"
         "param(arr(p,x,[]),m,[sm(s,this,p,k)],A,[]),0)"},
        // An input is read in the base units of its declared type.
        {"insert_paths(" DATUM ", input(in_hierarchy, elt([], x, m-[3]), none, array(km, 3)), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),input(in_hierarchy,elt([],x,m-[3]),none,array(km,3)),"
         "param(arr(this,x,[A]),km,[set(A,loop(3,const_int))],B,[]),0)"},
    });
}

TEST_F(PathInsertion, DimensionsBecomeLoopsLastDimensionInnermost) {
    // The indices in arr keep the declared order [A,B], but the path lists the innermost loop
    // first. So [3, boolean] starts with the loop over B, of size 2, followed by the one over A,
    // of size 3. A var dimension has no fixed size and becomes a submodel entry with an open
    // vm_loop.
    expect_outcomes({
        {"insert_paths(" DATUM ", elt([], x, m-[3, boolean]), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),elt([],x,m-[3,boolean]),"
         "param(arr(this,x,[A,B]),m,[set(B,loop(2,n(boolean))),set(A,loop(3,const_int))],C,[]),0)"},
        {"insert_paths(" DATUM ", elt([], x, m-[var, colour]), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),elt([],x,m-[var,colour]),"
         "param(arr(this,x,[A,B]),m,[set(B,loop(3,n(colour))),sm(C,D,E,vm_loop(F,G,H,I))],J,[]),0)"},
        // A dimension nobody can read leaves the reference alone.
        {"insert_paths(" DATUM ", elt([], x, m-[mauve]), N, A)", "fails"},
    });
}

// The common tail of the two paths is compared without binding either.
TEST_F(PathInsertion, AReferenceUpTheHierarchyMarksTheSharedLevelOutside) {
    // The letters carry the check: the component's s1 entry keeps A and D, the reference's keeps E
    // and F, and the result gets fresh G and H. Had the shared level been compared by unifying,
    // these would have merged into the same letters.
    EXPECT_EQ(outcome("insert_paths(sub($y, elt([sm(s2, Q, P, K2), sm(s1, this, Q, K1)], y, m-[]), [], 7), "
                      "input(up_hierarchy, elt([sm(s1, this, R, K)], x, m-[]), outside, m), N, A)"),
              "insert_paths(sub($y,elt([sm(s2,A,B,C),sm(s1,this,A,D)],y,m-[]),[],7),"
              "input(up_hierarchy,elt([sm(s1,this,E,F)],x,m-[]),outside,m),"
              "param(arr(G,x,[]),m,[sm(outside(s1),this,G,H)],I,[]),0)");
}

TEST_F(PathInsertion, NeighboursWaitForTheirSubmodelAndReadAtTheBase) {
    // The pointers chain from the outside in: top leads to K, g from K to J, and the nbrs entry
    // from J to I, where arr reads. The values belong to the path outside g, given in
    // values_from_base, and enumerate(g) in the last argument is what has to be done first.
    expect_outcomes({
        {"insert_paths(sub($y, elt([sm(g, O, P, K), sm(top, this, O, T)], y, m-[]), [], 7), "
         "input(in_8_nbrs, elt([sm(g, O2, P2, K2), sm(top, this, O2, T2)], x, m-[]), none, m), N, A)",
         "insert_paths(sub($y,elt([sm(g,A,B,C),sm(top,this,A,D)],y,m-[]),[],7),"
         "input(in_8_nbrs,elt([sm(g,E,F,G),sm(top,this,E,H)],x,m-[]),none,m),"
         "param(arr(I,x,[]),m,[sm(g,J,I,nbrs),sm(g,K,J,L),sm(top,this,K,M)],"
         "values_from_base([sm(top,this,K,M)]),[enumerate(g)]),0)"},
        // No submodel entry outside the shared one: no neighbourhood, the
        // reference is read as it stands.
        {"insert_paths(sub($y, elt([sm(g, O, P, K)], y, m-[]), [], 7), "
         "input(in_6_nbrs, elt([sm(g, O2, P2, K2)], x, m-[]), none, m), N, A)",
         "insert_paths(sub($y,elt([sm(g,A,B,C)],y,m-[]),[],7),input(in_6_nbrs,elt([sm(g,D,E,F)],x,m-[]),none,m),"
         "param(arr(G,x,[]),m,[sm(g,H,G,I)],J,[]),0)"},
    });
}

TEST_F(PathInsertion, AnOffspringIsReachedThroughItsProgenitor) {
    // Both runs of the substitution begin at H and end at G, so one can take the place of the
    // other. The longer one passes through K by way of the progen entry. The param's own path ends
    // at a separate pointer I, while arr already reads through G.
    EXPECT_EQ(outcome("insert_paths(sub($y, elt([sm(s, O, P, K)], y, m-[]), [], 7), "
                      "input(in_offspring, elt([sm(s, O2, P2, K2)], x, m-[]), pop, m), N, A)"),
              "insert_paths(sub($y,elt([sm(s,A,B,C)],y,m-[]),[],7),"
              "input(in_offspring,elt([sm(s,D,E,F)],x,m-[]),pop,m),"
              "param(arr(G,x,[]),m,[sm(s,H,I,J)],"
              "path_substitution([sm(s,H,G,J)],[sm(s,K,G,progen),sm(s,H,K,J)],pop),[]),0)");
}

TEST_F(PathInsertion, BaseAndAssociatedReferencesFollowTheirRelationsSubstitution) {
    // The first run is the base side of rel and the second the associated side; a reference is
    // matched against one or the other according to its kind.
    const char* subs = "[path_substitution([sm(a, this, PA, KA)], [sm(b, this, PB, KB)], rel)]";
    // in_base reads through A, the pointer of the first run, in the context of the second, and
    // in_assoc does the reverse and carries the substitution along. The reference's own pointers
    // stay open as E and F. The strings behind c_str() live until this call ends, so the cases
    // must not be kept in a variable beyond it.
    expect_outcomes({
        {(std::string("insert_paths(sub($y, elt([], y, m-[]), ") + subs +
          ", 7), input(in_base, elt([sm(a, this, X, K)], x, m-[]), rel, m), N, A)").c_str(),
         "insert_paths(sub($y,elt([],y,m-[]),[path_substitution([sm(a,this,A,B)],[sm(b,this,C,D)],rel)],7),"
         "input(in_base,elt([sm(a,this,E,F)],x,m-[]),rel,m),"
         "param(arr(A,x,[]),m,[sm(b,this,C,D)],values_from_base([sm(b,this,C,D)]),[]),0)"},
        {(std::string("insert_paths(sub($y, elt([], y, m-[]), ") + subs +
          ", 7), input(in_assoc, elt([sm(b, this, Y, K)], x, m-[]), rel, m), N, A)").c_str(),
         "insert_paths(sub($y,elt([],y,m-[]),[path_substitution([sm(a,this,A,B)],[sm(b,this,C,D)],rel)],7),"
         "input(in_assoc,elt([sm(b,this,E,F)],x,m-[]),rel,m),"
         "param(arr(C,x,[]),m,[sm(a,this,A,B)],"
         "path_substitution([sm(a,this,A,B)],[sm(b,this,C,D)],rel),[]),0)"},
        // A relation no substitution of the level names.
        {(std::string("insert_paths(sub($y, elt([], y, m-[]), ") + subs +
          ", 7), input(in_base, elt([sm(a, this, X, K)], x, m-[]), other, m), N, A)").c_str(),
         "fails"},
    });
}

TEST_F(PathInsertion, AnUnresolvedInputKeepsItsWrapperAroundAPlainReference) {
    // With no substitution in force, rel cannot be resolved and the step on the input fails. The
    // rewriter then goes on to the element inside it, which takes its own type s and not the
    // declared array(m, 3).
    EXPECT_EQ(rewritten("f(input(in_base, elt([], x, s-[]), rel, array(m, 3)))"),
              "f(input(in_base,param(arr(this,x,[]),s,[],A,[]),rel,array(m,3)))");
}

TEST_F(PathInsertion, TimeAndDtOfTheCurrentStepGetTheStep) {
    // 0 and the empty atom both mean the current step. Another step, or time without an argument,
    // fails and is thereby left as written.
    expect_outcomes({
        {"insert_paths(" DATUM ", time(0), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),time(0),time(7),0)"},
        {"insert_paths(" DATUM ", time(''), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),time(''),time(7),0)"},
        {"insert_paths(" DATUM ", dt(0), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),dt(0),dt(7),0)"},
        {"insert_paths(" DATUM ", dt(''), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),dt(''),dt(7),0)"},
        {"insert_paths(" DATUM ", time(1), N, A)", "fails"},
        {"insert_paths(" DATUM ", time, N, A)", "fails"},
    });
}

TEST_F(PathInsertion, PrevUnfoldsIntoLastAroundTheComponentsOwnValue) {
    // Zero or less gives the component's own element; a positive count is wrapped in one last and
    // lowered by one. The final 1 asks for another pass over the result, which is needed because
    // an elt or a prev is not yet in its final form.
    expect_outcomes({
        {"insert_paths(" DATUM ", prev(0), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),prev(0),elt([],y,m-[]),1)"},
        {"insert_paths(" DATUM ", prev(-1), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),prev(-1),elt([],y,m-[]),1)"},
        {"insert_paths(" DATUM ", prev(1), N, A)", "insert_paths(sub($y,elt([],y,m-[]),[],7),prev(1),last(prev(0)),1)"},
        {"insert_paths(" DATUM ", prev(x), N, A)", "raises error(type_error(evaluable,x/0),A)"},
    });
    // prev(2) becomes last(prev(1)), then last(last(prev(0))), and the element left inside is
    // turned into a param by one more pass.
    EXPECT_EQ(rewritten("prev(2) + time(0)"), "last(last(param(arr(this,y,[]),m,[],A,[])))+time(7)");
}

// A look-back deeper than anything sensible meets the rewriter's cap
// instead of unfolding for ever.
TEST_F(PathInsertion, AnEndlessLookBackMeetsTheRewriteCap) {
    // Each pass lowers the count by one, so the reported 999999999000 shows that 1000 passes ran
    // before the cap raised.
    EXPECT_EQ(raised([&] { rewritten("prev(1000000000000)"); }), "rewrite_too_deep(prev(999999999000))");
}

TEST_F(PathInsertion, ChannelAndDeathFormsArePrepared) {
    // channel_is fixes the name and the path and leaves the type, the indices and the pointers
    // open, to be matched later. With outside, the path gets one more open entry in front. dies_of
    // swaps the declared type for boolean and returns 1, so the input it leaves is rewritten in a
    // second pass.
    expect_outcomes({
        {"insert_paths(" DATUM ", channel_is(input(in_hierarchy, elt([sm(s, O, P, K)], x, m-[]), outside, m)), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),channel_is(input(in_hierarchy,elt([sm(s,A,B,C)],x,m-[]),outside,m)),"
         "channel_is(param(arr(D,x,E),F,[G,sm(s,H,I,J)],K,L)),0)"},
        {"insert_paths(" DATUM ", channel_is(input(in_hierarchy, elt([], x, m-[]), none, m)), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),channel_is(input(in_hierarchy,elt([],x,m-[]),none,m)),"
         "channel_is(param(arr(A,x,B),C,[],D,E)),0)"},
        {"insert_paths(" DATUM ", channel_is(input(in_base, elt([], x, m-[]), rel, m)), N, A)", "fails"},
        {"insert_paths(" DATUM ", dies_of(input(in_hierarchy, elt([], x, m-[]), none, m)), N, A)",
         "insert_paths(sub($y,elt([],y,m-[]),[],7),dies_of(input(in_hierarchy,elt([],x,m-[]),none,m)),"
         "input(in_hierarchy,elt([],x,m-[]),none,boolean),1)"},
    });
    // Both passes together: the type of the finished param is boolean, although the element itself
    // is declared as m.
    EXPECT_EQ(rewritten("dies_of(input(in_hierarchy, elt([], x, m-[]), none, m))"),
              "param(arr(this,x,[]),boolean,[],A,[])");
}

}  // namespace
}  // namespace eng::testing
