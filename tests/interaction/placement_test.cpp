// The free-place search in process: in T (area [0, 0, 400, 300], default
// box sizes: a variable's box 15 square) with the variable v at [100, 100],
// the variable w is placed ring by ring around a point, in steps of the
// grid snap of 10, the pitch read as a press reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawing_forms.h"
#include "editing/input_link_fixture.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/grid_snapping.h"
#include "interaction/placement.h"

namespace eng::testing {
namespace {

class FreePlace : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        shape(named("v", "variable", top), "centre", Ints({100, 100}));
        w = named("w", "variable", top);
        drain_log();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    std::string placed(const std::vector<std::string>& pitch, int64_t x, int64_t y) {
        {
            ScriptedFrontEnd fe(pitch);
            check_snap();
        }
        // A node offered for placing comes without a position, as its
        // callers take it off first.
        clear_shape(w, A("centre"));
        if (!insert_variable(top, I(x), I(y), A("variable"), w)) return "fails";
        const Term value = V();
        return has_graphical_attribute(w, of("centre", value)) ? show(value) : "none";
    }
    Term w;
};

TEST_F(FreePlace, TheSearchStepsOutRingByRingInTheSnappedStep) {
    const std::vector<std::string> off{"result:0"};
    auto pitch = [](const char* h, const char* v) {
        return std::vector<std::string>{"result:1", std::string("result:") + h, std::string("result:") + v};
    };
    const struct {
        const char* what;
        std::vector<std::string> pitch;
        int64_t x, y;
        const char* centre;
    } cases[] = {
        {"a free point is taken itself", off, 300, 200, "[300,200]"},
        {"round the variable, snapping off", off, 100, 100, "[80,100]"},
        {"left and top blocked: the corner", off, 5, 5, "[15,15]"},
        {"pitch 10", pitch("10", "10"), 5, 150, "[15,150]"},
        {"pitch 4 steps 8", pitch("4", "4"), 5, 150, "[13,150]"},
        {"pitch 6 steps 12", pitch("6", "6"), 5, 150, "[17,150]"},
        {"pitch 15 steps 15", pitch("15", "15"), 5, 150, "[20,150]"},
        {"pitch 20 steps 20, not 0", pitch("20", "20"), 5, 150, "[25,150]"},
        {"the vertical pitch plays no part", pitch("10", "100"), 5, 150, "[15,150]"},
    };
    for (const auto& c : cases) EXPECT_EQ(placed(c.pitch, c.x, c.y), c.centre) << c.what;
}

TEST_F(FreePlace, AFullAreaFailsAndLeavesTheNodeWhereItWas) {
    const Term tiny = named("tiny", "submodel", top);
    shape(tiny, "internal_extent", Ints({0, 0, 14, 14}));
    shape(w, "centre", Ints({300, 200}));
    {
        ScriptedFrontEnd fe({"result:0"});
        check_snap();
    }
    EXPECT_FALSE(insert_variable(tiny, I(7), I(7), A("variable"), w));
    const Term value = V();
    ASSERT_TRUE(has_graphical_attribute(w, of("centre", value)));
    EXPECT_EQ(show(value), "[300,200]");
}

}  // namespace
}  // namespace eng::testing
