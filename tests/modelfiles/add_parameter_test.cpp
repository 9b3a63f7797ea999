// add_parameter/4, which the reader uses to mark a model for a rebuild:
// each attribute level, replacing, removing with the empty atom, and the
// arguments it refuses.
#include <gtest/gtest.h>

#include "editing/parameters.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

class AddParameter : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        ASSERT_TRUE(is_new_part_of(N(0), A("root")));
        make_node(N(1), "variable", N(0));
        make_node(N(2), "variable", N(0));
        make_arc(Arc(1), N(1), N(2));
    }
    static Strings stored(const char* relation, const Term& element) {
        return answers(F(relation, {element, V(), V()}));
    }
};

TEST_F(AddParameter, ReplacesTheKeyAtEachLevel) {
    struct Case {
        int level;
        Term element;
        const char* relation;
    };
    const Case cases[] = {{0, N(1), "node_refinement"}, {1, N(1), "node_attribute"}, {2, Arc(1), "arc_info"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(add_parameter(c.element, I(c.level), A("units"), A("kg")));
        EXPECT_TRUE(add_parameter(c.element, I(c.level), A("units"), A("day")));
        EXPECT_EQ(stored(c.relation, c.element), Strings{std::string(c.relation) + "(" + show(c.element) + ",units,day)"})
            << c.relation;
        // The empty atom removes the key and adds nothing.
        EXPECT_TRUE(add_parameter(c.element, I(c.level), A("units"), A("")));
        EXPECT_EQ(stored(c.relation, c.element), Strings{}) << c.relation;
    }
}

TEST_F(AddParameter, EmptyKeyChangesNothingAndBadArgumentsFail) {
    drain_log();
    EXPECT_TRUE(add_parameter(N(1), I(1), A(""), I(0)));
    EXPECT_TRUE(drain_log().empty());
    EXPECT_FALSE(add_parameter(N(1), I(3), A("c_new"), I(0)));
    EXPECT_FALSE(add_parameter(N(1), A("one"), A("c_new"), I(0)));
    // A node outside the tree cannot hold a model refinement.
    EXPECT_FALSE(add_parameter(N(9), I(1), A("c_new"), I(0)));
}

}  // namespace
}  // namespace eng::testing
