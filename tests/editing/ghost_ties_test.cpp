// Ghost ties: tying a ghost to its base by an influence chain and cutting
// only the sections that serve that one ghost.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/ghost_ties.h"
#include "helpers/scripted_front_end.h"
#include "link_model_fixture.h"
#include "model/change_log.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"

namespace eng::testing {
namespace {

class GhostTies : public LinkModel {
public:
    static bool exists(const Term& element) {
        return is_part_of(element, V()) || is_connector(element, ends(V(), V()));
    }
    // Two ghosts g1 and g2 in S, fed from v by k1 into S, which forks at
    // the border node bi into a (to g1) and b (to g2).
    void fork() {
        g1 = component("g1", "variable", s);
        g2 = component("g2", "variable", s);
        a = link("a", bi, g1, "influence");
        b = link("b", bi, g2, "influence");
        tie(k1, a);
        tie(k1, b);
        drain_log();
    }
    // The drained log, undone, gives back the same facts; an arc put back
    // goes last among the arcs at its ends.
    static void expect_log_undoes_to(Strings before) {
        undo_entries(drain_log());
        Strings after = model_snapshot(60);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
    Term g1, g2, a, b;
};

TEST_F(GhostTies, ASectionServesAConnectionOnlyWhenItLeadsToThatEndAlone) {
    fork();
    struct Case {
        const char* name;
        Term section, from, to;
        bool serves;
    };
    const Case cases[] = {
        {"branch to g1", a, v, g1, true},
        {"branch to g2", b, v, g2, true},
        {"shared section before the fork", k1, v, g1, false},
        {"branch, wrong end", a, v, g2, false},
        {"branch, wrong origin", a, c, g1, false},
        {"one-section ghost link", gl, v, g, true},
    };
    for (const Case& k : cases) EXPECT_EQ(exists_for(k.section, k.from, k.to), k.serves) << k.name;
    const Term section = V();
    EXPECT_EQ(labels(section, [&](Cont k) { return exists_for(section, v, g1, k); }), Strings{"a"});
}

TEST_F(GhostTies, UntyingOneOfTwoForkedGhostsRemovesOnlyItsBranch) {
    fork();
    const Strings before = model_snapshot(60);
    const Term acting = V();
    ASSERT_TRUE(make_ghost(g1, A(""), acting));
    EXPECT_TRUE(acting.deref().is_var());
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(k1));
    EXPECT_TRUE(exists(b));
    EXPECT_TRUE(exists(bi));
    EXPECT_TRUE(exists(g1));  // the ghost now stands alone
    EXPECT_FALSE(is_ghost(g1));
    EXPECT_TRUE(is_ghost(g2));
    expect_log_undoes_to(before);
}

TEST_F(GhostTies, UnghostingAGhostCutsItsLinkAndKeepsBothEnds) {
    const Strings before = model_snapshot(60);
    EXPECT_FALSE(unmake_ghost(g));  // run for its effect
    EXPECT_FALSE(exists(gl));
    EXPECT_TRUE(exists(g));
    EXPECT_TRUE(exists(v));
    expect_log_undoes_to(before);
}

TEST_F(GhostTies, UnghostingWhatIsNoGhostChangesNothing) {
    for (const Term& e : {c, fv, f1, fl2, A("nothing")}) {
        EXPECT_TRUE(unghost(e)) << label(e);
        // At most the base is recoloured, which caches completeness marks.
        for (const Term& entry : drain_log())
            EXPECT_NE(show(entry).find(",complete,"), std::string::npos) << label(e) << " " << show(entry);
    }
    EXPECT_TRUE(remove_connection_between(c, v2));
    EXPECT_FALSE(anything_done());
}

TEST_F(GhostTies, TyingAcrossTwoBordersAnswersTheSectionAtTheGhost) {
    const Term ghost = component("ghost", "variable", r1_sub);
    drain_log();
    ScriptedFrontEnd fe(std::vector<std::string>(10, "result:inf"));
    const Term acting = V();
    ASSERT_TRUE(make_ghost(ghost, v2, acting));
    EXPECT_TRUE(is_ghost(ghost));
    const Term base = V();
    ASSERT_TRUE(find_base(ghost, base));
    EXPECT_EQ(label(base), "v2");
    const Term to = V();
    ASSERT_TRUE(is_connector(acting, ends(V(), to)));
    EXPECT_EQ(label(to), "ghost");
    const Term earlier = V();
    EXPECT_EQ(labels(earlier, [&](Cont k) { return sequence(earlier, acting, k); }).size(), 2u);
}

TEST_F(GhostTies, ATieThatCannotBeMadeLeavesTheOldTieInPlace) {
    const Strings before = model_snapshot(60);
    const Term acting = V();
    EXPECT_FALSE(make_ghost(g, A("no_such_base"), acting));
    EXPECT_TRUE(exists(gl));
    EXPECT_FALSE(anything_done());
    expect_log_undoes_to(before);
}

}  // namespace
}  // namespace eng::testing
