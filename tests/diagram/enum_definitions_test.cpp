// The definition of an enumerated type as a node sees it: its own
// declarations first, then those of each container it is drawn in.
#include <gtest/gtest.h>

#include "diagram/enum_definitions.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

// T declares colour (red, green); its submodel S redeclares colour (blue)
// and declares size (big); S holds v, T holds w.
class EnumDefinitions : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        t = node("T", "submodel", A("root"));
        s = node("S", "submodel", t);
        v = node("v", "variable", s);
        w = node("w", "variable", t);
        declare(t, L({F("-", {A("colour"), L({A("red"), A("green")})})}));
        declare(s, L({F("-", {A("size"), L({A("big")})}), F("-", {A("colour"), L({A("blue")})})}));
    }
    static void declare(const Term& node, const Term& types) {
        EXPECT_TRUE(has_new_class_refinement(node, of("enum_types", types)));
    }
    static std::string definition(const Term& type, const Term& node) {
        const Term d = V();
        return insert_mem_list(type, node, d) ? show(d) : "fails";
    }
    Term t, s, v, w;
};

TEST_F(EnumDefinitions, TheNearestDeclarationNamedQuotedOrAsAMemberTypeWins) {
    const struct {
        const char* name;
        Term type, node;
        const char* definition;
    } cases[] = {
        {"quoted, from inside the redeclaring submodel", A("\"colour\""), v, "[colour,blue]"},
        {"as a member type, from inside", F("a", {A("colour")}), v, "[colour,blue]"},
        {"quoted, from the outer level", A("\"colour\""), w, "[colour,red,green]"},
        {"from the declaring node itself", A("\"size\""), s, "[size,big]"},
        {"declared only further in", A("\"size\""), w, "[]"},
        {"a bare name is no type name", A("colour"), v, "[]"},
        {"boolean anywhere", A("boolean"), A("root"), "[false,true]"},
        {"a size", I(3), v, "[]"},
        {"from the root", A("\"colour\""), A("root"), "[]"},
        {"from a node outside the model", A("\"colour\""), A("nowhere"), "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(definition(c.type, c.node), c.definition) << c.name;
    EXPECT_EQ(definition(A("\"colour\""), v), "[colour,blue]");
    EXPECT_EQ(definition(A("\"colour\""), V()), "[]");
}

}  // namespace
}  // namespace eng::testing
