// Where a line from inside a component leaves its outline: the box, the
// circle about the start, the cloud's farthest lobe; where a ray leaves a
// box and a line meets a circle; the cloud's lobes and a box's middle.
#include <gtest/gtest.h>

#include "diagram/outline_crossings.h"
#include "geometry_test_support.h"

namespace eng::testing {
namespace {

class OutlineCrossings : public TermsTest {};

TEST_F(OutlineCrossings, EachStyleIsClippedByItsOwnOutline) {
    const struct {
        const char *name, *start, *target, *kind, *box, *offset, *point;
    } cases[] = {
        {"a box, straight across", "[50,25]", "[250,25]", "compartment", "[0,0,100,50]", "0", "[100.0,25.0]"},
        {"a box, upwards", "[50,25]", "[50,-300]", "state", "[0,0,100,50]", "0", "[50.0,0.0]"},
        {"a box, aimed aside by the offset", "[50,50]", "[150,50]", "channel", "[0,0,100,100]", "0.5",
         "[100.0,75.0]"},
        {"a bow tie's box", "[50,25]", "[-50,25]", "flow", "[0,0,100,50]", "0", "[0.0,25.0]"},
        {"a variable's circle", "[20,20]", "[20,120]", "variable", "[0,0,40,40]", "0", "[20.0,40.0]"},
        {"the cloud's upper lobe", "[45,30]", "[45,-100]", "cloud", "[0,0,90,60]", "0", "[45.0,0.0]"},
        {"a cloud missed by every lobe", "[200,-10]", "[300,-10]", "cloud", "[0,0,90,60]", "0", fails},
        {"a point box, whatever the kind", "[0,0]", "[5,5]", "text", "[10,10,10,10]", "0", "[10,10]"},
        {"a point box for a box kind", "[0,0]", "[5,5]", "compartment", "[10,10,10,10]", "0", "[10,10]"},
        {"a text has no outline", "[5,5]", "[50,5]", "text", "[0,0,10,10]", "0", fails},
        {"nor has an influence", "[5,5]", "[50,5]", "influence", "[0,0,10,10]", "0", fails},
        {"nor a border node", "[5,5]", "[50,5]", "border", "[0,0,10,10]", "0", fails},
        {"an aim point on the start", "[5,5]", "[5,5]", "compartment", "[0,0,10,10]", "0", fails},
        {"an offset aiming back at the start", "[5,5]", "[5,5]", "compartment", "[0,0,10,10]", "3", fails},
        {"a box that is no box", "[5,5]", "[50,5]", "compartment", "[0,0,10]", "0", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& p) {
                      return crossing_point(Term::atom("e"), term(c.start), term(c.target), term(c.kind), term(c.box),
                                            term(c.offset), p);
                  }),
                  c.point)
            << c.name;
}

TEST_F(OutlineCrossings, ARayLeavesABoxWhereItFirstMeetsASide) {
    const struct {
        const char *start, *target, *point;
    } cases[] = {
        {"[50,25]", "[250,25]", "[100.0,25.0]"},
        {"[50,25]", "[50,0]", "[50.0,0.0]"},
        {"[50,25]", "[100,50]", "[100.0,50.0]"},
        {"[50,25]", "[40,24]", "[0.0,20.0]"},
        {"[50,25]", "[50,25]", fails},
        {"[50,25]", "[a,25]", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& p) {
                      return get_box_crossing(term(c.start), term(c.target), term("[0,0,100,50]"), p);
                  }),
                  c.point)
            << c.start << " to " << c.target;
}

TEST_F(OutlineCrossings, ALineMeetsACircleAtItsFartherCrossingOrTouchesIt) {
    const struct {
        const char *name, *centre, *radius, *start, *dx, *dy, *t_and_point;
    } cases[] = {
        {"from the centre", "[0,0]", "5", "[0,0]", "1", "0", "5.0 [5.0,0.0]"},
        {"from outside, two crossings", "[0,0]", "5", "[-10,0]", "2", "0", "7.5 [5.0,0.0]"},
        {"a tangent", "[0,5]", "5", "[-10,0]", "1", "0", "10.0 [0.0,0.0]"},
        {"a miss", "[0,10]", "5", "[-10,0]", "1", "0", fails},
        {"no direction", "[0,0]", "5", "[0,0]", "0", "0", fails},
    };
    for (const auto& c : cases) {
        const Term t = V(), p = V();
        const bool met =
            get_circle_crossings(term(c.centre), term(c.radius), term(c.start), term(c.dx), term(c.dy), t, p);
        EXPECT_EQ(met ? text(t) + " " + text(p) : fails, c.t_and_point) << c.name;
    }
}

TEST_F(OutlineCrossings, ACloudHasThreeLobesLowerLeftLowerRightUpperMiddle) {
    const Term radius = V(), centre = V();
    Strings lobes;
    get_cloud_centres(term("[0,0,90,60]"), radius, centre, [&] {
        lobes.push_back(text(radius) + " " + text(centre));
        return false;
    });
    EXPECT_EQ(lobes, (Strings{"20.0 [30.0,40.0]", "20.0 [60.0,40.0]", "20.0 [45.0,20.0]"}));
    EXPECT_FALSE(get_cloud_centres(term("[0,0,90]"), V(), V(), [] { return true; }));
}

TEST_F(OutlineCrossings, TheMiddleOfABoxIsAlwaysReal) {
    const struct {
        const char *box, *middle;
    } cases[] = {
        {"[0,0,5,5]", "[2.5,2.5]"},
        {"[0,0,4,4]", "[2.0,2.0]"},
        {"[-(4),0,4,1.5]", "[0.0,0.75]"},
        {"[0,0,4]", fails},
        {"[a,b,c,d]", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& m) { return middle(term(c.box), m); }), c.middle) << c.box;
}

}  // namespace
}  // namespace eng::testing
