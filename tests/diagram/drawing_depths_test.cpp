// Which kinds, captions and texts a window draws at each nesting depth,
// as the session's display depths decide; overlap tests between boxes and
// between a point and a box, and the pick radius they use.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "diagram/drawing_depths.h"
#include "geometry_test_support.h"
#include "session/session_test_support.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// Sets display depths for a window and sums up, for one kind, the depths at which it is drawn. A
// whole window can then be compared as a few short ranges.
class DrawsAt : public SessionTest {
public:
    static void depths(const char* window, std::initializer_list<std::pair<const char*, int64_t>> values) {
        for (const auto& [key, depth] : values) set_display_depth(A(window), A(key), I(depth));
    }
    // The depths from 0 to 40 at which the window draws the kind, as ranges
    // "first-last"; "none" when there is none.
    static std::string drawn(const char* window, const char* kind) {
        // The scan goes past 32, the largest depth set in these tests, so a kind drawn too deep
        // would show as a longer range.
        std::string out;
        for (int64_t d = 0; d <= 40; ++d) {
            if (!draws_at(A(window), A(kind), I(d))) continue;
            // Extends the run while the next depth is also drawn, then skips to its end. A kind
            // drawn at 0, 1 and 2 gives the single range "0-2", and a gap would start a second
            // one.
            int64_t last = d;
            while (last < 40 && draws_at(A(window), A(kind), I(last + 1))) ++last;
            out += (out.empty() ? "" : ",") + std::to_string(d) + "-" + std::to_string(last);
            d = last;
        }
        return out.empty() ? "none" : out;
    }
};

TEST_F(DrawsAt, AKindIsDrawnOnlyWhereItsLayerAndEveryEarlierLayerAre) {
    // A depth of n draws levels 0 to n-1. Flows are allowed 5 levels here but the compartments
    // before them just 2, so flows show at "0-1". Influences also have 5 but come after the
    // variables with 1, which leaves "0-0". Texts are not held back by those layers and use their
    // full 4.
    depths("w1", {{"submodel", 3}, {"compartment", 2}, {"flow", 5}, {"variable", 1}, {"influence", 5},
                  {"ghost_link", 0}, {"caption", 1}, {"text", 4}, {"sections", 0}});
    // Submodels at 0 hide the layers that follow them, whatever their own depths. Captions and
    // texts still appear, because they go by their own depth.
    depths("w2", {{"submodel", 0}, {"compartment", 32}, {"flow", 32}, {"variable", 32}, {"influence", 32},
                  {"ghost_link", 32}, {"caption", 2}, {"text", 32}});
    // No depth is set for flows, and a missing depth counts as not drawn. Variables therefore
    // vanish as well, although their own depth is 32.
    depths("w3", {{"submodel", 32}, {"compartment", 32}, {"variable", 32}, {"caption", 32}});
    const struct {
        const char *kind, *w1, *w2, *w3, *export_drawing;
    } cases[] = {
        {"submodel", "0-2", "none", "0-31", "0-31"},    {"relation", "0-2", "none", "0-31", "0-31"},
        {"compartment", "0-1", "none", "0-31", "0-31"}, {"state", "0-1", "none", "0-31", "0-31"},
        {"flow", "0-1", "none", "none", "0-31"},        {"cloud", "0-1", "none", "none", "0-31"},
        {"variable", "0-0", "none", "none", "0-31"},    {"channel", "0-0", "none", "none", "0-31"},
        {"function", "0-0", "none", "none", "0-31"},    {"influence", "0-0", "none", "none", "0-31"},
        {"ghost_link", "none", "none", "none", "0-31"}, {"caption", "0-0", "0-1", "0-31", "0-31"},
        {"text", "0-3", "0-31", "none", "0-31"},        {"border", "none", "none", "none", "none"},
        {"sections", "none", "none", "none", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn("w1", c.kind), c.w1) << c.kind;
        EXPECT_EQ(drawn("w2", c.kind), c.w2) << c.kind << ", submodels hidden";
        EXPECT_EQ(drawn("w3", c.kind), c.w3) << c.kind << ", no flow depth";
        // This test sets no depths for ToSVG, yet it draws these kinds down to level 31, except
        // for the border and sections.
        EXPECT_EQ(drawn("ToSVG", c.kind), c.export_drawing) << c.kind;
        EXPECT_EQ(drawn("w9", c.kind), "none") << c.kind << ", a window without depths";
    }
    // A depth that is no number, or is still open, gives a plain false and no error.
    EXPECT_FALSE(draws_at(A("w1"), A("submodel"), A("deep")));
    EXPECT_FALSE(draws_at(A("w1"), A("submodel"), V()));
}

TEST_F(DrawsAt, TheWalkStopsAtTheFirstLayerNotDrawnOrAtTheKindsOwn) {
    depths("w1", {{"submodel", 3}, {"compartment", 1}});
    // Each layer starts with the key whose depth is looked up. With compartments at 1, the layers
    // [compartment],[submodel,x] stop at depth 1 before x is reached, though submodels are allowed
    // there. The key "unknown" has no depth but does no harm, because x is found in the layer
    // before it.
    const struct {
        const char* layers;
        int64_t depth;
        bool drawn;
    } cases[] = {
        {"[[submodel,x]]", 2, true},
        {"[[submodel,x]]", 3, false},
        {"[[compartment],[submodel,x]]", 1, false},
        {"[[submodel],[x]]", 0, false},
        {"[[submodel],[compartment,x],[unknown]]", 0, true},
        {"[[submodel],[]]", 0, false},
        {"[]", 0, false},
        {"layers", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(draws_at(A("w1"), A("x"), term(c.layers), I(c.depth)), c.drawn) << c.layers;
}

class Overlaps : public TermsTest {};

TEST_F(Overlaps, BoxesInterfereOnlyWithPositiveArea) {
    // Boxes that share just an edge or a corner do not overlap. The box from 9.5 does, by a strip
    // half a unit wide and half a unit high. Lists that are too short or hold a name give false.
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
        // Each pair is asked in both orders, as the answer must not depend on which box comes
        // first.
        EXPECT_EQ(interferes(term(c.a), term(c.b)), c.overlap) << c.a << " " << c.b;
        EXPECT_EQ(interferes(term(c.b), term(c.a)), c.overlap) << c.b << " " << c.a;
    }
}

TEST_F(Overlaps, APointIsNearWithinThePickRadiusAlongBothAxes) {
    const Term radius = V();
    ASSERT_TRUE(line_dir_change_radius_is(radius));
    EXPECT_EQ(text(radius), "8");
    // The radius can be checked as well as asked for, and another value than 8 is refused.
    EXPECT_FALSE(line_dir_change_radius_is(I(9)));
    // The limit itself is outside: 8 away is not near, 7 is. The axes are judged separately, so
    // [0,0] is near a box starting at [7,7] although the corner is almost 9.9 away in a straight
    // line. On the far side 27.5 is 7.5 past the edge at 20 and near, while 30 is 10 past it.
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
