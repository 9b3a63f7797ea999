// Paths of components as seen from a submodel, and the role texts of an
// input across no relation, a relation arc or another relation word.
#include <gtest/gtest.h>

#include "editing/link_paths.h"
#include "input_link_fixture.h"

namespace eng::testing {
namespace {

// T holds S and S2; S holds C (with its function node) and the submodel
// R, which holds D; T itself holds E.
class Paths : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        s = submodel("S", top);
        s2 = submodel("S2", top);
        c = with_function("C", "variable", s);
        r = submodel("R", s);
        d = named("D", "variable", r);
        e = named("E", "variable", top);
    }
    std::string path(const Term& node, const Term& reference) {
        const Term p = V();
        return abs_path_name(node, reference, p) ? show(p) : "fails";
    }
    std::string texts(const Term& source, const Term& comp, const Term& relation) {
        const Term t = V();
        return rel_path_name(source, comp, relation, A("in_hierarchy"), t) ? label(t) : "fails";
    }
    Term s, s2, c, r, d, e;
};

TEST_F(Paths, APathClimbsToTheCommonSubmodelThenDescends) {
    const struct {
        const char* name;
        Term node, reference;
        const char* path;
    } cases[] = {
        {"from the root", c, A("root"), "T/S/C"},
        {"within its own submodel", c, s, "C"},
        {"from a sibling submodel", c, s2, "../S/C"},
        {"one level up", e, s, "../E"},
        {"one level down", d, s, "R/D"},
        {"two levels up, from deeper down", e, r, "../../E"},
        {"a function node stands for its host", fn_of(c), s2, "../S/C"},
        {"a top-level model from the root", top, A("root"), "T"},
        {"a submodel from its own level", r, s, "R"},
    };
    for (const auto& k : cases) EXPECT_EQ(path(k.node, k.reference), k.path) << k.name;
    EXPECT_EQ(path(A("root"), A("root")), "fails");
}

TEST_F(Paths, RoleTextsNameTheRelationCrossed) {
    const Term rel = relation("link", s2, s);
    EXPECT_EQ(texts(c, s, A("none")), "role_texts(C,/none/,in_hierarchy,/none/)");
    EXPECT_EQ(texts(e, s, A("outside")), "role_texts(../E,_,in_hierarchy,/outside/)");
    EXPECT_EQ(texts(d, s, rel), "role_texts(R/D,S2,in_hierarchy,link)");
    // An unnamed relation arc is still a relation: its caption is blank.
    const Term unnamed = arc("unnamed", s, s2, "relation");
    EXPECT_EQ(texts(d, s, unnamed), "role_texts(R/D,S,in_hierarchy, )");
}

TEST(PathHalves, DownsAreWrittenOutermostFirstAndUpsClimbOncePerLevel) {
    const Term out = V();
    ASSERT_TRUE(list_ups(L({A("a"), A("b")}), out));
    EXPECT_EQ(show(out), "../../");
    const Term none = V();
    ASSERT_TRUE(list_downs(Term(atoms::nil), none));
    EXPECT_EQ(show(none), "");
    EXPECT_FALSE(list_ups(A("not_a_list"), V()));
}

TEST_F(Paths, DownsUseTheCaptionsOfTheSubmodels) {
    const Term out = V();
    ASSERT_TRUE(list_downs(L({r, s}), out));
    EXPECT_EQ(show(out), "S/R/");
}

}  // namespace
}  // namespace eng::testing
