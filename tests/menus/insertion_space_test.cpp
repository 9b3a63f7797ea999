// Room for inserted material in process: in T (drawing area [0, 0, 400,
// 300], default box sizes: a variable's box 15 square round its centre)
// the offsets found for a box, the combined box, and the drawing area
// fitted to the contents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "editing/input_link_fixture.h"
#include "helpers/parsed_terms.h"
#include "menus/insertion_space.h"
#include "menus/model_loading.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class InsertionSpace : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
    }
    void TearDown() override {
        facts().clear(Atom("combined_box_is"), 1);
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    void variable_at(const std::string& label, int64_t x, int64_t y) {
        shape(named(label, "variable", top), "centre", Ints({x, y}));
    }
    // The first offset found, or "fails".
    std::string first(const Term& box, const Term& point) {
        const Term offset = V();
        return find_space_for(box, top, L({}), point, offset) ? show(offset) : "fails";
    }
    // The first n offsets in the order they are offered.
    std::string offered(const Term& box, const Term& point, std::size_t n) {
        std::vector<std::string> seen;
        const Term offset = V();
        find_space_for(box, top, L({}), point, offset, [&] {
            seen.push_back(show(offset));
            return seen.size() == n;
        });
        std::string all;
        for (const auto& s : seen) all += s + " ";
        return all;
    }
};

TEST_F(InsertionSpace, TheWantedOffsetIsRoundedHalfToEvenAndHeldInsideTheArea) {
    const struct {
        const char* what;
        Term box, point;
        const char* offset;
    } cases[] = {
        {"PX - Cx of 25 gives 20", Ints({0, 0, 10, 10}), Ints({30, 5}), "[20,0]"},
        {"PX - Cx of 35 gives 40", Ints({0, 0, 10, 10}), Ints({40, 5}), "[40,0]"},
        {"no point: the box stays where it is", Ints({100, 100, 110, 110}), A("T"), "[0,0]"},
        {"a point beyond the area: held at its corner", Ints({0, 0, 10, 10}), Ints({1000, 1000}), "[390,290]"},
        {"as wide as the area: no room to spare", Ints({0, 0, 400, 10}), A("T"), "fails"},
        {"no multiple of 10 in the slack: the unrounded offset", Ints({-2, 0, 393, 10}), Ints({0, 5}), "[2,0]"},
    };
    for (const auto& c : cases) EXPECT_EQ(first(c.box, c.point), c.offset) << c.what;
}

TEST_F(InsertionSpace, ABoxTouchingAnObstacleEdgeToEdgeIsNotBlocked) {
    variable_at("v", 100, 100);  // occupies [92.5, 92.5, 107.5, 107.5]
    const Term touching = L({Term::flt(107.5), Term::flt(95.0), Term::flt(117.5), Term::flt(105.0)});
    EXPECT_EQ(first(touching, A("T")), "[0,0]");
    const Term overlapping = L({Term::flt(107.0), Term::flt(95.0), Term::flt(117.0), Term::flt(105.0)});
    EXPECT_NE(first(overlapping, A("T")), "[0,0]");
}

TEST_F(InsertionSpace, WithTheWantedOffsetAndBothSidesBlockedTheNextRingTriesUpBeforeAnyDiagonal) {
    // A row of variables covering x 187.5 to 222.5, y 200.5 to 215.5.  At
    // P 0 the two signs give the same offset, tried twice.
    variable_at("a", 195, 208);
    variable_at("b", 205, 208);
    variable_at("c", 215, 208);
    EXPECT_EQ(offered(Ints({200, 200, 210, 210}), A("T"), 3), "[0,-10] [0,-10] [-10,-10] ");
}

TEST_F(InsertionSpace, TheUnroundedOffsetBlockedFindsNothing) {
    variable_at("v", 200, 5);
    EXPECT_EQ(first(Ints({-2, 0, 393, 10}), Ints({0, 5})), "fails");
}

TEST_F(InsertionSpace, AModelFullOfObstaclesFindsNothing) {
    const Term small = named("small", "submodel", top);
    shape(small, "bounding_box", Ints({0, 0, 400, 300}));
    EXPECT_EQ(first(Ints({100, 100, 110, 110}), A("T")), "fails");
}

// In a large drawing area the obstacles are sought near each candidate
// rather than among all of them: an obstacle wider than the search looks
// at once, and a box far wider than the obstacles, still block.
class InsertionSpaceInALargeArea : public InsertionSpace {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 20000, 20000}));
    }
};

TEST_F(InsertionSpaceInALargeArea, ASubmodelFarLargerThanTheBoxBlocksIt) {
    shape(named("wide", "submodel", top), "bounding_box", Ints({0, 0, 9000, 9000}));
    EXPECT_EQ(first(Ints({100, 100, 110, 110}), A("T")), "[8900,0]");
}

TEST_F(InsertionSpaceInALargeArea, AVariableFarSmallerThanTheBoxBlocksIt) {
    variable_at("v", 5000, 50);  // occupies [4992.5, 42.5, 5007.5, 57.5]
    EXPECT_EQ(first(Ints({0, 0, 12000, 100}), A("T")), "[0,60]");
}

TEST_F(InsertionSpace, MergedBoxesCoverEveryBoxMerged) {
    EXPECT_TRUE(merge_box(Ints({0, 0, 10, 10})));
    EXPECT_TRUE(merge_box(Ints({5, -5, 20, 8})));
    const Term box = V();
    EXPECT_TRUE(facts().retract(F("combined_box_is", {box})));
    EXPECT_EQ(show(box), "[0,-5,20,10]");
    EXPECT_FALSE(facts().retract(F("combined_box_is", {V()})));
}

TEST_F(InsertionSpace, TheDrawingAreaTakesInContentsBeyondATopLevelBoundingBoxWithAMargin) {
    shape(top, "bounding_box", Ints({0, 0, 400, 300}));
    const Term sub = named("sub", "submodel", top);
    shape(sub, "bounding_box", Ints({380, 100, 430, 150}));
    shape(sub, "internal_extent", Ints({0, 0, 50, 50}));
    ASSERT_TRUE(resize_canvas_for(top));
    const Term extent = V();
    ASSERT_TRUE(get_shape(top, A("internal_extent"), extent));
    EXPECT_EQ(show(extent), "[0,0,440,300]");
}

// With nothing inside, the contents' bounds are only the starts they would
// widen, which meet (a flat area) or cross (a square one): the submodel
// keeps the drawing area it has.
TEST_F(InsertionSpace, AnEmptySubmodelKeepsItsDrawingAreaWhateverItsShape) {
    const struct {
        const char* name;
        Term box, extent;
    } cases[] = {
        {"flat", Ints({592, 14, 744, 84}), Ints({0, 0, 152, 70})},
        {"square", Ints({400, 300, 500, 400}), Ints({0, 0, 100, 100})},
        {"tall", Ints({20, 20, 90, 172}), Ints({0, 0, 70, 152})},
    };
    for (const auto& c : cases) {
        const Term sub = named(c.name, "submodel", top);
        shape(sub, "bounding_box", c.box);
        shape(sub, "internal_extent", c.extent);
        EXPECT_TRUE(resize_canvas_for(sub)) << c.name;
        const Term extent = V();
        ASSERT_TRUE(get_shape(sub, A("internal_extent"), extent)) << c.name;
        EXPECT_EQ(show(extent), show(c.extent)) << c.name;
    }
}

TEST(SessionFiles, OnlyANameEndingInLowerCaseDotSsnIsASessionFile) {
    const struct {
        const char* name;
        bool session;
    } cases[] = {{"a.ssn", true}, {"/x/y z.vrl.ssn", true}, {"a.SSN", false}, {"a.ssn.bak", false}, {"ssn", false}};
    for (const auto& c : cases) EXPECT_EQ(is_session(Term::atom(c.name)), c.session) << c.name;
}

}  // namespace
}  // namespace eng::testing
