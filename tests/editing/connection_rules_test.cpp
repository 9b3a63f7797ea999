// Connection rules: the tables of the two drawing styles, the start and
// finish tests with each model test that refuses a link, and the
// completeness marks the flow test reads.
#include <gtest/gtest.h>

#include "editing/connection_rules.h"
#include "editing/drawing_services.h"
#include "link_model_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

// Checks which links may be drawn, from the bare class tables up to the tests on a whole model.
// can_connect answers for classes alone, can_start and can_finish add what the elements of the
// model allow, and u_turn, different, membership_depends and draws_complete are also asked
// directly, so a refusal can be traced to its cause. The tests expect style "sd" on entry; those
// that need the other tables switch to "fn", and loops over rows switch back. Several tests end by
// checking that asking has changed nothing.
class ConnectionRules : public LinkModel {
public:
    bool connects(const char* type, const char* start, const char* finish) {
        return can_connect(A(type), A(start), A(finish));
    }
};

// Rows are chosen where the styles part. An influence from a compartment ends at a variable in
// "sd" but at a function in the other style, and squirts exist in "sd" alone.
TEST_F(ConnectionRules, TablesOfEachStyle) {
    const struct {
        const char* type;
        const char* start;
        const char* finish;
        // Expected answers under "sd" and under "fn", in that order.
        bool sd, other;
    } cases[] = {
        {"flow", "compartment", "cloud", true, true},
        {"flow", "cloud", "cloud", true, true},
        {"flow", "state", "compartment", false, false},
        {"squirt", "cloud", "state", true, false},
        {"squirt", "compartment", "state", false, false},
        {"squirt", "compartment", "cloud", true, false},
        {"influence", "event", "variable", false, false},
        {"influence", "variable", "event", true, false},
        {"influence", "compartment", "variable", true, false},
        {"influence", "compartment", "function", false, true},
        {"influence", "function", "loss", false, true},
        {"influence", "function", "state", false, false},
        {"influence", "squirt", "squirt", true, false},
        {"relation", "submodel", "submodel", true, true},
        {"relation", "submodel", "variable", false, false},
        {"flow", "text", "cloud", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(connects(c.type, c.start, c.finish), c.sd) << "sd " << c.type << " " << c.start << " " << c.finish;
        change_style(A("fn"));
        EXPECT_EQ(connects(c.type, c.start, c.finish), c.other)
            << "other " << c.type << " " << c.start << " " << c.finish;
        // Without this the next row's first check would read the "fn" tables.
        change_style(A("sd"));
    }
}

// Solutions come in table order and duplicates are kept. Squirts pair compartments with clouds and
// states with clouds, two groups of four, so cloud to cloud appears twice and no compartment meets
// a state.
TEST_F(ConnectionRules, OpenArgumentsEnumerateRowByRow) {
    const Term start = V(), finish = V();
    EXPECT_EQ(each(F("-", {start, finish}), [&](Cont k) { return can_connect(A("squirt"), start, finish, k); }),
              (Strings{"-(compartment,compartment)", "-(compartment,cloud)", "-(cloud,compartment)", "-(cloud,cloud)",
                       "-(state,state)", "-(state,cloud)", "-(cloud,state)", "-(cloud,cloud)"}));
    change_style(A("fn"));
    const Term type = V();
    // The finish is left open, so flow comes once for a compartment finish and once for a cloud
    // finish.
    EXPECT_EQ(each(type, [&](Cont k) { return can_connect(type, A("compartment"), V(), k); }),
              (Strings{"flow", "flow", "influence"}));
    // Enumerating must leave the caller's variables unbound.
    EXPECT_TRUE(start.deref().is_var());
}

// Class alone does not decide: cl0 may start a flow but cl1, already an end of f1, may not. A link
// can be a start too, as i1 is, while i2 and fl1 are refused.
TEST_F(ConnectionRules, StartsFollowTheTableAndFullEnds) {
    const struct {
        const char* type;
        Term element;
        bool sd, other;
    } cases[] = {
        {"flow", c, true, true},       {"flow", st, false, false},     {"flow", cl0, true, true},
        {"flow", cl1, false, false},   {"squirt", c, true, false},     {"squirt", st, true, false},
        {"squirt", v, false, false},   {"influence", v, true, true},   {"influence", fnode, false, true},
        {"influence", tx, false, false}, {"relation", q, true, true},  {"relation", v, false, false},
        {"influence", i1, true, true}, {"influence", i2, false, false}, {"flow", fl1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(can_start(A(c.type), c.element), c.sd) << "sd " << c.type << " " << label(c.element);
        change_style(A("fn"));
        EXPECT_EQ(can_start(A(c.type), c.element), c.other) << "other " << c.type << " " << label(c.element);
        change_style(A("sd"));
    }
    // No squirt starts at any component in the other style.
    change_style(A("fn"));
    for (const Term& x : {c, st, v, ev, fnode, cl0, al, tx, cd, cr, im, rp, ls, s})
        EXPECT_FALSE(can_start(A("squirt"), x)) << label(x);
    // Neither the queries nor the style switches may leave an entry in the change log.
    EXPECT_FALSE(anything_done());
}

// The pair counts, not each class by itself: a squirt may end at st when it comes from cl0, but
// not when it comes from c.
TEST_F(ConnectionRules, FinishClassesInStyleSd) {
    const struct {
        const char* type;
        Term start, finish;
        bool accepted;
    } cases[] = {
        {"flow", c, cl0, true},       {"flow", c, cl1, false},     {"squirt", cl0, st, true},
        {"squirt", c, st, false},     {"influence", ev, v2, false}, {"influence", v2, ev, true},
        {"influence", st, v, true},   {"influence", fnode, v2, false}, {"influence", s, v2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(can_finish(A(c.type), c.start, c.finish), c.accepted)
            << c.type << " " << label(c.start) << " " << label(c.finish);
    EXPECT_FALSE(anything_done());
}

// Here an influence reaches a component through a function node: c to v2 is refused, while c to
// fnode and fnode to v2 are both accepted.
TEST_F(ConnectionRules, FinishClassesInAnotherStyle) {
    change_style(A("fn"));
    EXPECT_FALSE(can_finish(A("influence"), c, v2));
    EXPECT_TRUE(can_finish(A("influence"), c, fnode));
    EXPECT_TRUE(can_finish(A("influence"), fnode, v2));
    EXPECT_FALSE(can_finish(A("squirt"), cl0, st));
}

// Even a relation from the compartment c is accepted at q, though no table row starts a relation
// at a compartment. can_finish therefore does not stand in for can_start.
TEST_F(ConnectionRules, ASubmodelFinishPassesTheClassTestForEveryType) {
    // Text, a primitive class, is no finish of any type.
    for (const char* type : {"flow", "squirt", "influence", "relation"}) {
        EXPECT_TRUE(can_finish(A(type), c, q)) << type;
        EXPECT_FALSE(can_finish(A(type), c, tx)) << type;
    }
    // An influence chain from v already ends at S's border.
    EXPECT_FALSE(can_finish(A("influence"), v, s));
    EXPECT_TRUE(can_finish(A("influence"), v2, s));
}

TEST_F(ConnectionRules, ContinuingAcrossABorderMustNotTurnBack) {
    const struct {
        const char* name;
        Term start, finish;
        bool turns;
    } cases[] = {
        {"entering section towards a finish inside", k1, u2, false},
        {"entering section towards a finish outside", k1, v2, true},
        {"leaving section towards a finish inside", i1, u2, true},
        {"leaving section towards a finish outside", i1, v2, false},
        {"joining an entering section from inside", u2, k1, true},
        {"joining an entering section from outside", v2, k1, false},
        {"a start that meets no border", v, u2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u_turn(A("influence"), c.start, c.finish), c.turns) << c.name;
        // The same elements never turn back for a flow, so the answer depends on the link type as
        // well.
        EXPECT_FALSE(u_turn(A("flow"), c.start, c.finish)) << c.name;
    }
    // can_finish must give the refusals u_turn finds, for entering and leaving sections alike.
    EXPECT_TRUE(can_finish(A("influence"), k1, u2));
    EXPECT_FALSE(can_finish(A("influence"), k1, v2));
    EXPECT_FALSE(can_finish(A("influence"), i1, u2));
    EXPECT_TRUE(can_finish(A("influence"), i1, v2));
}

// The test holds in both directions, and fl1 and fl2 count as one thing just as a component and
// its ghost do.
TEST_F(ConnectionRules, AComponentAndItsGhostAreNotDifferent) {
    EXPECT_FALSE(different(v, g));
    EXPECT_FALSE(different(g, v));
    EXPECT_FALSE(different(fl1, fl2));
    EXPECT_TRUE(different(v, v2));
    EXPECT_FALSE(can_finish(A("influence"), v, g));
    EXPECT_FALSE(can_finish(A("influence"), g, v));
}

TEST_F(ConnectionRules, RelationsMustNotMakeMembershipCircular) {
    // The second argument is the one that depends on the first: R1 depends on S and T because they
    // enclose it. can_finish asks it with the finish first, so a link is refused when its start
    // already depends on its finish.
    EXPECT_TRUE(membership_depends(s, r1_sub));
    EXPECT_TRUE(membership_depends(t, r1_sub));
    EXPECT_TRUE(membership_depends(q2, q));
    EXPECT_FALSE(membership_depends(q, q2));
    EXPECT_FALSE(can_finish(A("relation"), r1_sub, s));  // S encloses the start
    EXPECT_FALSE(can_finish(A("relation"), q, q2));      // a relation leads back
    EXPECT_TRUE(can_finish(A("relation"), q2, q));
    EXPECT_TRUE(can_finish(A("relation"), q, s));
    // A relation from Q to S, which encloses R1: none may lead from R1 to Q.
    link("rel2", q, s, "relation");
    // The climb goes from R1 to its container S, then back along rel2 to Q, so Q would come to
    // depend on itself.
    EXPECT_FALSE(can_finish(A("relation"), r1_sub, q));
    // Relations both ways between two submodels end the climb all the same.
    link("rel3", q, q2, "relation");
    // With q and q2 related both ways, the climb from q meets q again. It must stop there, finding
    // q but not c.
    EXPECT_FALSE(membership_depends(c, q));
    EXPECT_TRUE(membership_depends(q, q));
}

// What counts is where the whole chain starts and ends. k1 stands for its start v, so continuing
// it to u repeats the link v already has, while u2 in the same submodel is still free.
TEST_F(ConnectionRules, AnInfluenceIsNotDrawnTwice) {
    const struct {
        const char* name;
        Term start, finish;
        bool accepted;
    } cases[] = {
        {"the same start and component", c, v, false},
        {"the first runs in sections across a border", v, u, false},
        {"continuing a section whose chain ends there", k1, u, false},
        {"another start", st, v, true},
        {"the same start, another component in the submodel", v, u2, true},
    };
    for (const auto& c : cases) EXPECT_EQ(can_finish(A("influence"), c.start, c.finish), c.accepted) << c.name;
}

// Both flows must be complete for the refusal; one incomplete side is enough to let the link
// through.
TEST_F(ConnectionRules, AFlowBetweenTwoCompleteFlowsIsRefused) {
    ASSERT_TRUE(has_new_attribute(f1, of("complete", A("true"))));
    ASSERT_TRUE(has_new_attribute(fb, of("complete", A("true"))));
    EXPECT_TRUE(draws_complete(f1));
    EXPECT_FALSE(can_finish(A("flow"), f1, fb));
    // Without its mark fb is tested afresh: a flow without a valve is
    // incomplete.
    ASSERT_TRUE(no_longer_has_attribute(fb, A("complete")));
    EXPECT_TRUE(can_finish(A("flow"), f1, fb));
}

// Components carry the mark as a class refinement, flows as an attribute. Only fu is marked for u,
// yet u is expected to be incomplete, so a function node's mark counts against its component.
TEST_F(ConnectionRules, CompletenessIsReadFromTheMarksOfTheBaseAndItsFunctionNodes) {
    ASSERT_TRUE(has_new_class_refinement(fu, of("complete", A("false"))));
    ASSERT_TRUE(has_new_class_refinement(c, of("complete", A("no"))));
    for (const Term& marked : {st, fst, y, fy, v, fv})
        ASSERT_TRUE(has_new_class_refinement(marked, of("complete", A("true"))));
    // Marking one section is enough: fl2 has no mark of its own here and is expected to be
    // incomplete with fl1.
    ASSERT_TRUE(has_new_attribute(fl1, of("complete", A("false"))));
    const struct {
        Term element;
        bool complete;
    } cases[] = {
        {v, true}, {u, false}, {fu, false}, {c, false}, {st, true}, {fl1, false}, {fl2, false}, {y, true}, {g, true},
    };
    for (const auto& c : cases) EXPECT_EQ(draws_complete(c.element), c.complete) << label(c.element);
    // A ghost is judged by its base.
    ASSERT_TRUE(has_changed_class_refinement(fv, of("complete", A("false"))));
    // v itself is still marked true; the changed mark on fv alone turns the answer for its ghost
    // g.
    EXPECT_FALSE(draws_complete(g));
}

}  // namespace
}  // namespace eng::testing
