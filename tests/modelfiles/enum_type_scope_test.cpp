// The enumeration types a node sees: its own, then those of each node
// around it, outward.
#include "helpers/parsed_terms.h"
#include "modelfiles/enum_type_scope.h"
#include "writer_test_support.h"

namespace eng::testing {
namespace {

// Builds three nested nodes, with enumeration types on the outer two and none on the innermost,
// then checks which types a search from a given node finds. The search goes outward from the node,
// so types on a node further in stay out of sight.
class EnumTypeScope : public WriterTest {
public:
    void SetUp() override {
        WriterTest::SetUp();
        top = top_level(0);
        sub = node_in(1, "submodel", top);
        inner = node_in(2, "variable", sub);
        refine(top, "enum_types", term("[colour-[red, green], shade-[dark]]"));
        refine(sub, "enum_types", term("[size-[s, m]]"));
    }
    // Collects type as text at each answer, so the tests compare order as well as content.
    Strings seen(const Term& node, const Term& type) {
        return each(type, [&](Cont k) { return ancestor_has_enum_type(node, type, k); });
    }
    Term top, sub, inner;
};

TEST_F(EnumTypeScope, InnermostFirstThenOutwardEachListInOrder) {
    EXPECT_EQ(seen(inner, V()), (Strings{"-(size,[s,m])", "-(colour,[red,green])", "-(shade,[dark])"}));
    EXPECT_EQ(seen(top, V()), (Strings{"-(colour,[red,green])", "-(shade,[dark])"}));
}

TEST_F(EnumTypeScope, TypeGivenByNameFindsItsMembers) {
    EXPECT_EQ(seen(inner, F("-", {A("colour"), V()})), (Strings{"-(colour,[red,green])"}));
    EXPECT_TRUE(seen(inner, F("-", {A("weight"), V()})).empty());
}

// The new top-level node is not inside top, so top's types do not reach it. An unbound node fails
// too, instead of trying nodes in turn.
TEST_F(EnumTypeScope, NodeWithoutTypesAroundItHasNone) {
    const Term other = top_level(5);
    const Term part = node_in(6, "variable", other);
    EXPECT_FALSE(ancestor_has_enum_type(part, V()));
    EXPECT_FALSE(ancestor_has_enum_type(V(), V()));
}

}  // namespace
}  // namespace eng::testing
