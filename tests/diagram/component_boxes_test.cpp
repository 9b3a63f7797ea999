// Component boxes by kind round a centre, and the graphical attributes as
// the drawing reads and changes them: rounded on the way in, each change
// logged.
#include <gtest/gtest.h>

#include "diagram/component_boxes.h"
#include "geometry_test_support.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

// Gives each test one compartment c inside a submodel t, and reads stored shapes back as text.
// Storing is checked twice, once by the value read back and once by the log.
class ComponentBoxes : public ModelQueryTest {
public:
    // The initial state must exist before the nodes, since t is placed in root. The drain comes
    // last so that a test's first logged() shows just its own changes.
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        t = node("T", "submodel", A("root"));
        c = node("c", "compartment", t);
        drain_log();
    }
    std::string logged() { return label(Term::list(drain_log())); }
    // Gives the value stored for c under the key, or fails when there is none.
    std::string shape(const char* key) {
        return result([&](const Term& v) { return get_shape(c, A(key), v); });
    }
    Term t, c;
};

TEST_F(ComponentBoxes, EachKindHasItsBoxRoundTheCentre) {
    // The size is the height, and each kind derives its width from it. A compartment of 30 is 40
    // wide, a state of 40 is 30 wide, a flow of 50 is 25 wide and a squirt of 50 is 48 wide. Kinds
    // without a box fail, as does an open kind, but a size that is no number raises an error.
    const struct {
        const char *kind, *size, *box;
    } cases[] = {
        {"compartment", "30", "[80.0,85.0,120.0,115.0]"},
        {"submodel", "30", "[80.0,85.0,120.0,115.0]"},
        {"state", "40", "[85.0,80.0,115.0,120.0]"},
        {"variable", "15.0", "[92.5,92.5,107.5,107.5]"},
        {"creation", "30", "[85.0,85.0,115.0,115.0]"},
        {"channel", "30", "[85.0,85.0,115.0,115.0]"},
        {"cloud", "30", "[85.0,85.0,115.0,115.0]"},
        {"flow", "50", "[87.5,75.0,112.5,125.0]"},
        {"squirt", "50", "[76.0,75.0,124.0,125.0]"},
        {"text", "50", fails},
        {"relation", "50", fails},
        {"influence", "50", fails},
        {"_", "50", fails},
        {"compartment", "big", "type_error(evaluable,big/0)"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(result([&](const Term& box) {
                      return make_bounding_box(term(k.kind), I(100), I(100), term(k.size), box);
                  }),
                  k.box)
            << k.kind;
}

TEST_F(ComponentBoxes, SettingAShapeRoundsHalfToEvenAndLogsOneAddition) {
    // Halves go to the even neighbour: 2.5 becomes 2 and -2.5 becomes -2. In the box further down
    // 10.5 becomes 10 while 11.5 becomes 12.
    EXPECT_TRUE(set_shape(c, A("centre"), term("[2.5,-2.5]")));
    EXPECT_EQ(shape("centre"), "[2,-2]");
    EXPECT_EQ(logged(), "[add(graphical_info(c,centre,[2,-2]))]");
    // A key holds one value, and setting does not replace it. The refusal leaves both the stored
    // value and the log as they were, so a replacement has to go through change_shape.
    EXPECT_FALSE(set_shape(c, A("centre"), term("[10.5,11.5]"))) << "a second value under the key";
    EXPECT_EQ(shape("centre"), "[2,-2]");
    EXPECT_EQ(logged(), "[]");
    EXPECT_TRUE(set_shape(c, A("bounding_box"), term("[10.5,11.5,-3.5,4]")));
    EXPECT_EQ(shape("bounding_box"), "[10,12,-4,4]");
    drain_log();
    // Success here does not mean that something was stored. A caller that needs the value must
    // read it back.
    EXPECT_TRUE(set_shape(c, A("caption_offset"), A("nowhere"))) << "no numbers: nothing stored";
    EXPECT_EQ(shape("caption_offset"), fails);
    EXPECT_EQ(logged(), "[]");
}

TEST_F(ComponentBoxes, ChangingAndClearingNeedAValueUnderTheKey) {
    EXPECT_FALSE(change_shape(c, A("centre"), term("[1,1]")));
    EXPECT_FALSE(clear_shape(c, A("centre")));
    EXPECT_TRUE(set_shape(c, A("centre"), term("[1,1]")));
    drain_log();
    EXPECT_TRUE(change_shape(c, A("centre"), term("[3.5,4.5]")));
    EXPECT_EQ(shape("centre"), "[4,4]");
    // A change is logged as a removal of the old value followed by an addition of the rounded new
    // one. Both 3.5 and 4.5 round to 4.
    EXPECT_EQ(logged(), "[remove(graphical_info(c,centre,[1,1])),add(graphical_info(c,centre,[4,4]))]");
    // The new value is refused before the old one is lost, so a failed change leaves no half-done
    // removal in the log.
    EXPECT_FALSE(change_shape(c, A("centre"), A("elsewhere"))) << "a value that cannot be stored";
    EXPECT_EQ(shape("centre"), "[4,4]") << "the old value is kept";
    EXPECT_EQ(logged(), "[]");
    // An open key is refused and does not clear whichever attribute comes first. The key must be
    // named.
    EXPECT_FALSE(clear_shape(c, V()));
    EXPECT_TRUE(clear_shape(c, A("centre")));
    EXPECT_EQ(shape("centre"), fails);
    EXPECT_EQ(logged(), "[remove(graphical_info(c,centre,[4,4]))]");
}

TEST_F(ComponentBoxes, AnOpenKeyGivesEachAttributeInTurn) {
    EXPECT_TRUE(set_shape(c, A("centre"), term("[1,2]")));
    EXPECT_TRUE(set_shape(c, A("bounding_box"), term("[0,0,4,4]")));
    const Term key = V(), value = V();
    // The continuation form visits one attribute after another, binding key and value together
    // each time. The bounding box comes first although the centre was set before it.
    EXPECT_EQ(labels(F("-", {key, value}), [&](Cont k) { return get_shape(c, key, value, k); }),
              (Strings{"-(bounding_box,[0,0,4,4])", "-(centre,[1,2])"}));
    // The same two variables can be used again because the walk leaves them unbound. The submodel
    // has no attributes, so the list is empty.
    EXPECT_EQ(labels(value, [&](Cont k) { return get_shape(t, key, value, k); }), Strings{});
}

}  // namespace
}  // namespace eng::testing
