// Route shapes between two known end points, by link type and the routing
// preferences the front end gives on every call, and the bow tie's box
// placed on a route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/route_shapes.h"
#include "geometry_test_support.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Checks the points a route gets between two given ends, and the box of the bow tie upon it. A
// ScriptedFrontEnd plays the preference replies and records what was asked, so the tests cover
// both the shape and the question. Callers pass the start before the finish, but the resulting
// list runs from the finish to the start, and get_middle_segment reads routes in that same order.
// Coordinates that are computed print as reals while copied ones keep their form, and the text
// comparison depends on it.
class RouteShapes : public TermsTest {};

// Only the integer 1 selects the kinked form; 1.0, an empty reply and a word all give the straight
// line and no error. Flows and squirts share the one preference.
TEST_F(RouteShapes, AFlowIsRightAngledOnlyWhenFlowRoutingIsTheNumberOne) {
    const struct {
        const char *reply, *route;
    } cases[] = {
        {"result:1", "[[100,50],[60.0,50],[60.0,0],[0,0]]"},
        {"result:0", "[[100,50],[0,0]]"},
        {"result:", "[[100,50],[0,0]]"},
        {"result:1.0", "[[100,50],[0,0]]"},
        {"result:kinked", "[[100,50],[0,0]]"},
    };
    for (const auto& c : cases)
        for (const char* type : {"flow", "squirt"}) {
            // The reply is for one call, so each type gets a front end of its own; the recorded
            // commands then show exactly one question.
            ScriptedFrontEnd fe({c.reply});
            EXPECT_EQ(result([&](const Term& r) { return shape_route(A(type), term("[0,0]"), term("[100,50]"), r); }),
                      c.route)
                << type << " " << c.reply;
            EXPECT_EQ(fe.commands(), Commands{"PrefValue custom(flowRouting) flowRouting"}) << c.reply;
        }
}

TEST_F(RouteShapes, InfluencesAndRelationsBendByTheirOwnPreference) {
    const struct {
        const char *type, *reply, *route, *command;
    } cases[] = {
        {"influence", "result:30", "[[120,0],[60.0,-30.0],[0,0]]", "PrefValue custom(infRouting) infRouting"},
        {"relation", "result:-30", "[[120,0],[60.0,30.0],[0,0]]", "PrefValue custom(roleRouting) roleRouting"},
    };
    for (const auto& c : cases) {
        ScriptedFrontEnd fe({c.reply});
        EXPECT_EQ(result([&](const Term& r) { return shape_route(A(c.type), term("[0,0]"), term("[120,0]"), r); }),
                  c.route)
            << c.type;
        EXPECT_EQ(fe.commands(), Commands{c.command});
    }
}

// The underscore reads as an unbound variable, which must not be matched with a known type. The
// front end has no replies, and the empty command list shows that the type is checked before any
// preference is asked for.
TEST_F(RouteShapes, ATypeWithoutAShapeFailsWithoutAsking) {
    for (const char* type : {"text", "compartment", "_"}) {
        ScriptedFrontEnd fe;
        EXPECT_EQ(result([&](const Term& r) { return shape_route(term(type), term("[0,0]"), term("[9,9]"), r); }),
                  fails)
            << type;
        EXPECT_EQ(result([&](const Term& m) { return curve_route(term(type), term("[0,0]"), term("[9,9]"), m); }),
                  fails)
            << type;
        EXPECT_EQ(fe.commands(), Commands{}) << type;
    }
}

// The wider axis is divided: from [0,0] to [100,50] the cross segment lies at x = 0.6 * 100 = 60.
// Swapping the ends measures from the other side, 100 - 60 = 40, so the two directions do not
// share a route. Equal extents divide Y, which gives 30 for 50.
TEST_F(RouteShapes, TheCrossSegmentLiesAtSixTenthsOfTheWay) {
    const struct {
        const char *start, *finish, *route;
    } cases[] = {
        {"[0,0]", "[100,50]", "[[100,50],[60.0,50],[60.0,0],[0,0]]"},
        {"[0,0]", "[50,100]", "[[50,100],[50,60.0],[0,60.0],[0,0]]"},
        {"[0,0]", "[50,50]", "[[50,50],[50,30.0],[0,30.0],[0,0]]"},  // 45 degrees: the second form
        {"[100,50]", "[0,0]", "[[0,0],[40.0,0],[40.0,50],[100,50]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& r) { return kink_route(term(c.start), term(c.finish), r); }), c.route)
            << c.start << " to " << c.finish;
}

// 200 is cut to 90 and -200 to -90 before the bend is applied, while 45.5 is kept as a real.
// Unlike the flow preference, an empty or non-numeric reply is evaluated as arithmetic and ends in
// a type error.
TEST_F(RouteShapes, TheCurveBendIsClampedToNinetyEitherWay) {
    const struct {
        const char *reply, *middle;
    } cases[] = {
        {"result:30", "[60.0,-30.0]"},  {"result:0", "[60.0,0.0]"},     {"result:200", "[60.0,-90.0]"},
        {"result:-200", "[60.0,90.0]"}, {"result:45.5", "[60.0,-45.5]"}, {"result:", "type_error(evaluable,''/0)"},
        {"result:wide", "type_error(evaluable,wide/0)"},
    };
    for (const auto& c : cases) {
        ScriptedFrontEnd fe({c.reply});
        EXPECT_EQ(result([&](const Term& m) { return curve_route(A("influence"), term("[0,0]"), term("[120,0]"), m); }),
                  c.middle)
            << c.reply;
    }
}

// At size 25 a flow's box is 12.5 by 25 and a squirt's 23 by 25. The position times the number of
// segments selects the segment: on three segments 500 gives 1.5, the middle of the vertical one at
// [60,25], where the box is turned to 25 by 12.5. 900 gives 2.7, so 0.7 of the way from 60 to 100,
// which is x = 88. 1000 gives 3, past the last segment, so valid positions are 0 up to but not
// including 1000.
TEST_F(RouteShapes, TheBowTieSitsOnTheSegmentAtItsPosition) {
    const char* const kinked = "[[100,50],[60.0,50],[60.0,0],[0,0]]";
    const struct {
        const char *name, *kind, *route, *along, *box;
    } cases[] = {
        {"at the start end", "flow", "[[100,0],[0,0]]", "0", "[-6.25,-12.5,6.25,12.5]"},
        {"half way on a straight route", "flow", "[[100,0],[0,0]]", "500", "[43.75,-12.5,56.25,12.5]"},
        {"a squirt's box", "squirt", "[[100,0],[0,0]]", "500", "[38.5,-12.5,61.5,12.5]"},
        {"half way on a kinked route: the middle segment, turned", "flow", kinked, "500",
         "[47.5,18.75,72.5,31.25]"},
        {"on the last segment", "flow", kinked, "900", "[81.75,37.5,94.25,62.5]"},
        {"at the finish end: no segment", "flow", "[[100,0],[0,0]]", "1000", fails},
        {"beyond it", "flow", kinked, "1500", fails},
        {"a route of one point", "flow", "[[0,0]]", "0", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& b) {
                      return get_middle_segment(A(c.kind), term(c.route), I(25), term(c.along), b);
                  }),
                  c.box)
            << c.name;
}

// The box is 10 wide and 20 high at size 20 and lies centred at half the segment. It stays upright
// only while the horizontal extent is strictly larger; at [10,10] the tie counts as vertical and
// the box becomes 20 by 10.
TEST_F(RouteShapes, ASegmentAtFortyFiveDegreesTurnsTheBox) {
    const struct {
        const char *p1, *box;
    } cases[] = {
        {"[10,9]", "[0.0,-5.5,10.0,14.5]"},    // more horizontal: upright
        {"[10,10]", "[-5.0,0.0,15.0,10.0]"},   // 45 degrees: turned
        {"[9,10]", "[-5.5,0.0,14.5,10.0]"},    // more vertical: turned
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& b) {
                      return tie_middle(A("flow"), term(c.p1), term("[0,0]"), I(20), term("0.5"), b);
                  }),
                  c.box)
            << c.p1;
}

}  // namespace
}  // namespace eng::testing
