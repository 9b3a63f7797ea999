// Routing a section of a link across submodel borders: where it meets a
// component, a submodel's side or the pointer, the side a flow leaves its
// start box by, and the ties between equally near sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/link_termination.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

// Points inside a submodel count in its internal_extent, while its bounding_box lies in the model
// around it. The tests choose the two separately, so a result shows which of the two systems it is
// given in.
class LinkTermination : public RouteModelTest {
public:
    // A submodel of the top-level model with its box and drawing area.
    Term submodel_at(const std::string& name, const char* box, const char* extent) {
        const Term s = placed(name, "submodel", 0, 0);
        shape(s, "bounding_box", box);
        shape(s, "internal_extent", extent);
        return s;
    }
    // A route relation's route as text, "fails" when it fails; every
    // routing preference reads 0 (straight flows, unbent curves).
    template <class Route>
    static std::string routed(Route&& route) {
        // Since the replies are all alike, it does not matter which preference is asked first. The
        // front end has to stay in scope until the route has been worked out.
        ScriptedFrontEnd fe(std::vector<std::string>(10, "result:0"));
        return result(route);
    }
};

TEST_F(LinkTermination, AZoneIsAFreePointACentreOrADeepEndClampedOntoItsSubmodel) {
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    // This point lies outside the extent of 400 by 200. The submodel's box halves both axes, which
    // gives (200 + 250, 200 + 50) = (450, 250), and the clamp then brings x back to the box's
    // right side at 400.
    const Term deep = placed_in(s, "d", "compartment", 500, 100);
    const Term a = placed("a", "compartment", 100, 100);
    const Term b = placed("b", "compartment", 300, 100);
    const Term q = transfer("q", a, b, "squirt");
    // The container (`_` when left open) and the box, kind and point.
    const auto zone = [&](const Term& path, const char* direction, const Term& container) {
        ScriptedFrontEnd fe(std::vector<std::string>(10, "result:0"));  // a valve's box asks its route
        // The call is made before the container is read, because a successful call binds an open
        // container to the model that holds the element. A free point, or an element without a
        // form, leaves it open.
        const std::string z = result([&](const Term& r) {
            const Term box = V(), kind = V(), point = V();
            return get_termination_zone(path, A(direction), container, box, kind, point) &&
                   unify(r, L({box, kind, point}));
        });
        return (container.deref().is_var() ? std::string("_") : label(container)) + " " + z;
    };
    const struct {
        const char* what;
        Term path, container;
        const char* direction;
        std::string zone;
    } cases[] = {
        {"a free point, container left open", term("[[5, 6], x]"), V(), "in", "_ [[5,6,5,6],point,[5,6]]"},
        {"a component's centre", L({a}), V(), "out", "T [[80.0,85.0,120.0,115.0],compartment,[100.0,100.0]]"},
        {"the direction changes nothing", L({a}), V(), "in",
         "T [[80.0,85.0,120.0,115.0],compartment,[100.0,100.0]]"},
        {"a squirt's valve meets it as a variable", L({valve_of(q)}), V(), "out", "variable"},
        {"a deep end clamped onto its submodel's box", L({s, deep}), V(), "out",
         "T [[200,200,400,300],submodel,[400,250.0]]"},
        {"an element of another container", L({deep}), top, "out", "T fails"},
        {"an element without a drawing form", L({node("n", "compartment", top)}), V(), "out", "_ fails"},
    };
    for (const auto& k : cases) {
        const std::string z = zone(k.path, k.direction, k.container);
        // The box and point of a squirt's valve depend on the squirt's route, so for this row the
        // kind alone is looked for in the text.
        if (k.zone == "variable")
            EXPECT_NE(z.find(",variable,"), std::string::npos) << k.what << ": " << z;
        else
            EXPECT_EQ(z, k.zone) << k.what;
    }
}

TEST_F(LinkTermination, AFlowLeavesItsStartBoxThroughTheSideThatFacesTheFinish) {
    // The start end is the exit on a's box [80, 85, 120, 115]; the finish
    // end is where the line from b's centre to it leaves b's box.
    const Term a = placed("a", "compartment", 100, 100);
    // In y, larger values are lower down, so the bottom of a's box is y = 115. In the first case
    // the flow leaves there at (100, 115). The line from b's centre (200, 200) to that point meets
    // b's top side, y = 185, after 15/85 of its length, at x = 200 - 17.647 = 182.353.
    const struct {
        const char* what;
        int x, y;
        const char* route;
    } cases[] = {
        {"dx = dy > 0: bottom", 200, 200, "[[182.35294117647058,185.0],[100.0,115.0]]"},
        {"dx = -dy > 0: right", 200, 0, "[[188.0,15.0],[120.0,100.0]]"},
        {"dx = dy < 0: left", 0, 0, "[[12.0,15.0],[80.0,100.0]]"},
        {"dx = -dy < 0: bottom", 0, 200, "[[17.647058823529413,185.0],[100.0,115.0]]"},
        {"equal points: bottom", 100, 100, "[[100.0,115.0],[100.0,115.0]]"},
    };
    for (const auto& k : cases) {
        // The case's text goes into the name, so that each case adds a component of its own.
        const Term b = placed(std::string("b") + k.what, "compartment", k.x, k.y);
        EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({b}), r); }), k.route) << k.what;
    }
}

TEST_F(LinkTermination, RouteLinkJoinsOnlyComponentsOfOneContainer) {
    // The container needs an extent because its nearest side stands in for an end without a zone.
    // The box of `a` is 80 away from the left side and 85 from the top, so the section starts or
    // ends at (0, 100).
    shape(top, "internal_extent", "[0, 0, 400, 400]");
    const Term a = placed("a", "compartment", 100, 100);
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 400, 200]");
    const Term inside = placed_in(s, "c", "compartment", 100, 100);
    const Term formless = node("n", "compartment", top);
    // The two ends lie in different containers, so there is no common drawing area to route in,
    // whatever the type of the link.
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({inside}), r); }), fails);
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("influence"), L({a}), L({inside}), r); }), fails);
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({formless}), L({a}), r); }),
              "[[80.0,100.0],[0.0,100.0]]")
        << "a start without a zone comes in from the container's nearest side";
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({a}), L({formless}), r); }),
              "[[0.0,100.0],[80.0,100.0]]");
    // With no zone at either end there is no component from which a nearest side could be
    // measured, so nothing is left to draw.
    EXPECT_EQ(routed([&](const Term& r) { return route_link(A("flow"), L({formless}), L({formless}), r); }), fails);
}

TEST_F(LinkTermination, ASectionToThePointerRunsStraightWhenThePointerFacesABoxSide) {
    const Term c = placed("c", "compartment", 100, 100);
    // A pointer between the box's left and right sides gets a vertical section. At x = 80 it is on
    // the side and not between them, but y = 100 lies within the box's height, so the section is
    // horizontal, here without length. Beyond a corner the line from the centre decides: on the
    // diagonal to (200, 200) the half height of 15 is reached before the half width of 20, so it
    // leaves at (115, 115).
    const struct {
        const char* what;
        const char* type;
        const char* direction;
        const char* point;
        const char* route;
    } cases[] = {
        {"below the box: vertical", "flow", "out", "[100, 200]", "[[100,200],[100,115.0]]"},
        {"into the component", "flow", "in", "[100, 200]", "[[100,115.0],[100,200]]"},
        {"x on the box's side: horizontal", "squirt", "out", "[80, 100]", "[[80,100],[80.0,100]]"},
        {"beyond a corner: the route shape", "flow", "out", "[200, 200]", "[[200,200],[115.0,115.0]]"},
        {"an influence: the curve", "influence", "in", "[100, 200]",
         "[[100.0,115.0],[100.0,157.5],[100,200]]"},
        {"the component's own centre: no length", "influence", "out", "[100, 100]",
         "[[100,100],[100.0,100.0],[100,100]]"},
        {"no direction", "flow", "up", "[100, 200]", fails},
    };
    for (const auto& k : cases)
        EXPECT_EQ(routed([&](const Term& r) {
                      // The direction decides which end the pointer is. With `out` it is the
                      // finish and comes first in the route, with `in` it is the start and comes
                      // last. Any other direction fails.
                      return route_part_link(A(k.type), A(k.direction), L({c}), term(k.point), r);
                  }),
                  k.route)
            << k.what;
}

TEST_F(LinkTermination, ASectionFromASubmodelsSideTakesTheNearestSideTiesAsStated) {
    // Distances run from the sides of the component's box [80, 85, 120, 115], not from its centre.
    // In the first case they are 80 to the left, right and top and 85 to the bottom, so the two
    // axes tie and the vertical one wins. Where the centre lies on the extent's left side the
    // distance is 80 - 100 = -20, which still counts as the nearest.
    const struct {
        const char* what;
        const char* type;
        const char* direction;
        const char* extent;
        const char* route;
    } cases[] = {
        {"min(L, R) = min(T, B): vertical, T < B: top", "flow", "in", "[0, 5, 200, 200]",
         "[[100.0,85.0],[100.0,5.0]]"},
        {"L = R: right", "flow", "in", "[0, 0, 200, 300]", "[[120.0,100.0],[200.0,100.0]]"},
        {"T = B: bottom", "flow", "out", "[-100, 0, 300, 200]", "[[100.0,200.0],[100.0,115.0]]"},
        {"a relation: three points", "relation", "out", "[-100, 0, 300, 200]",
         "[[100.0,200.0],[100.0,157.5],[100.0,115.0]]"},
        {"no curve for another type", "compartment", "out", "[-100, 0, 300, 200]", fails},
        {"the centre on the nearest side, the left: no length", "flow", "in", "[100, 0, 300, 200]",
         "[[100,100.0],[100,100.0]]"},
        {"the centre on the nearest side, the bottom: no length", "relation", "out", "[-100, 0, 300, 100]",
         "[[100.0,100],[100.0,100.0],[100.0,100]]"},
    };
    for (const auto& k : cases) {
        // Each case has its own submodel because the extent differs. The box is the same in all of
        // them and does not show in the routes, which are given in the coordinates of the extent.
        const Term s = submodel_at(std::string("s") + k.what, "[200, 200, 400, 300]", k.extent);
        const Term c = placed_in(s, std::string("c") + k.what, "compartment", 100, 100);
        EXPECT_EQ(routed([&](const Term& r) {
                      return route_parent_child_link(A(k.type), A(k.direction), s, L({c}), r);
                  }),
                  k.route)
            << k.what;
    }
}

TEST_F(LinkTermination, ASectionFromASubmodelsSideToThePointerMeetsTheNearestSide) {
    // The pointer has no size, so distances run from the point itself: (50, 50) is 50 from both
    // the left and the top. Here the left wins such a tie, whereas for a component's box a tie
    // between the axes goes to the vertical one. The routes stay in the extent's coordinates,
    // although the submodel's box begins at 200.
    const Term s = submodel_at("s", "[200, 200, 400, 300]", "[0, 0, 200, 200]");
    const struct {
        const char* what;
        const char* direction;
        const char* point;
        const char* route;
    } cases[] = {
        {"as near the left as the top: left", "out", "[50, 50]", "[[0,50],[50,50]]"},
        {"as near the top as the right: top", "out", "[150, 50]", "[[150,0],[150,50]]"},
        {"right", "out", "[150, 100]", "[[200,100],[150,100]]"},
        {"bottom", "out", "[100, 190]", "[[100,200],[100,190]]"},
        {"into the point", "in", "[50, 50]", "[[50,50],[0,50]]"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(routed([&](const Term& r) {
                      return route_interior_part_link(A("flow"), A(k.direction), s, term(k.point), r);
                  }),
                  k.route)
            << k.what;
}

TEST_F(LinkTermination, ConstrainInsideClampsEachAxis) {
    // The limits are left 10, top 20, right 90 and bottom 100. An x of 5 is raised to 10 and a y
    // of 150 lowered to 100, each without touching the other axis. A coordinate that is not a
    // number makes the call fail.
    const struct {
        const char* point;
        const char* clamped;
    } cases[] = {{"[5, 50]", "[10,50]"}, {"[50, 150]", "[50,100]"}, {"[50, 50]", "[50,50]"}, {"[x, 1]", fails}};
    for (const auto& k : cases)
        EXPECT_EQ(result([&](const Term& r) { return constrain_inside(term(k.point), term("[10, 20, 90, 100]"), r); }),
                  k.clamped)
            << k.point;
}

}  // namespace
}  // namespace eng::testing
