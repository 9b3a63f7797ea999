/*
 * Checks helpers that round numbers, join lists, replace list elements and test for open
 * variables. Unsuitable input is expected to raise an EngineError, not to return some default.
 * Callers of substitute must reckon with side effects, since an element counts as equal when it
 * unifies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "terms/error.h"
#include "terms/lists.h"
#include "terms/order.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }

TEST(GnuRound, HalfToEven) {
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.6 gives 3.
    const std::pair<double, int64_t> cases[] = {
        {0.5, 0}, {1.5, 2}, {-1.5, -2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.6, 3}, {-0.4, 0}};
    for (auto [in, out] : cases) {
        const Term r = gnu_round(Term::flt(in));
        ASSERT_TRUE(r.is_int()) << in;
        EXPECT_EQ(r.as_int(), out) << in;
    }
    EXPECT_TRUE(identical(gnu_round(Term::integer(7)), Term::integer(7)));
}

TEST(GnuRound, RejectsWhatIsNotAFiniteNumber) {
    EXPECT_THROW(gnu_round(a("x")), EngineError);
    EXPECT_THROW(gnu_round(Term::var()), EngineError);
    // This double is finite, but far outside the range of int64_t.
    EXPECT_THROW(gnu_round(Term::flt(1e300)), EngineError);
    EXPECT_THROW(gnu_round(Term::flt(std::nan(""))), EngineError);
}

TEST(AppendLists, ConcatenatesInOrder) {
    const Term got = append_lists(Term::list({Term::list({a("a")}), Term::list({}), Term::list({a("b"), a("c")})}));
    EXPECT_TRUE(identical(got, Term::list({a("a"), a("b"), a("c")})));
    EXPECT_TRUE(append_lists(Term::list({})).is_nil());
    EXPECT_THROW(append_lists(Term::list({a("notalist")})), EngineError);
}

TEST(Substitute, ReplacesEveryUnifyingElement) {
    EXPECT_TRUE(identical(substitute(a("a"), Term::list({a("a"), a("b"), a("a")}), a("z")),
                          Term::list({a("z"), a("b"), a("z")})));
    EXPECT_TRUE(substitute(a("a"), Term::list({}), a("z")).is_nil());
    const Term v = Term::var();
    // The open v unifies with a, so its place in the result gets z while v itself becomes a.
    const Term got = substitute(a("a"), Term::list({v, a("b")}), a("z"));
    EXPECT_TRUE(identical(got, Term::list({a("z"), a("b")})));
    EXPECT_TRUE(v.is_atom(Atom("a"))) << "the unification stays in force";
}

TEST(AllGround, ChecksEveryElement) {
    EXPECT_TRUE(all_ground(Term::list({})));
    EXPECT_TRUE(all_ground(Term::list({a("a"), Term::compound("f", {a("b")})})));
    // The variable sits inside an argument, so looking at the elements alone would miss it.
    EXPECT_FALSE(all_ground(Term::list({a("a"), Term::compound("f", {Term::var()})})));
}

}  // namespace
}  // namespace eng
