// Submodel kinds from the multiplication_spec and the relations that end
// at a submodel, and the relation links of a submodel in reference-number
// order.
#include "model/submodel_kinds.h"

#include "model/reference_numbers.h"
#include "model_query_test_support.h"

namespace eng::testing {
namespace {

class SubmodelKindsTest : public ModelQueryTest {
public:
    Term setting(const char* key, const Term& value) { return F("=", {A(key), value}); }
};

TEST_F(SubmodelKindsTest, KindsOfASubmodel) {
    struct Case {
        const char* what;
        std::vector<Term> settings;  // empty: no multiplication_spec
        bool relation_ends_here, relation_goes_through;
        int conditions;
        const char* kinds;  // population, records, derived; then the answers of is_conditional and variable_size
    };
    const Case cases[] = {
        {"no multiplication_spec", {}, false, false, 0, "--- 0 0"},
        {"population", {setting("type", A("population"))}, false, false, 0, "p-- 0 1"},
        {"records", {setting("count", I(4)), setting("type", A("records"))}, false, false, 0, "-r- 0 0"},
        {"records, relation", {setting("type", A("records"))}, true, false, 0, "-r- 1 1"},
        {"records, relation through", {setting("type", A("records"))}, false, true, 0, "-r- 0 0"},
        {"derived, two conditions", {setting("type", A("derived"))}, false, false, 2, "--d 2 2"},
        {"population, relation, condition", {setting("type", A("population"))}, true, false, 1, "p-- 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelQueryTest::SetUp();
        const Term model = node("M", "submodel", A("root"));
        const Term sub = node("S", "submodel", model);
        const Term outside = node("X", "variable", model);
        if (!c.settings.empty()) {
            EXPECT_TRUE(has_new_class_refinement(sub, of("multiplication_spec", Term::list(c.settings))));
        }
        if (c.relation_ends_here) arc("r", outside, sub, "relation");
        if (c.relation_goes_through) {
            const Term into = arc("r", outside, sub, "relation");
            tie(into, arc("r2", node("Bd", "border", sub), node("Y", "variable", sub), "relation"));
        }
        for (int i = 0; i < c.conditions; ++i) node("C", "condition", sub);
        node("V", "variable", sub);
        int conditional = 0, variable = 0;
        is_conditional(sub, [&] {
            ++conditional;
            return false;
        });
        variable_size(sub, [&] {
            ++variable;
            return false;
        });
        const std::string kinds = std::string(is_population(sub) ? "p" : "-") + (by_record(sub) ? "r" : "-") +
                                  (from_value(sub) ? "d" : "-") + " " + std::to_string(conditional) + " " +
                                  std::to_string(variable);
        EXPECT_EQ(kinds, c.kinds);
        // The single-answer forms agree with the enumerations.
        EXPECT_EQ(is_conditional(sub), conditional > 0);
        EXPECT_EQ(variable_size(sub), variable > 0);
    }
}

// The count of condition parts is kept between questions: every change to
// the submodel's parts or their classes must be seen by the next one.
TEST_F(SubmodelKindsTest, ConditionalFollowsChangesToTheParts) {
    const Term model = node("M", "submodel", A("root"));
    const Term sub = node("S", "submodel", model);
    node("V", "variable", sub);
    EXPECT_FALSE(is_conditional(sub));
    const Term c = node("C", "condition", sub);
    EXPECT_TRUE(is_conditional(sub));
    EXPECT_TRUE(variable_size(sub));
    ASSERT_TRUE(no_longer_has_class(c, A("condition")));
    EXPECT_FALSE(is_conditional(sub));
    ASSERT_TRUE(has_new_class(c, A("condition")));
    EXPECT_TRUE(is_conditional(sub));
    ASSERT_TRUE(is_no_longer_part_of(c, sub));
    EXPECT_FALSE(is_conditional(sub));
    EXPECT_FALSE(variable_size(sub));
    // A condition elsewhere does not make S conditional.
    node("C2", "condition", model);
    EXPECT_FALSE(is_conditional(sub));
    EXPECT_TRUE(is_conditional(model));
}

TEST_F(SubmodelKindsTest, NeighbourReferencesAreReadAsStored) {
    const Term model = node("M", "submodel", A("root"));
    const Term grid = node("G", "submodel", model), plain = node("P", "submodel", model);
    ASSERT_TRUE(has_new_class_refinement(
        grid, of("multiplication_spec",
                 L({setting("type", A("population")), setting("interpretation", F("rect_grid", {I(3), I(4)}))}))));
    ASSERT_TRUE(has_new_class_refinement(plain, of("multiplication_spec", L({setting("type", A("population"))}))));
    const Term value = V();
    EXPECT_EQ(labels(value, [&](Cont k) { return builtin_nbr_refs(grid, value, k); }), Strings{"rect_grid(3,4)"});
    EXPECT_EQ(labels(value, [&](Cont k) { return builtin_nbr_refs(plain, value, k); }), Strings{});
    EXPECT_EQ(labels(value, [&](Cont k) { return builtin_nbr_refs(model, value, k); }), Strings{});
}

// M holds X, Y, the submodel S and the submodel S0; S0 holds Y0 and a
// border node.  ra (X to S) and rb (Y to S) end at S directly; the chain
// c1 (Y0 to the border in S0) -> c2 (S0 to S) ends at S too.  S holds Z
// and the submodel T, with r3 from Z to T.
class ListLinksTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        s = node("S", "submodel", model);
        s0 = node("S0", "submodel", model);
        x = node("X", "variable", model);
        ra = arc("ra", x, s, "relation");
        rb = arc("rb", node("Y", "variable", model), s, "relation");
        c1 = arc("c1", node("Y0", "variable", s0), node("Bd", "border", s0), "relation");
        c2 = arc("c2", s0, s, "relation");
        tie(c1, c2);
        t = node("T", "submodel", s);
        r3 = arc("r3", node("Z", "variable", s), t, "relation");
    }
    Strings links(const Term& submodel) const {
        const Term list = V();
        EXPECT_TRUE(list_links(submodel, list));
        return {label(list)};
    }
    std::string references(const Term& submodel) const {
        const Term refs = V();
        return has_model_refinement(submodel, of("references", refs)) ? label(refs) : "none";
    }
    Term model, s, s0, x, ra, rb, c1, c2, t, r3;
};

TEST_F(ListLinksTest, BaseSectionsComeHighestNumberFirst) {
    for (const Term& link : {ra, c2, rb}) ASSERT_TRUE(find_reference(s, V(), link));
    EXPECT_EQ(references(s), "[local(ra),local(c2),local(rb)]");
    EXPECT_EQ(links(s), Strings{"[rb,c1,ra]"});
}

TEST_F(ListLinksTest, ListingNumbersTheLinksNotYetNumbered) {
    EXPECT_EQ(links(s), Strings{"[ra,rb,c1]"});
    EXPECT_EQ(references(s), "[local(c2),local(rb),local(ra)]");
    // From T, S's links are numbered as ancestors of T, and only r3 listed.
    EXPECT_EQ(links(t), Strings{"[r3]"});
    EXPECT_EQ(references(t), "[ancestor(0),ancestor(1),ancestor(2),local(r3)]");
}

TEST_F(ListLinksTest, NoLinksGiveTheEmptyList) {
    EXPECT_EQ(links(s0), Strings{"[]"});  // c2 starts there
    EXPECT_EQ(links(x), Strings{"[]"});
    EXPECT_EQ(links(V()), Strings{"[]"});
    EXPECT_EQ(references(s0), "none");
}

TEST_F(ListLinksTest, BaseSectionStartsWhereTheChainStarts) {
    const struct {
        Term pairs;
        const char* sections;
    } cases[] = {
        {L({F("-", {c2, I(1)})}), "[c1]"},
        {L({F("-", {ra, I(0)}), F("-", {c1, I(4)})}), "[ra,c1]"},
        {L({}), "[]"},
    };
    for (const auto& c : cases) {
        const Term sections = V();
        ASSERT_TRUE(get_base_sections(c.pairs, sections));
        EXPECT_EQ(label(sections), c.sections);
    }
    EXPECT_FALSE(get_base_sections(L({F("-", {x, I(0)})}), V()));
}

}  // namespace
}  // namespace eng::testing
