// Where a line from inside a component leaves its outline: the box, the
// circle about the start, the cloud's farthest lobe; where a ray leaves a
// box and a line meets a circle; the cloud's lobes and a box's middle.
#include <gtest/gtest.h>

#include <cmath>

#include "diagram/outline_crossings.h"
#include "geometry_test_support.h"
#include "model/model_query_test_support.h"
#include "session/box_sizes.h"

namespace eng::testing {
namespace {

// Checks where lines cross component outlines by giving points and boxes as term text and
// comparing the printed answer, with the fails marker standing for no answer. The first tests need
// only terms: crossing_point as a whole, then the parts that work on plain geometry, namely the
// box ray, the circle, the cloud's lobes and the middle of a box. Submodel outlines depend on
// stored box sizes, so SubmodelOutlines builds a small model first and clears the sizes around
// each test. Printed reals such as 100.0 are part of the expectation, since the comparison is on
// text.
class OutlineCrossings : public TermsTest {};

// The element is just the atom e with no model behind it, so each answer comes from the kind, the
// box, the two points and the offset. Submodels are left to the fixture below because their
// outline also needs a stored size.
TEST_F(OutlineCrossings, EachStyleIsClippedByItsOwnOutline) {
    // The offset turns the aim sideways in proportion to the distance. From [50,50] towards
    // [150,50] an offset of 0.5 shifts the aim by half of 100, to [150,100]; the line then falls
    // 25 while it crosses the 50 to the right side, giving [100.0,75.0]. When start and target
    // coincide there is no direction to turn, so even an offset of 3 fails. A box with no extent
    // answers its own corner before the kind matters, which is why a text succeeds there.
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

// Of the sides the ray is heading for, the one reached first decides. From [50,25] towards [40,24]
// the step is (-10,-1): the left side is reached after 5 steps, the top only after 25, so the
// answer is x 0 and y 25 - 5 = 20. Aiming at a corner reaches two sides at once and still gives
// one point.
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

// The first part of the answer counts multiples of (dx, dy), not distance. From [-10,0] with a
// step of 2, the circle of radius 5 is entered at 2.5 and left at 7.5, and the larger is returned.
// A tangent has a single crossing and still counts; a zero step has none, even from the centre.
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
        // Fresh variables for each case, as a binding left from the case before would constrain
        // the next call.
        const Term t = V(), p = V();
        const bool met =
            get_circle_crossings(term(c.centre), term(c.radius), term(c.start), term(c.dx), term(c.dy), t, p);
        EXPECT_EQ(met ? text(t) + " " + text(p) : fails, c.t_and_point) << c.name;
    }
}

// In a box 90 by 60 the lower lobes reach down to 40 + 20 = 60 and the upper one up to 20 - 20 =
// 0, so together they touch the top and bottom of the box. The upward line in the first test ends
// at [45.0,0.0] for that reason, although it leaves the lower lobes earlier.
TEST_F(OutlineCrossings, ACloudHasThreeLobesLowerLeftLowerRightUpperMiddle) {
    const Term radius = V(), centre = V();
    Strings lobes;
    // Returning false turns each lobe down, so the search goes on to the next one; returning true
    // would stop at the first. The order of the answers is checked too.
    get_cloud_centres(term("[0,0,90,60]"), radius, centre, [&] {
        lobes.push_back(text(radius) + " " + text(centre));
        return false;
    });
    EXPECT_EQ(lobes, (Strings{"20.0 [30.0,40.0]", "20.0 [60.0,40.0]", "20.0 [45.0,20.0]"}));
    // The continuation would accept anything, so the false result can only mean that no lobe was
    // offered for a box of three numbers.
    EXPECT_FALSE(get_cloud_centres(term("[0,0,90]"), V(), V(), [] { return true; }));
}

// Whole sums still give reals, 4 / 2 as 2.0, and a coordinate may be an expression: -(4) and 4
// meet at 0.0. Atoms that have no numeric value make the call fail.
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

// Top-level model M holds submodel S and has the default box sizes; the
// top-level model N has none.
class SubmodelOutlines : public ModelQueryTest {
public:
    // Sizes are cleared before the model is built, so that N has none, and set only after M
    // exists, since they are recorded against M.
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        forget_box_sizes();
        m = node("M", "submodel", A("root"));
        s = node("S", "submodel", m);
        n = node("N", "submodel", A("root"));
        set_initial_box_sizes(m);
    }
    void TearDown() override {
        forget_box_sizes();
        ModelQueryTest::TearDown();
    }
    static void forget_box_sizes() { facts().clear(Atom("box_size_is"), 5); }
    static std::string radius(const Term& element, const char* box) {
        return result([&](const Term& r) { return get_submodel_corner_radius(element, term(box), r); });
    }
    // The start is the centre of a 200 by 200 box and the offset is zero, so only the element and
    // the target vary.
    static std::string crossing(const Term& element, const char* target) {
        return result([&](const Term& p) {
            return crossing_point(element, term("[100,100]"), term(target), A("submodel"), term("[0,0,200,200]"), I(0),
                                  p);
        });
    }
    Term m, s, n;
};

// The two default checks swap width and height and expect the same 5.0, so the radius follows the
// shorter side, 40, and not the width. Raising M's size to 80 changes M and S alike, while the 400
// given to S itself leaves 8.0 as it was.
TEST_F(SubmodelOutlines, TheCornerRadiusFollowsTheTopLevelModelsSubmodelBoxSize) {
    EXPECT_EQ(radius(m, "[0,0,80,40]"), "5.0");
    EXPECT_EQ(radius(s, "[0,0,40,80]"), "5.0");
    set_box_size(m, A("submodel"), I(80), A("nw"), I(0));
    EXPECT_EQ(radius(m, "[0,0,80,40]"), "8.0");
    EXPECT_EQ(radius(s, "[0,0,80,40]"), "8.0") << "a submodel uses its top-level model's size";
    set_box_size(s, A("submodel"), I(400), A("nw"), I(0));
    EXPECT_EQ(radius(s, "[0,0,80,40]"), "8.0") << "a submodel's own size is never read";
    EXPECT_EQ(radius(n, "[0,0,80,40]"), fails) << "no box sizes";
    EXPECT_EQ(radius(A("nowhere"), "[0,0,80,40]"), fails) << "in no top-level model";
    EXPECT_EQ(radius(m, "[0,0,80]"), fails);
}

TEST_F(SubmodelOutlines, ALineLeavesASubmodelOnACornerArcOrElseOnItsBox) {
    const Term p = V();
    ASSERT_TRUE(crossing_point(s, term("[100,100]"), term("[0,0]"), A("submodel"), term("[0,0,200,200]"), I(0), p));
    // The corner circle has radius 25 and centre [25,25], an eighth of the side 200, as 5 is of 40
    // in the test above. With the step (-100,-100) the squared step is 20000, the projection on
    // the centre is 2 * 75 * 100 = 15000, and the root gives the farther crossing, at about 0.927
    // of the way.
    const double corner = 100 - 100 * (15000 + std::sqrt(625.0 * 20000)) / 20000;  // about 7.32
    // Taking list arguments from p is only meaningful once it is bound to a list, so the test
    // stops here otherwise.
    ASSERT_TRUE(p.deref().is_cons());
    EXPECT_NEAR(p.arg(0).as_float(), corner, 1e-9) << text(p);
    EXPECT_NEAR(p.arg(1).arg(0).as_float(), corner, 1e-9) << text(p);
    // The corner circles span x from 0 to 50 and from 150 to 200, so the line at x = 100 meets
    // none of them and the plain box decides.
    EXPECT_EQ(crossing(s, "[100,0]"), "[100.0,0.0]") << "towards the middle of an edge no corner is met";
    EXPECT_EQ(crossing(s, "[300,100]"), "[200.0,100.0]");
    // N's box alone would give a crossing here, but without a size no radius can be found, and the
    // whole call fails instead of falling back to the box.
    EXPECT_EQ(crossing(n, "[100,0]"), fails) << "no submodel box size";
}

}  // namespace
}  // namespace eng::testing
