// The drawing and interaction services the link chain verbs reach through
// editing's hooks, as the drawing or its stand-ins fill them at start-up:
// link routes, clearing a shape, placing a node and deleting an arc.
#include <gtest/gtest.h>

#include "editing/border_services.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

// T (area [0, 0, 200, 100]) holds the variable v at (50, 50) (its box
// [42.5, 42.5, 57.5, 57.5]), the compartment c at (130, 50) (its box [110,
// 35, 150, 65]), and the submodel S
// with the area [0, 0, 400, 300] and a border node b at along 250 (the
// middle of the bottom edge).
class BorderServices : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 200, 100}));
        v = with_function("v", "variable", top);
        shape(v, "centre", Ints({50, 50}));
        c = named("c", "compartment", top);
        shape(c, "centre", Ints({130, 50}));
        s = submodel("S", top);
        shape(s, "internal_extent", Ints({0, 0, 400, 300}));
        b = border("b", s);
        shape(b, "along", I(250));
        drain_log();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    static std::string graphic(const Term& element, const char* key) {
        const Term value = V();
        return has_graphical_attribute(element, of(key, value)) ? show(value) : "none";
    }
    static std::string route(const Term& arc) {
        const Term r = V();
        return hooks::get_link_route(arc, r) ? show(r) : "fails";
    }
    static bool place(const Term& level, int64_t x, int64_t y, const char* cls, const Term& node) {
        return hooks::insert_variable(level, I(x), I(y), A(cls), node);
    }

    Term v, c, s, b;
};

// The routes are the drawing's: from the finish end's outline through the
// control point to the start end's outline.
TEST_F(BorderServices, RoutesRunFromTheFinishOutlineToTheStartOutline) {
    const Term k = with_function("k", "compartment", top);
    shape(k, "centre", Ints({150, 50}));  // its box [130, 35, 170, 65]
    const struct {
        const char* name;
        Term arc;
        const char* route;
    } cases[] = {
        {"from v's circle to k's side, at k for its implicit function node", drawn_arc("vk", v, fn_of(k), "influence"),
         "[[130.000000,51.153846],[100.000000,50.000000],[57.487550,50.431974]]"},
        {"and back", drawn_arc("kv", k, fn_of(v), "influence"),
         "[[57.487550,49.568026],[100.000000,50.000000],[130.000000,48.846154]]"},
        {"a curved link without its curve", arc("bare", v, fn_of(k), "influence"), "fails"},
    };
    for (const auto& c : cases) EXPECT_EQ(route(c.arc), c.route) << c.name;
}

TEST_F(BorderServices, ClearingAShapeRemovesOneAttributeOrFails) {
    EXPECT_TRUE(hooks::clear_shape(b, A("along")));
    EXPECT_EQ(graphic(b, "along"), "none");
    EXPECT_EQ(shown(drain_log()), Strings{"remove(graphical_info(" + show(b) + ",along,250))"});
    EXPECT_FALSE(hooks::clear_shape(b, A("along")));
    EXPECT_FALSE(hooks::clear_shape(b, V()));
    EXPECT_FALSE(anything_done());
}

TEST_F(BorderServices, ANodeIsPlacedAtTheNearestFreeGridPlaceInTheArea) {
    const Term n = named("n", "variable", top);
    // (130, 50) is inside c; the nearest place clear of it, in steps of 10,
    // is left of it.
    ASSERT_TRUE(place(top, 130, 50, "variable", n));
    EXPECT_EQ(graphic(n, "centre"), "[100,50]");
    // Placed again once its centre is taken off, as callers do: the node
    // does not block itself.
    ASSERT_TRUE(hooks::clear_shape(n, A("centre")));
    ASSERT_TRUE(place(top, 20, 20, "variable", n));
    EXPECT_EQ(graphic(n, "centre"), "[20,20]");
    // A border node's along gives way to the centre.
    ASSERT_TRUE(place(s, 200, 300, "variable", b));
    EXPECT_EQ(graphic(b, "centre"), "[200,290]");
    EXPECT_EQ(graphic(b, "along"), "none");
}

TEST_F(BorderServices, PlacingFailsWithoutRoomOrAreaAndChangesNothing) {
    const Term n = named("n", "variable", top);
    const Term tiny = submodel("tiny", top);
    shape(tiny, "internal_extent", Ints({0, 0, 10, 10}));
    drain_log();
    EXPECT_FALSE(place(tiny, 5, 5, "variable", n));    // a variable's box of 15 fits nowhere in it
    EXPECT_FALSE(place(c, 10, 10, "variable", n));     // c has no drawing area
    EXPECT_FALSE(hooks::insert_variable(top, A("x"), I(1), A("variable"), n));
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(graphic(n, "centre"), "none");
}

TEST_F(BorderServices, DeletingAnArcTakesItsIncomingContinuationAndFloatingEnds) {
    const Term bare = named("bare", "variable", top);
    const Term outer = drawn_arc("outer", bare, s, "influence");
    const Term inner = arc("inner", b, named("u", "compartment", s), "influence");
    tie(outer, inner);
    drain_log();
    ScriptedFrontEnd fe({"result:0", "result:0"});  // deleting section by section
    EXPECT_TRUE(hooks::delete_by_dlg(inner));
    EXPECT_FALSE(is_connector(inner, ends(V(), V())));
    EXPECT_FALSE(follows(V(), outer));
    EXPECT_FALSE(is_part_of(b, V()));             // a bare border node goes
    EXPECT_TRUE(is_part_of(bare, top));           // still held by outer
}

TEST_F(BorderServices, DeletingASubmodelDissolvesItIntoItsParentFirst) {
    const Term u = named("u", "compartment", s);
    drain_log();
    ScriptedFrontEnd fe({"result:1", "result:1", "result:1", "result:1"});  // deleting end to end
    EXPECT_TRUE(hooks::delete_by_dlg(s));
    EXPECT_FALSE(is_part_of(s, V()));
    EXPECT_TRUE(is_part_of(u, top));
    EXPECT_TRUE(is_part_of(v, top));
    // A top-level model is no submodel to dissolve: it stays, with its parts.
    EXPECT_FALSE(hooks::delete_by_dlg(top));
    EXPECT_TRUE(is_part_of(u, top));
}

}  // namespace
}  // namespace eng::testing
