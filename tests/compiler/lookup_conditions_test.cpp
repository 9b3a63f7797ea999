// Lookup conditions: the index tests that pick out one member, counted
// down to index 1, rewritten into the chain of their index values.
#include "compiler/lookup_conditions.h"

#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// Checks which conditions is_lookup_cond accepts and what term it binds for them. The table-driven
// tests go through a helper that folds success and result into one string, while the last two call
// the functions directly because they look at the variables themselves.
class LookupConditions : public TermsTest {};

// The result variable is fresh on each call and is read only on success, so a binding left by a
// failed call would not show here.
std::string lookup_of(const char* condition) {
    const Term lookup = Term::var();
    return is_lookup_cond(term(condition), lookup) ? text(lookup) : "not a lookup";
}

// The highest index ends up outermost: 3, 2, 1 with a, b, c gives a, then a nested choose of b and
// c. A bare condition is wrapped in soloarr, one inside any(...) is not.
TEST_F(LookupConditions, ChainsOfIndexTestsBecomeTheirValues) {
    const struct {
        const char *condition, *lookup;
    } cases[] = {
        {"index(1) is x", "soloarr(x)"},
        {"any(index(1) is x)", "x"},
        {"index(2) is a and index(1) is b", "soloarr(choose('\"true\"',a,b))"},
        {"index(3) is a and (index(2) is b and index(1) is c)",
         "soloarr(choose('\"true\"',a,choose('\"true\"',b,c)))"},
        {"any(index(2) is a and index(1) is b)", "choose('\"true\"',a,b)"},
        {"index(1) is n + 1", "soloarr(n+1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup_of(c.condition), c.lookup) << c.condition;
}

TEST_F(LookupConditions, OtherConditionsAreNoLookups) {
    for (const char* condition : {
             "index(1) is a and index(2) is b",                   // numbers increasing
             "index(2) is a",                                     // does not end at index 1
             "index(3) is a and index(1) is b",                   // a number skipped
             "index(3) is a and index(2) is b and index(1) is c", // nested to the left
             "index(1.0) is a",                                   // no integer
             "index(2) is a and x > 3",                           // a test of another kind
             "any(x > 3)",
             "x > 3",
             "any(index(2) is a)",
         })
        EXPECT_EQ(lookup_of(condition), "not a lookup") << condition;
}

TEST_F(LookupConditions, TheFirstNumberFixesTheLength) {
    const Term chain = term("index(2) is a and index(1) is b");
    const Term length = Term::var(), values = Term::var();
    ASSERT_TRUE(havify(chain, length, values));
    EXPECT_EQ(text(length), "2");
    // A fresh variable takes the values here, since `values` is already bound by the first call.
    EXPECT_TRUE(havify(chain, Term::integer(2), Term::var()));
    // A length given beforehand must equal the first index number: 3 against a chain starting at 2
    // fails.
    EXPECT_FALSE(havify(chain, Term::integer(3), Term::var()));
    EXPECT_FALSE(havify(term("index(1) is x"), Term::integer(2), Term::var()));
}

TEST_F(LookupConditions, AChainThatFailsLateLeavesNothingBound) {
    const Term length = Term::var(), values = Term::var();
    // The first test fits and only the second breaks the countdown, repeating 2 where 1 is due, so
    // both variables must still be free after the failure.
    EXPECT_FALSE(havify(term("index(2) is a and index(2) is b"), length, values));
    EXPECT_TRUE(length.is_var());
    EXPECT_TRUE(values.is_var());
    const Term lookup = Term::var();
    EXPECT_FALSE(is_lookup_cond(term("any(index(2) is a and index(3) is b)"), lookup));
    EXPECT_TRUE(lookup.is_var());
}

}  // namespace
}  // namespace eng::testing
