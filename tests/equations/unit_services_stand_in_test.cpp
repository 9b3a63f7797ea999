// The stand-in for unit promotion, as far as the dimension specs rely on it.
#include "equations/unit_services_stand_in.h"

#include <gtest/gtest.h>

#include "model/model_test_support.h"

namespace eng::testing {
namespace {

// Collects the types that a type can be promoted to, in the order found, by refusing each answer
// so that the search goes on. The closure starts with the type itself and keeps repeats, so
// const_int yields 1 twice. A type with no rows, such as real, yields itself alone, and an unbound
// source is bound to the target first.
Strings promotions(const Term& from) {
    Strings out;
    const Term to = V();
    promote_unit(from, to, [&] {
        out.push_back(show(to));
        return false;
    });
    return out;
}

TEST(UnitServicesStandIn, PromotionIsTheClosureOfTheRowsDepthFirst) {
    EXPECT_EQ(promotions(A("const_int")), (Strings{"const_int", "int", "1", "const_ratio", "1"}));
    EXPECT_EQ(promotions(F("n", {A("colour")})), (Strings{"n(colour)", "const_int", "int", "1", "const_ratio", "1"}));
    EXPECT_EQ(promotions(A("boolean")), (Strings{"boolean", "cond_spec"}));
    EXPECT_EQ(promotions(A("real")), (Strings{"real"}));
    EXPECT_EQ(promotions(F("a", {A("colour")})), (Strings{"a(colour)"}));
    EXPECT_TRUE(promote_unit(A("any"), A("int")));
    EXPECT_FALSE(promote_unit(A("int"), A("real")));
    EXPECT_FALSE(promote_unit(I(1), A("int")));
    const Term from = V();
    ASSERT_TRUE(promote_unit(from, A("const_ratio")));
    EXPECT_EQ(show(from), "const_ratio");
}

}  // namespace
}  // namespace eng::testing
