// The place of a border node: a point seen from the middle of a drawing
// area as thousandths of a turn, and back to the area's edge.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/border_nodes.h"
#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

TEST(BorderNodes, AlongCountsThousandthsOfATurnFromGrowingXTowardsGrowingY) {
    const Box area{0, 0, 800, 480};
    const struct {
        Point point;
        int64_t along;
    } cases[] = {
        {{800, 240}, 0},   {{400, 480}, 250}, {{0, 240}, 500},  {{400, 0}, 750},
        {{0, 0}, 586},     // atan2(-240, -400) is -414 thousandths, taken modulo 1000
        {{800, 230}, 996}, // a little above the middle line: -4, modulo 1000
        {{0, 241}, 500},   // rounds to the nearest thousandth
    };
    for (const auto& c : cases)
        EXPECT_EQ(along_of_point(area, c.point), c.along) << c.point.x << "," << c.point.y;
}

TEST(BorderNodes, EveryAlongLeadsToTheEdgeAndBackToItself) {
    const Box boxes[] = {{0, 0, 800, 480}, {100, 50, 160, 350}, {-20, -20, 20, 20}};
    for (const Box& box : boxes) {
        for (int64_t along = 0; along < 1000; ++along) {
            const Point p = point_of_along(box, along);
            const bool on_side = std::abs(p.x - box[0]) < 1e-6 || std::abs(p.x - box[2]) < 1e-6;
            const bool on_top = std::abs(p.y - box[1]) < 1e-6 || std::abs(p.y - box[3]) < 1e-6;
            EXPECT_TRUE(on_side || on_top) << along << " -> " << p.x << "," << p.y;
            EXPECT_GE(p.x, box[0] - 1e-6);
            EXPECT_LE(p.x, box[2] + 1e-6);
            EXPECT_GE(p.y, box[1] - 1e-6);
            EXPECT_LE(p.y, box[3] + 1e-6);
            EXPECT_EQ(along_of_point(box, p), along) << along;
        }
    }
}

TEST(BorderNodes, ABoxIsReadOnlyFromFourFiniteNumbers) {
    set_up_initial_state();
    EXPECT_TRUE(box_of(term("[0, 0.5, 800, 480]")).has_value());
    for (const char* bad : {"[0, 0, 800]", "[0, 0, 800, x]", "[0, 0, 800, _]", "box", "[0, 0, 800, 480 | _]"})
        EXPECT_FALSE(box_of(term(bad)).has_value()) << bad;
}

}  // namespace
}  // namespace eng::testing
