// Link chains: continuations, a submodel's link equivalences, and the
// walks along a chain in their stated orders.
#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

class LinkChainsTest : public VocabularyTest {
public:
    // root > node1 (model) holding node2 to node6; arcs between them made
    // by chain() or forked_chain().
    void SetUp() override {
        VocabularyTest::SetUp();
        make_node(N(1), "submodel", A("root"));
        for (int n = 2; n <= 6; ++n) make_node(N(n), "variable", N(1));
    }
    // arc1 (node2 to node3) -> arc2 (node3 to node4) -> arc3 (node4 to node5).
    void chain() {
        make_arc(Arc(1), N(2), N(3));
        make_arc(Arc(2), N(3), N(4));
        make_arc(Arc(3), N(4), N(5));
        // now_follows takes the later arc first, whereas the stored fact
        // continues(arc00001,arc00002) has the earlier one first.
        ASSERT_TRUE(now_follows(Arc(2), Arc(1)));
        ASSERT_TRUE(now_follows(Arc(3), Arc(2)));
        // Empties the log of the set-up, so that a test's own drain_log() shows only what the test
        // did.
        drain_log();
    }
    // chain(), and arc1 also continued by arc4 (node3 to node6), tied last.
    void forked_chain() {
        chain();
        make_arc(Arc(4), N(3), N(6));
        // An arc may be continued by several others, so arc1 keeps arc2 as a successor beside
        // arc4.
        ASSERT_TRUE(now_follows(Arc(4), Arc(1)));
        drain_log();
    }
};

TEST_F(LinkChainsTest, NowFollowsReplacesThePredecessorAndLogsBoth) {
    for (int n : {1, 2, 3}) make_arc(Arc(n), N(2), N(3));
    ASSERT_TRUE(now_follows(Arc(3), Arc(1)));
    drain_log();
    // now_follows gives an arc one predecessor at a time: tying arc3 to arc2 first cuts its tie to
    // arc1, and the log keeps that order.
    ASSERT_TRUE(now_follows(Arc(3), Arc(2)));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(continues(arc00001,arc00003))", "add(continues(arc00002,arc00003))"}));
    const Term prev = V(), next = V();
    ASSERT_TRUE(follows(Arc(3), prev));
    EXPECT_EQ(show(prev), "arc00002");
    EXPECT_EQ(each(next, [&](Cont k) { return follows(next, Arc(1), k); }), Strings{});
    // Cutting a tie that is not held fails. With the predecessor left unbound, as below, the call
    // cuts the tie there is and binds the arc it came from.
    EXPECT_FALSE(no_longer_follows(Arc(3), Arc(1)));
    const Term removed = V();
    ASSERT_TRUE(no_longer_follows(Arc(3), removed));
    EXPECT_EQ(show(removed), "arc00002");
    EXPECT_FALSE(follows(Arc(3), V()));
}

TEST_F(LinkChainsTest, ContinuationThatWouldCloseACycleIsRefused) {
    chain();
    // Each pair is the next arc, then its predecessor. arc1 after arc3 would close a ring of
    // three, arc1 after arc2 a ring of two and arc2 after itself a ring of one. A node in place of
    // an arc and an unbound predecessor are refused too.
    const std::pair<Term, Term> refused[] = {
        {Arc(1), Arc(3)}, {Arc(2), Arc(2)}, {Arc(1), Arc(2)}, {N(2), Arc(1)}, {Arc(1), V()}};
    const Strings before = model_snapshot();
    for (const auto& [next, prev] : refused) {
        SCOPED_TRACE(show(pair(prev, next)));
        EXPECT_FALSE(now_follows(next, prev));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
    // Once arc1 no longer starts the chain, it may follow its old end.
    ASSERT_TRUE(no_longer_follows(Arc(2), Arc(1)));
    // The chain left is arc2 -> arc3, so this makes arc2 -> arc3 -> arc1 and closes no ring.
    EXPECT_TRUE(now_follows(Arc(1), Arc(3)));
}

TEST_F(LinkChainsTest, WalksAlongAStraightChain) {
    chain();
    const Term x = V();
    // sequence holds for an earlier and a later arc at any distance, here with arc2 between them.
    // An arc is not in sequence with itself, and with both arguments unbound the call fails
    // instead of listing every pair.
    EXPECT_TRUE(sequence(Arc(1), Arc(3)));
    EXPECT_FALSE(sequence(Arc(3), Arc(1)));
    EXPECT_FALSE(sequence(Arc(2), Arc(2)));
    EXPECT_FALSE(sequence(V(), V()));
    // With the later arc given, the answers run from the start of the chain towards it. With the
    // earlier arc given, as in the next check, they run from the far end back, so arc3 comes
    // before arc2.
    EXPECT_EQ(each(x, [&](Cont k) { return sequence(x, Arc(3), k); }), (Strings{"arc00001", "arc00002"}));
    EXPECT_EQ(each(x, [&](Cont k) { return sequence(Arc(1), x, k); }), (Strings{"arc00003", "arc00002"}));
    // initiates walks back from arc3 to arc1 and gives the node that arc1 leaves. terminates walks
    // forward from arc1 to arc3 and gives the node that arc3 reaches.
    EXPECT_EQ(each(x, [&](Cont k) { return initiates(Arc(3), x, k); }), (Strings{"node00002"}));
    EXPECT_EQ(each(x, [&](Cont k) { return terminates(Arc(1), x, k); }), (Strings{"node00005"}));
    EXPECT_TRUE(equivalent_arcs(Arc(3), Arc(1)));
    EXPECT_TRUE(equivalent_arcs(Arc(2), Arc(2)));
    // An arc is equivalent to itself, and that is the first answer when the second argument is
    // unbound.
    EXPECT_TRUE(equivalent_arcs(Arc(1), x));
    EXPECT_EQ(show(x), "arc00001");
}

TEST_F(LinkChainsTest, WalksOverAForkedChainGiveTheStatedOrders) {
    forked_chain();
    const Term x = V(), arc = V(), from = V(), to = V();
    // The branch tied last is walked first, and within a branch the farther arc comes before the
    // nearer: arc4, then arc3, then arc2.
    EXPECT_EQ(each(x, [&](Cont k) { return sequence(Arc(1), x, k); }), (Strings{"arc00004", "arc00003", "arc00002"}));
    // Each branch gives its own end: node6 through arc4, then node5 through arc2 and arc3.
    EXPECT_EQ(each(x, [&](Cont k) { return terminates(Arc(1), x, k); }), (Strings{"node00006", "node00005"}));
    EXPECT_EQ(each(x, [&](Cont k) { return initiates(Arc(4), x, k); }), (Strings{"node00002"}));
    // Two arcs are equivalent only if one lies on the way to the other. arc2 and arc4 merely share
    // the predecessor arc1, so they are not, while arc4 and arc1 are.
    EXPECT_FALSE(equivalent_arcs(Arc(2), Arc(4)));
    EXPECT_FALSE(equivalent_arcs(Arc(4), Arc(3)));
    EXPECT_TRUE(equivalent_arcs(Arc(4), Arc(1)));

    // Every arc of the chain starting at node2, with the ends reached from it.
    EXPECT_EQ(each(F("c", {arc, to}), [&](Cont k) { return connects(arc, N(2), to, k); }),
              (Strings{"c(arc00001,node00006)", "c(arc00001,node00005)", "c(arc00004,node00006)",
                       "c(arc00003,node00005)", "c(arc00002,node00005)"}));
    // The chain ending at node5: its last section, then the earlier ones.
    EXPECT_EQ(each(F("c", {arc, from}), [&](Cont k) { return connects(arc, from, N(5), k); }),
              (Strings{"c(arc00003,node00002)", "c(arc00001,node00002)", "c(arc00002,node00002)"}));
    // arc2 and arc4 leave node3, but both continue arc1, so no chain starts at that node.
    EXPECT_EQ(each(arc, [&](Cont k) { return initiates(arc, N(3), k); }), Strings{});
    EXPECT_FALSE(terminates(V(), V()));
}

TEST_F(LinkChainsTest, WalksEndOnACycleStoredDirectly) {
    for (int n : {1, 2}) make_arc(Arc(n), N(2), N(3));
    // now_follows refuses to close a ring, so the facts are stored directly to get arc1 -> arc2 ->
    // arc1.
    ASSERT_TRUE(my_assert(F("continues", {Arc(1), Arc(2)})));
    ASSERT_TRUE(my_assert(F("continues", {Arc(2), Arc(1)})));
    const Term x = V();
    // The walk back from arc1 meets arc2 and then arc1 again, where it must stop. arc2 is given
    // once and arc1 is not given as its own predecessor.
    EXPECT_EQ(each(x, [&](Cont k) { return sequence(x, Arc(1), k); }), (Strings{"arc00002"}));
    EXPECT_EQ(each(x, [&](Cont k) { return sequence(Arc(1), x, k); }), (Strings{"arc00002"}));
    // On a ring each arc has both a predecessor and a successor, so there is no first arc and no
    // last one to take an end from.
    EXPECT_FALSE(initiates(Arc(1), x));
    EXPECT_FALSE(terminates(Arc(1), x));
}

class LinkEquivalencesTest : public VocabularyTest {
public:
    // root > node1 (model M) holding node2 (submodel S) and node5 (W);
    // S holds node3 (V) and the border nodes node4 and node6.
    // Inward: arc1 from W to S, carried on by arc2 from node6 to V.
    // Outward: arc3 from V to node4, carried on by arc4 from S to W.
    void SetUp() override {
        VocabularyTest::SetUp();
        make_node(N(1), "submodel", A("root"));
        make_node(N(2), "submodel", N(1));
        make_node(N(3), "variable", N(2));
        make_node(N(4), "border", N(2));
        make_node(N(5), "variable", N(1));
        make_node(N(6), "border", N(2));
        make_arc(Arc(1), N(5), N(2));
        make_arc(Arc(2), N(6), N(3));
        make_arc(Arc(3), N(3), N(4));
        make_arc(Arc(4), N(2), N(5));
        // These two ties are the equivalences of S: each joins an arc with an end at node2 itself
        // to an arc between nodes inside it.
        ASSERT_TRUE(now_follows(Arc(2), Arc(1)));
        ASSERT_TRUE(now_follows(Arc(4), Arc(3)));
        drain_log();
    }
};

TEST_F(LinkEquivalencesTest, EquivalencesComeOutwardFirstAndAreHandedOverSorted) {
    const Term p = V();
    // A pair holds the earlier arc, then the one that continues it. Enumeration gives the outward
    // pair first, while the list form below is sorted and so begins with arc1.
    EXPECT_EQ(each(p, [&](Cont k) { return has_link_equivalence(N(2), p, k); }),
              (Strings{"-(arc00003,arc00004)", "-(arc00001,arc00002)"}));
    const Term pairs = V();
    ASSERT_TRUE(has_link_equivalences(N(2), pairs));
    EXPECT_EQ(show(pairs), "[-(arc00001,arc00002),-(arc00003,arc00004)]");
    // A given list is matched against the sorted one, so the right pairs in another order do not
    // match.
    EXPECT_FALSE(has_link_equivalences(N(2), L({pair(Arc(3), Arc(4)), pair(Arc(1), Arc(2))})));
}

TEST_F(LinkEquivalencesTest, NoEquivalencesFailsRatherThanGiveAnEmptyList) {
    make_node(N(7), "submodel", N(1));
    drain_log();
    EXPECT_FALSE(has_link_equivalences(N(7), V()));
    EXPECT_FALSE(has_link_equivalences(N(3), V()));  // not a submodel
    EXPECT_FALSE(has_link_equivalences(N(1), V()));  // crossings of S are not M's
    EXPECT_FALSE(no_longer_has_link_equivalences(N(7), V()));
    // A replacement needs equivalences to replace, so with none held it fails even for an empty
    // new list.
    EXPECT_FALSE(has_changed_link_equivalences(N(7), L({})));
    EXPECT_FALSE(anything_done());
}

TEST_F(LinkEquivalencesTest, RemovingTheEquivalencesCutsEachContinuation) {
    const Term pairs = V();
    ASSERT_TRUE(no_longer_has_link_equivalences(N(2), pairs));
    EXPECT_EQ(show(pairs), "[-(arc00001,arc00002),-(arc00003,arc00004)]");
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(continues(arc00001,arc00002))", "remove(continues(arc00003,arc00004))"}));
    EXPECT_FALSE(has_link_equivalences(N(2), V()));
}

TEST_F(LinkEquivalencesTest, ReplacingTheEquivalencesLogsOnlyTheNetChange) {
    // The list given is the whole new state. The pair arc3-arc4 is in both the old and the new
    // list and leaves no log entry, so the log shows only arc1-arc2 going.
    ASSERT_TRUE(has_changed_link_equivalences(N(2), L({pair(Arc(3), Arc(4))})));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(continues(arc00001,arc00002))"}));
    // An empty list removes the last pair. After that there is nothing to replace, so
    // has_changed_link_equivalences fails and has_new_link_equivalences has to be used to add a
    // pair.
    ASSERT_TRUE(has_changed_link_equivalences(N(2), L({})));
    EXPECT_FALSE(has_link_equivalences(N(2), V()));
    EXPECT_FALSE(has_changed_link_equivalences(N(2), L({pair(Arc(1), Arc(2))})));
    ASSERT_TRUE(has_new_link_equivalences(N(2), L({pair(Arc(1), Arc(2))})));
    const Term p = V();
    ASSERT_TRUE(has_link_equivalences(N(2), p));
    EXPECT_EQ(show(p), "[-(arc00001,arc00002)]");
}

TEST_F(LinkEquivalencesTest, NewEquivalencesNeedNotTouchTheSubmodel) {
    make_arc(Arc(5), N(3), N(4));
    make_arc(Arc(6), N(5), N(5));
    // arc5 runs between two nodes inside S and arc6 is a loop on node5 beside it, so neither has
    // an end at node2, yet the pair is taken.
    ASSERT_TRUE(has_new_link_equivalences(N(2), L({pair(Arc(5), Arc(6))})));
    EXPECT_TRUE(follows(Arc(6), Arc(5)));
    EXPECT_TRUE(has_new_link_equivalences(N(2), L({})));
}

TEST_F(LinkEquivalencesTest, RefusedListChangesNothing) {
    make_arc(Arc(5), N(3), N(4));
    drain_log();
    struct Case {
        const char* name;
        Term pairs;
    };
    // The first three lists open with a pair that would be accepted alone, arc1 after arc5, so the
    // refusal comes from the second element. This shows that no earlier pair of a refused list
    // stays behind.
    const Case cases[] = {
        {"an element that is no pair", L({pair(Arc(5), Arc(1)), A("junk")})},
        {"a pair of nodes", L({pair(Arc(5), Arc(1)), pair(N(3), N(4))})},
        {"a pair closing a cycle with an earlier one", L({pair(Arc(5), Arc(1)), pair(Arc(1), Arc(5))})},
        {"no list", A("pairs")},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(has_new_link_equivalences(N(2), c.pairs));
        // A replacement also has the old pairs to give up, so after a refusal both of them must
        // still be held.
        EXPECT_FALSE(has_changed_link_equivalences(N(2), c.pairs));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
