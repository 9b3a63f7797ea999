// The small size relations: buildable sizes, the equality test, integer
// ranges and array nesting.
#include <gtest/gtest.h>

#include "dialog/dimension_helpers.h"
#include "helpers/parsed_terms.h"
#include "model/model_test_support.h"

namespace eng::testing {
namespace {

// A size may be a number, whole or not, or a size term with one or two arguments; an unbound
// variable, var and a list are refused.
TEST(DimensionHelpers, SizesBuildFromNumbersAndSizeTerms) {
    for (const char* t : {"3", "2.5", "size(grid)", "size(grid, 2)"}) EXPECT_TRUE(can_build_with(term(t))) << t;
    for (const char* t : {"_", "var", "size(a, 1, 2)", "[3]"}) EXPECT_FALSE(can_build_with(term(t))) << t;
}

// Only a list of exactly two numbers is compared, by value, so 2 equals 2.0. Anything else answers
// 1, as [a, 1] and [1, 2, 3] show, and another operator gives no answer.
TEST(DimensionHelpers, EqualityIsWorkedOutForTwoNumbers) {
    struct Case {
        const char* args;
        int64_t result;
    } cases[] = {{"[1, 2]", 0}, {"[2, 1]", 0}, {"[2, 2]", 1}, {"[2, 2.0]", 1},
                 {"[2, 2.5]", 0}, {"[a, 1]", 1}, {"[1, 2, 3]", 1}, {"x", 1}};
    for (const Case& c : cases) {
        const auto r = work_out(A("=="), term(c.args));
        ASSERT_TRUE(r) << c.args;
        EXPECT_EQ(text(*r), std::to_string(c.result)) << c.args;
    }
    EXPECT_FALSE(work_out(A("<"), term("[1, 2]")));
}

// The callback's false asks for the next integer and its true stops the search. A stopped search
// leaves x bound to that integer; one that runs out leaves x unbound.
TEST(DimensionHelpers, IntegersBetweenStopBeforeTheUpperBound) {
    const Term x = V();
    Strings all;
    integer_between(I(1), I(4), x, [&] {
        all.push_back(text(x));
        return false;
    });
    EXPECT_EQ(all, (Strings{"1", "2", "3"}));
    EXPECT_TRUE(x.deref().is_var());
    EXPECT_FALSE(integer_between(I(3), I(3), x, [] { return true; }));
    EXPECT_TRUE(integer_between(I(1), I(4), x, [&] { return x.deref().as_int() == 2; }));
    EXPECT_EQ(text(x), "2");
    // A bound that is no integer raises an error instead of merely failing.
    EXPECT_NE(raised([&] { integer_between(A("a"), I(3), V(), [] { return true; }); }), "");
}

// Both array and list count as a layer, while a(colour) is a base type and adds none.
TEST(DimensionHelpers, NestingCountsArrayAndListLayers) {
    struct Case {
        const char* type;
        int64_t depth;
    } cases[] = {{"kg", 0}, {"array(kg, 3)", 1}, {"list(array(a(colour), 2))", 2}, {"_", 0}};
    for (const Case& c : cases) EXPECT_EQ(get_array_nesting(term(c.type)), c.depth) << c.type;
}

}  // namespace
}  // namespace eng::testing
