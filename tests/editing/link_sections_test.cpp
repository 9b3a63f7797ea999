// Link sections: where a section meets a border, which sections continue
// it, which section acts on a target, from which influence sections a new
// link may branch, and the logged removal of continuations.
#include <gtest/gtest.h>

#include "editing/link_sections.h"
#include "link_model_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

// Each helper turns a query's answer into text or labels, with "fails" for a query that does not
// hold, so a table row can state a refusal as plainly as an answer. Every call opens a variable of
// its own, so no binding carries over from one row to the next.
class LinkSections : public LinkModel {
public:
    std::string border_in(const Term& section) {
        const Term where = V();
        return continues_in(section, where) ? label(where) : "fails";
    }
    std::string border_from(const Term& section) {
        const Term where = V();
        return continues_from(section, where) ? label(where) : "fails";
    }
    // Gathers one label for each answer the continuation k is given, in the order of the answers,
    // so an empty list means that no section acts on the target.
    Strings action_points(const Term& section, const Term& target) {
        const Term acting = V();
        return labels(acting, [&](Cont k) { return get_action_point(section, target, acting, k); });
    }
};

// The two queries look at opposite ends of a section. For k1, which ends at the submodel node,
// only continues_in answers S; for k2, which goes on inside, only continues_from does. No row
// answers both.
TEST_F(LinkSections, BordersAreFoundAtBorderNodesAndSubmodelNodesOnly) {
    const struct {
        const char* name;
        Term section;
        const char* in;
        const char* from;
    } cases[] = {
        {"entering S at the submodel node", k1, "S", "fails"},
        {"entering S, inner section", k2, "fails", "S"},
        {"leaving S, inner section", i1, "S", "fails"},
        {"leaving S into an implicit function node", i2, "fails", "S"},
        {"a flow entering S", fl1, "S", "fails"},
        {"between two drawn components", f1, "fails", "fails"},
        {"into an implicit function node from a component", cf, "fails", "fails"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(border_in(c.section), c.in) << c.name;
        EXPECT_EQ(border_from(c.section), c.from) << c.name;
    }
    // The influence from an implicit function node into its host starts at
    // a node that is not drawn by itself: the function node's parent.
    const Term joining = V();
    // Binds joining to the influence between fv and v. The assertion stops the test if there is
    // none, since the two queries below would otherwise run with an open section.
    ASSERT_TRUE(is_connector(joining, ends(fv, v)));
    EXPECT_EQ(border_from(joining), "T");
    EXPECT_EQ(border_in(joining), "fails");
    EXPECT_FALSE(anything_done());
}

TEST_F(LinkSections, NextSectionsComeFromTheFinishNodeThenTheHome) {
    const Term next = V();
    // All calls share the variable next, which works only because an enumeration leaves it open
    // again; a binding left from k1 would spoil the answer for i1.
    auto nexts = [&](const Term& section) {
        return labels(next, [&](Cont k) { return next_section_of(section, next, k); });
    };
    EXPECT_EQ(nexts(k1), Strings{"k2"});   // in the pairs of S, where k1 ends
    EXPECT_EQ(nexts(i1), Strings{"i2"});   // in the pairs of S, which draws i1
    EXPECT_EQ(nexts(r1), Strings{"r2"});
    EXPECT_EQ(nexts(r2), Strings{"r3"});
    EXPECT_EQ(nexts(k2), Strings{});
    EXPECT_EQ(nexts(f1), Strings{});
    // A fan-out after the border gives each continuation.
    const Term k3 = link("k3", bi, fu2, "influence");
    ASSERT_TRUE(add(F("continues", {k1, k3})));
    // The comparison is ordered: k2 comes before k3 here, while the action point walk further down
    // gives k3 before k2.
    EXPECT_EQ(nexts(k1), (Strings{"k2", "k3"}));
}

// The walk starts with the section itself and follows continuations until one acts on the target.
// From r1 to fy it passes r1 and r2 and answers r3; from k1 to c it runs out of sections and gives
// nothing.
TEST_F(LinkSections, ActionPointIsTheFirstSectionThatActsOnTheTarget) {
    const struct {
        const char* name;
        Term section, target;
        Strings acting;
    } cases[] = {
        {"a section is its own action point", k1, k1, {"k1"}},
        {"the section that ends at the target", k1, fu, {"k2"}},
        {"a section that continues in the target", k1, s, {"k1"}},
        {"a section continued by the target", i1, i2, {"i1"}},
        {"the walk goes on across two borders", r1, fy, {"r3"}},
        {"the end of the chain without the target", k1, c, {}},
    };
    // The loop variable hides the fixture's c, which the last row of the table uses as its target.
    for (const auto& c : cases) EXPECT_EQ(action_points(c.section, c.target), c.acting) << c.name;
    // Several continuations: each branch that reaches the target answers,
    // in the order the continuations are stored, newest first.
    const Term k3 = link("k3", bi, fu, "influence");
    ASSERT_TRUE(add(F("continues", {k1, k3})));
    EXPECT_EQ(action_points(k1, fu), (Strings{"k3", "k2"}));
}

TEST_F(LinkSections, PossibleStartsAreInfluenceSectionsOfChainsFromTheSource) {
    const Term section = V();
    // With the section open the call lists every possible start; the rows below use the same call
    // with a given section as a yes or no question.
    EXPECT_EQ(labels(section, [&](Cont k) { return get_possible_start(v, section, k); }),
              (Strings{"k1", "k2", "gl"}));
    const struct {
        Term source, section;
        bool holds;
    } cases[] = {
        {v, k1, true},   {v, k2, true},   {k1, k2, true}, {r1, r3, true},
        {k2, k1, false}, {c, fl1, false}, {c, fl2, false}, {q2, rel, false}, {u, k2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_possible_start(c.source, c.section, [] { return true; }), c.holds)
            << label(c.source) << " " << label(c.section);
}

TEST_F(LinkSections, RemovingContinuationsFailsAfterLoggingEachRemoval) {
    const Strings before = model_snapshot(80);
    // A false result does not mean that nothing happened. This call removes the pair k1 to k2 and
    // the next one, open on the other side, the pair r2 to r3, which makes the two log entries
    // counted below.
    EXPECT_FALSE(remove_equivs(pair(k1, V())));
    EXPECT_FALSE(remove_equivs(pair(V(), r3)));
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries).size(), 2u);
    for (const Term& e : entries) EXPECT_TRUE(e.deref().is_compound(Atom("remove"), 1)) << show(e);
    const Term next = V();
    auto nexts = [&](const Term& section) {
        return labels(next, [&](Cont k) { return next_section_of(section, next, k); });
    };
    EXPECT_EQ(nexts(k1), Strings{});
    EXPECT_EQ(nexts(r2), Strings{});
    EXPECT_EQ(nexts(r1), Strings{"r2"});
    // The entries were drained before the checks and kept, because undoing needs them to put both
    // pairs back.
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(80), before);
    EXPECT_EQ(nexts(k1), Strings{"k2"});
    EXPECT_EQ(nexts(r2), Strings{"r3"});
}

// Since remove_equivs also fails after real removals, its result proves nothing here; the empty
// log and the unchanged snapshot do.
TEST_F(LinkSections, RemovingWithBothSidesOpenOrNoPairRemovesNothing) {
    const Strings before = model_snapshot(80);
    EXPECT_FALSE(remove_equivs(pair(V(), V())));
    EXPECT_FALSE(remove_equivs(V()));
    EXPECT_FALSE(remove_equivs(k1));
    EXPECT_FALSE(remove_equivs(pair(f1, V())));
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(model_snapshot(80), before);
}

}  // namespace
}  // namespace eng::testing
