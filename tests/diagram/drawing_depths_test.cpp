// Overlap tests between boxes and between a point and a box, and the pick
// radius they use.
#include <gtest/gtest.h>

#include "diagram/drawing_depths.h"
#include "geometry_test_support.h"

namespace eng::testing {
namespace {

class Overlaps : public TermsTest {};

TEST_F(Overlaps, BoxesInterfereOnlyWithPositiveArea) {
    const struct {
        const char *a, *b;
        bool overlap;
    } cases[] = {
        {"[0,0,10,10]", "[9,9,20,20]", true},
        {"[0,0,10,10]", "[10,0,20,10]", false},
        {"[0,0,10,10]", "[10,10,20,20]", false},
        {"[0,0,10,10]", "[2,2,4,4]", true},
        {"[0,0,10,10]", "[9.5,-(5),20,0.5]", true},
        {"[0,0,10,10]", "[0,10,10,20]", false},
        {"[0,0,10,10]", "[0,0,10]", false},
        {"[0,0,10,10]", "[a,0,10,10]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interferes(term(c.a), term(c.b)), c.overlap) << c.a << " " << c.b;
        EXPECT_EQ(interferes(term(c.b), term(c.a)), c.overlap) << c.b << " " << c.a;
    }
}

TEST_F(Overlaps, APointIsNearWithinThePickRadiusAlongBothAxes) {
    const Term radius = V();
    ASSERT_TRUE(line_dir_change_radius_is(radius));
    EXPECT_EQ(text(radius), "8");
    EXPECT_FALSE(line_dir_change_radius_is(I(9)));
    const struct {
        const char *point, *box;
        bool is_near;
    } cases[] = {
        {"[0,0]", "[8,8,20,20]", false},
        {"[0,0]", "[7,7,20,20]", true},
        {"[0,0]", "[7.9,-(100),20,100]", true},
        {"[30,10]", "[8,8,20,20]", false},
        {"[27.5,10]", "[8,8,20,20]", true},
        {"[0]", "[8,8,20,20]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(near(term(c.point), term(c.box)), c.is_near) << c.point << " " << c.box;
}

}  // namespace
}  // namespace eng::testing
