// Where a point meets a route: the approach of each segment in route
// order, the nearest approaches in the order of the sorted set, positions
// counted from the start end with every segment the same, and the caption
// anchor in the middle of a curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/route_approaches.h"
#include "geometry_test_support.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// Checks the perpendicular approach of a point to each segment of a route. approaches() gathers
// what any_distance offers in route order, and closest() gathers only the nearest ones from
// closest_centre; both turn every answer down so that the next is offered. Routes list the finish
// end first, while positions count from the start end, so 0 belongs to the last point and 1000 to
// the first. Every segment takes an equal share of the 1000, whatever its length.
Strings approaches(const char* point, const char* route) {
    Strings out;
    const Term a = V();
    any_distance(term(point), term(route), a, [&] {
        out.push_back(text(a));
        return false;
    });
    return out;
}

// The bindings are turned into text inside the continuation, because d, foot and along are bound
// anew for the next answer. An empty list means that nothing was offered.
Strings closest(const char* point, const char* route) {
    Strings out;
    const Term d = V(), foot = V(), along = V();
    closest_centre(term(point), term(route), d, foot, along, [&] {
        out.push_back(text(d) + " " + text(foot) + " " + text(along));
        return false;
    });
    return out;
}

class RouteApproaches : public TermsTest {};

TEST_F(RouteApproaches, TheNearestApproachIsTheFootOfThePerpendicularAndItsShareOfTheRoute) {
    // With three segments the middle one covers 333.3 to 666.7, so a foot on its start-end point
    // gives 333.3. With two segments, one of them without length, a foot 0.3 along the last gives
    // 0.3 * 500 = 150. A segment includes its start-end point but not its finish-end point, so a
    // shared corner is counted once, and a foot on the route's very first point gives no answer.
    const struct {
        const char* name;
        const char* point;
        const char* route;
        Strings nearest;
    } cases[] = {
        {"30 percent of the way from the start end", "[30, 5]", "[[100, 0], [0, 0]]", {"5.0 [30.0,0.0] 300.0"}},
        {"a foot on the middle segment's start-end point", "[0, -5]", "[[200, 100], [200, 0], [0, 0], [0, 100]]",
         {"5.0 [0.0,0.0] 333.33333333333331"}},
        {"a foot on the second point counts on the first segment", "[205, 0]",
         "[[200, 100], [200, 0], [0, 0], [0, 100]]", {"5.0 [200.0,0.0] 666.66666666666663"}},
        {"a segment of no length is skipped but counts a step", "[30, 5]", "[[100, 0], [100, 0], [0, 0]]",
         {"5.0 [30.0,0.0] 150.0"}},
        {"negated coordinates are coordinates", "[-30, -(5)]", "[[-(100), 0], [0, 0]]", {"5.0 [-30.0,0.0] 300.0"}},
        {"beside every segment's span", "[500, 500]", "[[0, 0], [0, 10]]", {}},
        {"a foot at the route's first point belongs to no segment", "[100, 5]", "[[100, 0], [0, 0]]", {}},
        {"a route of one point", "[0, 0]", "[[0, 0]]", {}},
        {"a point that is no point", "p", "[[100, 0], [0, 0]]", {}},
        {"a route point that is no point", "[30, 5]", "[[100, 0], x]", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(closest(c.point, c.route), c.nearest) << c.name;
}

// From [5,5] both segments are 5 away: halfway up the first is 750, halfway along the second 250.
// Route order puts 750 first, but the nearest ones are sorted by foot, and [5.0,0.0] comes before
// [10.0,5.0]. Moving the point to [6,5] makes the distances 4 and 5, and only the smaller remains.
TEST_F(RouteApproaches, EquallyNearSegmentsFollowInTheOrderOfTheirFeet) {
    const char* route = "[[10, 10], [10, 0], [0, 0]]";
    EXPECT_EQ(approaches("[5, 5]", route),
              (Strings{"approach(5.0,[10.0,5.0],750.0)", "approach(5.0,[5.0,0.0],250.0)"}))
        << "every segment abreast of the point, from the route's first";
    EXPECT_EQ(closest("[5, 5]", route), (Strings{"5.0 [5.0,0.0] 250.0", "5.0 [10.0,5.0] 750.0"}));
    EXPECT_EQ(closest("[6, 5]", route), (Strings{"4.0 [10.0,5.0] 750.0"})) << "a nearer one alone";
}

// Called without a continuation, closest_centre stops at the first answer and leaves it bound. A
// distance given in advance is compared with the least one, here 5, so 4 fails.
TEST_F(RouteApproaches, TheFirstNearestApproachKeepsItsBindings) {
    const Term d = V(), foot = V(), along = V();
    ASSERT_TRUE(closest_centre(term("[5, 5]"), term("[[10, 10], [10, 0], [0, 0]]"), d, foot, along));
    EXPECT_EQ(text(along), "250.0");
    EXPECT_FALSE(closest_centre(term("[5, 5]"), term("[[10, 10], [10, 0], [0, 0]]"), I(4), V(), V()))
        << "a given distance that is not the least";
}

// The middle of the curve weighs its points a quarter, a half and a quarter: x is 40 / 2 + 100 / 4
// = 45 and y is 80 / 2 = 40. The answer is a box without extent at that point. A fourth point
// changes nothing, but fewer than three usable points fail.
TEST_F(RouteApproaches, TheCaptionAnchorIsHalfwayAlongTheCurveOfTheFirstThreePoints) {
    const struct {
        const char* route;
        const char* box;
    } cases[] = {
        {"[[0, 0], [40, 80], [100, 0]]", "[45.0,40.0,45.0,40.0]"},
        {"[[0, 0], [40, 80], [100, 0], [500, 500]]", "[45.0,40.0,45.0,40.0]"},
        {"[[0, 0], [100, 0]]", fails},
        {"[[0, 0], [40, 80], nowhere]", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& b) { return get_caption_anchor(term(c.route), b); }), c.box) << c.route;
}

}  // namespace
}  // namespace eng::testing
