// The stand-ins for unit names and unit promotion, as far as the dimension
// specs rely on them.
#include "equations/unit_services_stand_in.h"

#include <gtest/gtest.h>

#include "model/model_test_support.h"

namespace eng::testing {
namespace {

Strings meanings(const Term& name) {
    Strings out;
    defined_as_unit(name, [&](const Term& meaning) {
        out.push_back(show(meaning));
        return false;
    });
    return out;
}

TEST(UnitServicesStandIn, BaseUnitsAndPrefixedBaseUnitsAreUnits) {
    EXPECT_EQ(meanings(A("m")), (Strings{"m"}));
    EXPECT_EQ(meanings(A("km")), (Strings{"*(1000,m)"}));
    EXPECT_EQ(meanings(A("mm")), (Strings{"*(0.001000,m)"}));
    EXPECT_EQ(meanings(A("kg")), (Strings{"kg", "*(1000,g)"}));
    for (const Term& no : {A("k"), A("kmetres"), A("colour"), F("/", {A("m"), A("s")}), I(3), V()})
        EXPECT_EQ(meanings(no), Strings{}) << show(no);
}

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
