/*
 * Pins down the order that compare gives to terms: variables, numbers, atoms, then compounds, with
 * finer rules within each kind. compare reports the order by the sign of its result. Sorting and
 * identical must agree with it, so terms that differ only in kind, such as 2 and 2.0, both survive
 * the removal of duplicates.
 */
#include <gtest/gtest.h>

#include "terms/order.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t v) { return Term::integer(v); }
Term f(double v) { return Term::flt(v); }

struct OrderCase {
    const char* what;
    Term smaller, larger;
};

TEST(StandardOrder, EachPairSortsSmallerFirst) {
    // Variables are ordered by age, so this one has to be created first.
    const Term older = Term::var();
    const Term younger = Term::var();
    // Some cases go against intuition. node100000 precedes node99999 because the byte 1 is below
    // 9, whatever the lengths, and z with one argument precedes a with two because arity counts
    // before the name.
    const OrderCase cases[] = {
        {"older variable before younger", older, younger},
        {"variable before number", younger, f(-1e300)},
        {"float before integer of equal value", f(1.0), i(1)},
        {"numbers by value across kinds", i(1), f(1.5)},
        {"numbers by value across kinds, negative", f(-2.5), i(-2)},
        {"integers by value", i(-7), i(3)},
        {"number before atom", i(1000000), a("")},
        {"atoms by bytes", a("node100000"), a("node99999")},
        {"prefix before longer atom", a("ab"), a("abc")},
        {"bytes above 127 after ASCII", a("z"), a("\xB5")},
        {"atom before compound", a("zzz"), Term::compound("a", {i(1)})},
        {"compounds by arity first", Term::compound("z", {i(1)}), Term::compound("a", {i(1), i(2)})},
        {"then by name", Term::compound("a", {i(9)}), Term::compound("b", {i(1)})},
        {"then arguments left to right", Term::compound("f", {i(1), a("z")}), Term::compound("f", {i(2), a("a")})},
        {"list cells as compounds", Term::list({i(1), i(2)}), Term::list({i(1), i(3)})},
        {"-0.0 before 0.0", f(-0.0), f(0.0)},
    };
    for (const auto& c : cases) {
        EXPECT_LT(compare(c.smaller, c.larger), 0) << c.what;
        // The swapped call catches a comparison that answers less in both directions.
        EXPECT_GT(compare(c.larger, c.smaller), 0) << c.what;
    }
}

TEST(StandardOrder, IdenticalTermsCompareEqual) {
    const Term x = Term::var();
    const Term t1 = Term::compound("f", {x, Term::list({a("a"), f(2.5)})});
    // Built separately, the two terms are identical by structure, but only because both hold the
    // same x; two fresh variables are not.
    const Term t2 = Term::compound("f", {x, Term::list({a("a"), f(2.5)})});
    EXPECT_TRUE(identical(t1, t2));
    EXPECT_FALSE(identical(i(2), f(2.0)));
    EXPECT_FALSE(identical(Term::var(), Term::var()));
}

TEST(StandardOrder, SortWithAndWithoutDuplicates) {
    std::vector<Term> items{a("b"), i(2), f(2.0), a("a"), i(2), a("b")};
    std::vector<Term> unique = items;
    sort_terms(unique, true);
    // Of the six items, the second 2 and the second b go, while 2.0 stays beside 2.
    ASSERT_EQ(unique.size(), 4u);
    EXPECT_TRUE(identical(Term::list(unique), Term::list({f(2.0), i(2), a("a"), a("b")})));

    sort_terms(items, false);
    EXPECT_TRUE(identical(Term::list(items), Term::list({f(2.0), i(2), i(2), a("a"), a("b"), a("b")})));
}

TEST(StandardOrder, LongListsCompareWithoutDeepRecursion) {
    // The lists differ only in the last of a million elements, so the comparison has to walk every
    // cell.
    std::vector<Term> items(1'000'000, i(1));
    const Term l1 = Term::list(items);
    items.back() = i(2);
    const Term l2 = Term::list(items);
    EXPECT_LT(compare(l1, l2), 0);
}

}  // namespace
}  // namespace eng
