// Pieces of the level extraction: placing intermediates into the levels
// their paths name, collecting constants, and the larger phase number.
#include "compiler/level_extraction.h"

#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// Merges new instances into a small two-deep tree and checks where they end up. An internal
// instance follows the sm entries of its path down to a child level, a constant goes to a separate
// list, and other input makes the whole merge fail. The tree is parsed anew for each merge, so
// bindings made by one cannot reach the next. The larger-number rule is tested separately at the
// end.
class MergeInters : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
    // Root level with child c1 holding child c2.
    Term tree() {
        // Path entries name a child by its fourth field, c1 or c2, and not by its node n1 or n2.
        // The atoms in1, out1, in2 and out2 mark the other xrefs fields, so a disturbed field
        // would show.
        return term(
            "model([instance(parameter, p, 1, p, u-[])],"
            " [instance(submodel, n1, xrefs(model([], [instance(submodel, n2, xrefs(model([a], []), in2, out2), c2, u2-[])]),"
            " in1, out1), c1, u1-[])])");
    }
    std::string merged(const char* instances) {
        const auto m = merge_inters(term(instances), tree());
        if (!m) return "fails";
        return text(Term::compound("r", {m->model, m->constants}));
    }
};

TEST_F(MergeInters, AnIntermediateLandsInTheLevelItsPathNamesWithTheRelativePath) {
    // The path is read from its end: sm(c1) leads from the root to c1, sm(c2) from there to c2,
    // and set(I, L) remains as the path inside c2.
    const std::string out = merged("[instance(internal, inter([set(I, L), sm(c2, P2, Q2, k2), sm(c1, P1, Q1, k1)], x, y), e, t, u-[3])]");
    ASSERT_NE(out, "fails");
    // In c2's instances, after a, with only the target, units, dimensions
    // and the inner path kept.
    const Term r = term(out);
    const Term c1 = r.arg(0).arg(1).arg(0);
    const Term c2 = c1.arg(2).arg(0).arg(1).arg(0);
    const Term c2_instances = c2.arg(2).arg(0).arg(0);
    ASSERT_EQ(text(c2_instances.arg(0)), "a");
    // The second argument of a list cell is its tail, so this is the element after a.
    const Term placed = c2_instances.arg(1).arg(0);
    EXPECT_TRUE(placed.is_compound(Atom("instance"), 5));
    EXPECT_EQ(text(placed.arg(3)), "t");
    EXPECT_EQ(text(placed.arg(4)), "u-[3]");
    // The value field held e before the merge; it and the x and y of inter are replaced by
    // variables.
    EXPECT_TRUE(placed.arg(2).is_var());
    const Term inter = placed.arg(1);
    EXPECT_TRUE(inter.arg(0).arg(0).is_compound(Atom("set"), 2));
    // With nothing after the set entry, both sm entries have been used up by the descent.
    EXPECT_TRUE(inter.arg(0).arg(1).is_nil());
    EXPECT_TRUE(inter.arg(1).is_var() && inter.arg(2).is_var());
    // The other levels are as they were.
    EXPECT_EQ(text(r.arg(0).arg(0)), "[instance(parameter,p,1,p,u-[])]");
    // The intermediate passed through c1 without leaving a copy there.
    EXPECT_TRUE(c1.arg(2).arg(0).arg(0).is_nil());
    EXPECT_EQ(text(c1.arg(2).arg(1)), "in1");
    EXPECT_EQ(text(c2.arg(3)), "c2");
}

// With no step down possible the instance is appended after the parameter unchanged, so e, x and y
// survive here although a placed intermediate loses them.
TEST_F(MergeInters, APathNamingNoChildKeepsTheIntermediateWholeAtTheLevel) {
    const struct {
        const char* instances;
        const char* top_instances;
    } cases[] = {
        {"[instance(internal, inter([set(i, l)], x, y), e, t, u-[])]",
         "[instance(parameter,p,1,p,u-[]),instance(internal,inter([set(i,l)],x,y),e,t,u-[])]"},
        // An sm/4 entry of a submodel that is no child of the level.
        {"[instance(internal, inter([sm(other, a, b, c)], x, y), e, t, u-[])]",
         "[instance(parameter,p,1,p,u-[]),instance(internal,inter([sm(other,a,b,c)],x,y),e,t,u-[])]"},
    };
    for (const auto& c : cases) {
        const auto m = merge_inters(term(c.instances), tree());
        ASSERT_TRUE(m) << c.instances;
        EXPECT_EQ(text(m->model.deref().arg(0)), c.top_instances) << c.instances;
        EXPECT_EQ(text(m->model.deref().arg(1)), text(tree().arg(1))) << c.instances;
    }
}

// A constant becomes [units, fourth field, dimensions, value]: the first one gives
// [real,k1,[],2.5]. Its node n is not kept in the record.
TEST_F(MergeInters, ConstantsAreCollectedInOrderAndLeaveTheTreeUnchanged) {
    const auto m = merge_inters(term("[instance(constant, n, 2.5, k1, real-[]), instance(constant, n, 7, k2, int-[d])]"),
                                tree());
    ASSERT_TRUE(m);
    EXPECT_EQ(text(m->constants), "[[real,k1,[],2.5],[int,k2,[d],7]]");
    EXPECT_EQ(text(m->model), text(tree()));
}

// The last input begins with a well-formed constant, so it is the unbound tail of the list that
// makes it fail.
TEST_F(MergeInters, AnyOtherNewInstanceFails) {
    for (const char* bad : {"[instance(parameter, p, 1, p, u-[])]", "[instance(internal, other([]), e, t, u-[])]", "[x]",
                            "[instance(constant, n, 1, k, u-[]) | _]"})
        EXPECT_FALSE(merge_inters(term(bad), tree())) << bad;
}

TEST(Biggest, TheLargerNumberWhateverItsKind) {
    set_up_initial_state();
    const struct {
        const char *a, *b, *max;
    } cases[] = {{"1", "3", "3"}, {"3", "1", "3"}, {"0", "0", "0"}, {"2", "2.5", "2.5"}, {"-1.5", "-2", "-1.5"}};
    for (const auto& c : cases) {
        const auto m = biggest(term(c.a), term(c.b));
        ASSERT_TRUE(m) << c.a << " " << c.b;
        EXPECT_EQ(text(*m), c.max) << c.a << " " << c.b;
    }
    // An atom has no order against a number, so there is no result.
    EXPECT_FALSE(biggest(term("a"), term("1")));
}

}  // namespace
}  // namespace eng::testing
