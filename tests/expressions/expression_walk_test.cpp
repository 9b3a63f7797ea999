// The expression walk's dispatch and its rules for parameter references
// and numbers.
#include <gtest/gtest.h>

#include "compile_goals.h"

namespace eng::testing {
namespace {

// Runs make_intermediates on one expression at a time and compares its units, new intermediates
// and result with an exact text. The helper turns the end of a walk into a string, be it the three
// results, "fails" or the error raised, so that a case is one comparison. Cases that need a
// variable kept across walks, or an argument bound beforehand, make the call themselves. Variables
// print as A, B, C in the order they first appear, so reordering a result changes the letters
// expected.
class ExpressionWalk : public CompileTest {
protected:
    // The walk of Expr for component Comp, defining y at the top level:
    // Units, IntermediatesOut and the result, or what it raised.
    std::string walked(const std::string& expr, const std::string& comp = "$y", const std::string& path_sub = "_",
                       const std::string& phase = "1") const {
        // The four texts are parsed as one term, so a variable named in two of them is the same
        // variable. The default "_" leaves the path substitution open for the reference to settle.
        const Term args = term(with_ids("args(" + expr + ", " + comp + ", " + path_sub + ", " + phase + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), args.arg(1), term("[y]"), term("[]"), args.arg(2), term("[]"), term("[]"),
                            args.arg(3), V(), units, inst_out, result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        // One enclosing term gives the three results common variable letters; the cut then takes
        // off "r(" and the last bracket, so r(m,[],5) becomes m,[],5.
        const std::string out = shown(F("r", {units, inst_out, result}));
        return out.substr(2, out.size() - 3);
    }
};

TEST_F(ExpressionWalk, AReferenceWaitsForWhatItReadsUnlessItIsTheEquationsOwnArray) {
    EXPECT_EQ(walked("param(arr(this, x, []), m, [], _, [])"), "m,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, y, []), m, [], _, [])"), "m,[],part_result([],[],[],arr(this,y,[]))");
    // Units of diffs or a class_template keep the reference from waiting too, although x is not
    // the array being defined.
    EXPECT_EQ(walked("param(arr(this, x, []), diffs, [], _, [])"), "diffs,[],part_result([],[],[],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), class_template(delay, 3), [], _, [])"),
              "class_template(delay,3),[],part_result([],[],[],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), m, [], _, [enumerate(g)])"),
              "m,[],part_result([],[],[made_at(x,[]),enumerate(g)],arr(this,x,[]))");
}

// The context of the value keeps the loops of the reference; only the path inside made_at differs.
// In the first case it loses both steps through g and keeps sm(top,this,C,E).
TEST_F(ExpressionWalk, WhereTheReferencedArrayIsMade) {
    // Outside the neighbourhood; at the base; along the loops with the
    // substitution put back.
    EXPECT_EQ(walked("param(arr(N, x, []), m, [sm(g, N, P, nbrs), sm(g, O, N, K), sm(top, this, O, T)], _, [])"),
              "m,[],part_result([sm(g,A,B,nbrs),sm(g,C,A,D),sm(top,this,C,E)],[],"
              "[made_at(x,[sm(top,this,C,E)])],arr(A,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), m, [], values_from_base([sm(b, this, Q, K)]), [])"),
              "m,[],part_result([],[],[made_at(x,[sm(b,this,A,B)])],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(P, x, []), m, [sm(a, this, P, K)], "
                     "path_substitution([sm(a, this, P, K)], [sm(b, this, P, K)], rel), [])"),
              "m,[],part_result([sm(a,this,A,B)],[],[made_at(x,[sm(b,this,A,B)])],arr(A,x,[]))");
}

TEST_F(ExpressionWalk, UnitsAreStandardNamesAndDropWhereEquationsCarryNone) {
    facts().assertz(term("longhand(metre, m)"));
    EXPECT_EQ(walked("param(arr(this, x, []), 'Metre', [], _, [])"), "m,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), km, [], _, [])", "$p"), "1,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), boolean, [], _, [])", "$p"),
              "boolean,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
}

TEST_F(ExpressionWalk, AnEnumerationValueNeedsTheEnumerationInSight) {
    EXPECT_EQ(walked("param(arr(this, x, []), n(colour), [], _, [])"),
              "n(colour),[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("param(arr(this, x, []), n(colour), [], _, [])", "$p"), "raises no_local_defn_for_type(colour,$p)");
    // a(colour) is held to the same rule as n(colour), while a(rect_nbr) passes for p without a
    // definition.
    EXPECT_EQ(walked("param(arr(this, x, []), a(colour), [], _, [])", "$p"), "raises no_local_defn_for_type(colour,$p)");
    EXPECT_EQ(walked("param(arr(this, x, []), a(rect_nbr), [], _, [])", "$p"),
              "a(rect_nbr),[],part_result([],[],[made_at(x,[])],arr(this,x,[]))");
}

// Each use of a reference gets index variables of its own, while the size
// terms of its dimensions stay shared with the reference.
TEST_F(ExpressionWalk, EachUseOfAReferenceGetsIndicesOfItsOwn) {
    const Parsed p = parse("param(arr(this, x, [I]), m, [set(I, loop(pra_bound(O, s), int))], _, [])");
    const Term r1 = V(), r2 = V();
    for (const Term& r : {r1, r2})
        ASSERT_TRUE(make_intermediates(WalkCall{p.term, id("y"), term("[y]"), term("[]"), V(), term("[]"), term("[]"),
                                                I(1), V(), V(), V(), r}));
    // Shown in one term, the letters prove the sharing: A is the reference's own I, still free
    // after both walks, B is its O in both results, and C and D are the two fresh indices.
    EXPECT_EQ(shown(F("f", {p["I"], p["O"], r1, r2})),
              "f(A,B,part_result([set(C,loop(pra_bound(B,s),int))],[],[made_at(x,[set(C,loop(pra_bound(B,s),int))])],"
              "arr(this,x,[C])),part_result([set(D,loop(pra_bound(B,s),int))],[],"
              "[made_at(x,[set(D,loop(pra_bound(B,s),int))])],arr(this,x,[D])))");
}

// A reference reached by another path substitution than the one its
// expression already shares becomes an intermediate of its own, named
// after the value it holds.
TEST_F(ExpressionWalk, AReferenceWithAnotherPathSubstitutionBecomesAnIntermediate) {
    // The call already holds values_from_base(c) and the reference brings b, so x_for_y is made
    // from x, and the value waits for x_for_y instead of x.
    EXPECT_EQ(walked("param(arr(this, x, []), m, [], values_from_base(b), [])", "$y", "values_from_base(c)"),
              "m,[instance(internal,inter([],A,[]),x,x_for_y,m-[])],part_result([],[make(x_for_y,[made_at(x,b)],[],1,"
              "[assign(arr(this,x_for_y,[]),arr(this,x,[]))])],[made_at(x_for_y,[])],arr(this,x_for_y,[]))");
    // With S still open the reference binds it to its own substitution and is read directly,
    // without an intermediate.
    EXPECT_EQ(outcome("make_intermediates(param(arr(this, x, []), m, [], values_from_base(b), []), $y, [y], [], "
                      "S, [], [], 1, _, U, I, R)"),
              "make_intermediates(param(arr(this,x,[]),m,[],values_from_base(b),[]),$y,[y],[],values_from_base(b),"
              "[],[],1,A,m,[],part_result([],[],[made_at(x,b)],arr(this,x,[])))");
}

TEST_F(ExpressionWalk, NumbersAreValuesValidEverywhere) {
    EXPECT_EQ(walked("5"), "const_int,[],part_result([],[],[],5)");
    EXPECT_EQ(walked("0"), "real,[],part_result([],[],[],0)");
    EXPECT_EQ(walked("'\"true\"'", "$y", "_", "dummy"), "boolean,[],part_result([],[],[],'\"true\"')");
    // The count depends on the component the walk is for: g gives 10, while y raises not_in_grid.
    EXPECT_EQ(walked("row_count('')", "$g"), "const_int,[],part_result([],[],[],10)");
    EXPECT_EQ(walked("row_count('')"), "raises not_in_grid(row_count(''))");
}

// Applications take every bound term once the target has a place among
// the names in use; only without one is a term undecipherable.
TEST_F(ExpressionWalk, WhatNoRuleTakesIsUndecipherable) {
    EXPECT_EQ(walked("sin(x)"), "raises no_such_function(x,x)");
    // The goals are written out because the helper passes [y] and an open list of names. The first
    // has no target at all; the second has the closed list [a, b], where y cannot take a place.
    expect_outcomes({
        {"make_intermediates(sin(x), $y, [], [], S, [], [], 1, N, U, I, R)", "raises undecipherable_operand(sin(x),$y)"},
        {"make_intermediates(elt([], x, m-[]), $y, [y], [], S, [], [], 1, [a, b], U, I, R)",
         "raises undecipherable_operand(elt([],x,m-[]),$y)"},
    });
}

// The units are bound before the walk: 5 gives const_int against boolean, and the reference gives
// m against s. The mismatch is a plain failure, not an error.
TEST_F(ExpressionWalk, ARuleThatFailsAfterItCommittedFailsTheWalkWithoutATrace) {
    expect_outcomes({
        {"make_intermediates(5, $y, [y], [], S, [], [], 1, N, boolean, I, R)", "fails"},
        {"make_intermediates(param(arr(this, x, []), m, [], _, []), $y, [y], [], S, [], [], 1, N, s, I, R)", "fails"},
    });
}

}  // namespace
}  // namespace eng::testing
