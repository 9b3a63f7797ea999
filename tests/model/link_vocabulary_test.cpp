// Links: fresh arc identifiers, the end-container rule, types, attributes,
// moving an end, and deletion in its fixed order.
#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

class LinkVocabularyTest : public VocabularyTest {
public:
    // root > node1 (model) > node2 (submodel S) and node5 (W, beside S);
    // S holds node3 (V1) and node4 (V2); node6 (a valve) is placed on the
    // flow arc00009 from V1 to V2.
    void SetUp() override {
        VocabularyTest::SetUp();
        make_node(N(1), "submodel", A("root"));
        make_node(N(2), "submodel", N(1));
        make_node(N(3), "variable", N(2));
        make_node(N(4), "variable", N(2));
        make_node(N(5), "variable", N(1));
        make_arc(Arc(9), N(3), N(4), "flow");
        // node6 is placed on an arc, not in a node. For the end-container rule it counts as lying
        // in S, where the ends of arc00009 are.
        make_node(N(6), "function", Arc(9));
        // Leaves the counter without a value, so that counter("arc") is empty and the first fresh
        // identifier is arc00001, whatever arcs the set-up made.
        set_counter("arc", -1);
        drain_log();
    }
    // Gives each arc that leaves the node, paired with the node it reaches, in the order in which
    // the store answers.
    static Strings arcs_leaving(const Term& node) {
        const Term arc = V(), to = V();
        return each(F("a", {arc, to}), [&](Cont k) { return is_connector(arc, ends(node, to), k); });
    }
};

TEST_F(LinkVocabularyTest, FreshArcIdentifiersPassOverConnectedOnes) {
    const Term first = V(), second = V(), third = V();
    ASSERT_TRUE(is_new_connector(first, ends(N(3), N(4))));
    EXPECT_EQ(show(first), "arc00001");
    // A bound identifier is connected as given and does not move the counter, so the next fresh
    // one is arc00002.
    ASSERT_TRUE(is_new_connector(Arc(3), ends(N(4), N(3))));
    ASSERT_TRUE(is_new_connector(second, ends(N(3), N(4))));
    EXPECT_EQ(show(second), "arc00002");
    ASSERT_TRUE(is_new_connector(third, ends(N(3), N(4))));
    // After arc00002 the next number would be 3, but arc00003 is already connected, so the number
    // moves on by 100 to 103. The counter then holds 103.
    EXPECT_EQ(show(third), "arc00103");
    EXPECT_EQ(counter("arc"), (Strings{"103"}));
    const Term type = V();
    EXPECT_FALSE(has_type(first, type));  // the caller types it
    // Each new arc logs its record before its connection. The connection fact names the finish
    // before the start, so ends(N(3), N(4)) is stored as connection(node00004,node00003,...).
    EXPECT_EQ(shown(drain_log()),
              (Strings{"add(is_arc(arc00001))", "add(connection(node00004,node00003,arc00001))", "add(is_arc(arc00003))",
                       "add(connection(node00003,node00004,arc00003))", "add(is_arc(arc00002))",
                       "add(connection(node00004,node00003,arc00002))", "add(is_arc(arc00103))",
                       "add(connection(node00004,node00003,arc00103))"}));
}

TEST_F(LinkVocabularyTest, EndsMustShareTheirEndContainer) {
    struct Case {
        const char* name;
        Term from, to;
        bool accepted;
    };
    // A submodel and a node inside it have different containers: node2 lies in node1, but node3
    // lies in node2. node7 exists but lies nowhere, so it is refused even as both ends of one arc.
    const Case cases[] = {
        {"both in S", N(3), N(4), true},
        {"valve on a flow in S to a variable in S", N(6), N(3), true},
        {"variable in S to the enclosing model", N(3), N(5), false},
        {"valve on a flow in S to a variable beside S", N(6), N(5), false},
        {"submodel to a node inside it", N(2), N(3), false},
        {"unplaced end", N(7), N(7), false},
        {"an arc as an end", Arc(9), N(3), false},
        {"root as an end", A("root"), A("root"), false},
        {"unbound end", V(), N(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the model again for each case, because an accepted case has added an arc that the
        // next one must not see.
        SetUp();
        ASSERT_TRUE(is_new_model_class(N(7)));  // never placed
        drain_log();
        const Strings before = model_snapshot();
        const Term arc = V();
        EXPECT_EQ(is_new_connector(arc, ends(c.from, c.to)), c.accepted);
        if (c.accepted) continue;
        EXPECT_TRUE(arc.is_var());
        EXPECT_EQ(model_snapshot(), before);
        EXPECT_FALSE(anything_done());
        // A refusal uses up no number: the counter is still without a value, just as the set-up
        // left it.
        EXPECT_EQ(counter("arc"), Strings{});
    }
}

TEST_F(LinkVocabularyTest, ArcMadeBeforehandIsConnectedUnderTheSameRule) {
    ASSERT_TRUE(assert_model(F("is_arc", {Arc(4)})));
    // The refusal must leave arc4 free, since the next call connects the same arc with two ends in
    // S.
    EXPECT_FALSE(is_also_connector(Arc(4), ends(N(3), N(5))));
    ASSERT_TRUE(is_also_connector(Arc(4), ends(N(3), N(4))));
    const Term from = V(), to = V();
    // Both ends may be unbound here because the arc is given. With nothing bound at all
    // is_connector fails, as the test of its queries shows.
    ASSERT_TRUE(is_connector(Arc(4), ends(from, to)));
    EXPECT_EQ(show(F("e", {from, to})), "e(node00003,node00004)");
}

TEST_F(LinkVocabularyTest, ConnectorQueriesFollowTheStoreOrder) {
    make_arc(Arc(1), N(3), N(6));
    make_arc(Arc(2), N(3), N(4));
    // The latest connection comes first: arc2, then arc1, then arc9 from the set-up.
    EXPECT_EQ(arcs_leaving(N(3)), (Strings{"a(arc00002,node00004)", "a(arc00001,node00006)", "a(arc00009,node00004)"}));
    const Term arc = V(), from = V();
    // arc1 ends at node6, so only arc2 and arc9 are found from the finish node4.
    EXPECT_EQ(each(F("a", {arc, from}), [&](Cont k) { return is_connector(arc, ends(from, N(4)), k); }),
              (Strings{"a(arc00002,node00003)", "a(arc00009,node00003)"}));
    EXPECT_EQ(each(arc, [&](Cont k) { return is_connector(arc, ends(N(3), N(4)), k); }),
              (Strings{"arc00002", "arc00009"}));
    EXPECT_FALSE(is_connector(V(), ends(V(), V())));
    EXPECT_FALSE(is_connector(Arc(1), A("ends")));
}

TEST_F(LinkVocabularyTest, TypeIsGivenOnceAndChangedOnlyFromTheTypeHeld) {
    EXPECT_FALSE(has_type(V(), A("flow")));  // no enumeration of arcs
    // An arc that has a type takes no new one, not even the type it already holds. It has to go
    // through has_changed_type.
    EXPECT_FALSE(has_new_type(Arc(9), A("flow")));
    EXPECT_FALSE(has_new_type(Arc(9), A("squirt")));
    EXPECT_FALSE(no_longer_has_type(Arc(9), A("squirt")));
    const Strings before = model_snapshot();
    // A change is written to(from(old),new). Here the old type named is not the one held, and the
    // third refused term nests from and to the other way round.
    EXPECT_FALSE(has_changed_type(Arc(9), F("to", {F("from", {A("squirt")}), A("influence")})));
    EXPECT_FALSE(has_changed_type(Arc(9), F("to", {F("from", {A("flow")}), I(3)})));  // no type name
    EXPECT_FALSE(has_changed_type(Arc(9), F("from", {A("flow"), F("to", {A("flow"), A("squirt")})})));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
    // The old type goes before the new one is stored, and the log keeps that order.
    ASSERT_TRUE(has_changed_type(Arc(9), F("to", {F("from", {A("flow")}), A("squirt")})));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(arc_type(arc00009,flow))", "add(arc_type(arc00009,squirt))"}));
}

TEST_F(LinkVocabularyTest, AttributesNeedAConnectionAndOneValuePerKey) {
    ASSERT_TRUE(assert_model(F("is_arc", {Arc(4)})));
    EXPECT_FALSE(has_new_attribute(Arc(4), of("role", A("r"))));
    ASSERT_TRUE(has_new_attribute(Arc(9), of("role", A("r"))));
    // A key in use is refused even with the value it already has, while a change, as in the next
    // check, needs a key that already has a value.
    EXPECT_FALSE(has_new_attribute(Arc(9), of("role", A("r"))));
    EXPECT_FALSE(has_changed_attribute(Arc(9), changed_to("name", A("x"))));
    ASSERT_TRUE(has_changed_attribute(Arc(9), changed_to("role", A("s"))));
    const Term old = V();
    // changed_to names no old value. changed does, and when that is unbound it is bound to the
    // value replaced, here s.
    ASSERT_TRUE(has_changed_attribute(Arc(9), changed("role", old, A("t"))));
    EXPECT_EQ(show(old), "s");
    // The key must be bound, so one call cannot remove whichever attribute comes first. The bare
    // key is enough, as the removal of role below shows.
    EXPECT_FALSE(no_longer_has_attribute(Arc(9), F("of", {V(), V()})));
    const Term value = V();
    ASSERT_TRUE(has_attribute(Arc(9), of("role", value)));
    EXPECT_EQ(show(value), "t");
    ASSERT_TRUE(no_longer_has_attribute(Arc(9), A("role")));
    EXPECT_FALSE(has_attribute(Arc(9), V()));
}

TEST_F(LinkVocabularyTest, RefusedAttributeChangeKeepsTheOldValue) {
    // Only data stored directly gives an arc without a connection an
    // attribute, or an arc two values for one key.
    ASSERT_TRUE(assert_model(F("is_arc", {Arc(4)})));
    ASSERT_TRUE(my_assert(F("arc_info", {Arc(4), A("name"), A("a")})));
    ASSERT_TRUE(my_assert(F("arc_info", {Arc(9), A("role"), A("r1")})));
    ASSERT_TRUE(my_assert(F("arc_info", {Arc(9), A("role"), A("r2")})));
    drain_log();
    const Strings before = model_snapshot();
    // arc4 has the value a but no connection, so b cannot be stored for it and a must still be
    // there afterwards.
    EXPECT_FALSE(has_changed_attribute(Arc(4), changed_to("name", A("b"))));
    // role has both r1 and r2. Taking one away still leaves the key in use, so r3 is refused and
    // both old values must remain.
    EXPECT_FALSE(has_changed_attribute(Arc(9), changed_to("role", A("r3"))));
    // The old value named has to be one that is held, and r9 is not.
    EXPECT_FALSE(has_changed_attribute(Arc(9), changed("role", A("r9"), A("r3"))));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(LinkVocabularyTest, MovingAnEndKeepsTheOtherEndAndTheArcsProperties) {
    make_arc(Arc(1), N(3), N(4));
    ASSERT_TRUE(has_new_attribute(Arc(1), of("role", A("r"))));
    drain_log();
    // arc1 starts as node3 to node4, becomes node3 to node6 here, and node4 to node6 with the next
    // move. The type and attribute facts name only the arc, so they outlast both changes of its
    // connection.
    ASSERT_TRUE(has_changed_termination(Arc(1), changed_to("finish", N(6))));
    const Term old = V();
    ASSERT_TRUE(has_changed_termination(Arc(1), changed("start", old, N(4))));
    EXPECT_EQ(show(old), "node00003");
    EXPECT_EQ(arcs_leaving(N(4)), (Strings{"a(arc00001,node00006)"}));
    EXPECT_EQ(arcs_leaving(N(3)), (Strings{"a(arc00009,node00004)"}));
    EXPECT_TRUE(has_attribute(Arc(1), of("role", A("r"))));
    EXPECT_TRUE(has_type(Arc(1), A("influence")));
    // The intermediate connection was added and removed again: no entry.
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(connection(node00004,node00003,arc00001))",
                                           "add(connection(node00006,node00004,arc00001))"}));
}

TEST_F(LinkVocabularyTest, RefusedMoveLeavesTheArcConnectedAsItWas) {
    make_arc(Arc(1), N(3), N(4));
    drain_log();
    struct Case {
        const char* name;
        Term change;
    };
    // arc1 runs from node3 to node4, so node4 is its finish and cannot be named as the old start.
    // node5 lies in node1, outside the container of node3.
    const Case cases[] = {
        {"end is neither start nor finish", changed_to("middle", N(6))},
        {"old end is not that end now", changed("start", N(4), N(6))},
        {"new end in another end container", changed_to("finish", N(5))},
        {"new end unbound", changed_to("start", V())},
        {"argument is no change", A("finish")},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(has_changed_termination(Arc(1), c.change));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(LinkVocabularyTest, DeletingAnArcRemovesEachPartInItsOrder) {
    // arc1 continues arc2 and is continued by arc3 and then arc4.
    make_arc(Arc(1), N(3), N(4), "flow");
    for (int n : {2, 3, 4}) make_arc(Arc(n), N(3), N(4));
    ASSERT_TRUE(has_new_attribute(Arc(1), of("role", A("r"))));
    ASSERT_TRUE(has_new_attribute(Arc(1), of("name", A("n"))));
    ASSERT_TRUE(has_new_graphical_attribute(Arc(1), of("caption_offset", Ints({1, 2}))));
    ASSERT_TRUE(has_new_graphical_attribute(Arc(1), of("curve", Ints({3, 4}))));
    ASSERT_TRUE(now_follows(Arc(1), Arc(2)));
    ASSERT_TRUE(now_follows(Arc(3), Arc(1)));
    ASSERT_TRUE(now_follows(Arc(4), Arc(1)));
    drain_log();
    ASSERT_TRUE(is_no_longer_connector(Arc(1)));
    // The type goes first, then attributes, graphical attributes, continuations, the connection
    // and last the record of the arc. Among parts of one kind the latest goes first: name before
    // role, arc4 before arc3. The ties to the arcs that continue arc1 are cut before its own tie
    // to arc2.
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(arc_type(arc00001,flow))", "remove(arc_info(arc00001,name,n))",
                       "remove(arc_info(arc00001,role,r))", "remove(graphical_info(arc00001,curve,[3,4]))",
                       "remove(graphical_info(arc00001,caption_offset,[1,2]))", "remove(continues(arc00001,arc00004))",
                       "remove(continues(arc00001,arc00003))", "remove(continues(arc00002,arc00001))",
                       "remove(connection(node00004,node00003,arc00001))", "remove(is_arc(arc00001))"}));
    // The arcs that were tied to arc1 lose only the tie and stay connected.
    EXPECT_EQ(arcs_leaving(N(3)), (Strings{"a(arc00004,node00004)", "a(arc00003,node00004)", "a(arc00002,node00004)",
                                           "a(arc00009,node00004)"}));
    EXPECT_TRUE(has_class(N(6), A("function")));  // parts of other arcs are not touched
}

TEST_F(LinkVocabularyTest, ArcWithoutTypeOrConnectionIsNotDeleted) {
    ASSERT_TRUE(is_new_connector(Arc(1), ends(N(3), N(4))));  // not typed yet
    ASSERT_TRUE(assert_model(F("is_arc", {Arc(2)})));          // never connected
    ASSERT_TRUE(has_new_type(Arc(2), A("flow")));
    ASSERT_TRUE(has_new_graphical_attribute(Arc(2), of("curve", Ints({1, 1}))));
    drain_log();
    const Strings before = model_snapshot();
    // arc1 has a connection but no type, and arc2 a type but no connection. Deletion starts with
    // the type, so the snapshot also shows that arc2 did not lose its type before the refusal.
    EXPECT_FALSE(is_no_longer_connector(Arc(1)));
    EXPECT_FALSE(is_no_longer_connector(Arc(2)));
    EXPECT_FALSE(is_no_longer_connector(V()));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(LinkVocabularyTest, DeletingTheArcsAtANodeTakesTheLeavingOnesFirst) {
    // node4 has arcs 1 to 3 coming in, arcs 4 and 5 going out and the
    // self-loop arc6; arc7, in S between two other nodes, stays.
    for (int n : {1, 2, 3}) make_arc(Arc(n), N(3), N(4));
    for (int n : {4, 5}) make_arc(Arc(n), N(4), N(6));
    // A self-loop both leaves and enters node4. It is deleted once, with the leaving arcs.
    make_arc(Arc(6), N(4), N(4));
    make_arc(Arc(7), N(6), N(3));
    drain_log();
    ASSERT_TRUE(no_longer_has_connections(N(4)));
    Strings records;
    // Deleting an arc logs several entries. Keeping those that begin with the removal of its
    // record leaves one per arc, in the order of deletion.
    for (const std::string& entry : shown(drain_log()))
        if (entry.rfind("remove(is_arc", 0) == 0) records.push_back(entry);
    // The leaving arcs go first, latest first, as 6, 5, 4. The entering ones follow in the same
    // manner as 3, 2, 1 and then 9 from the set-up.
    EXPECT_EQ(records, (Strings{"remove(is_arc(arc00006))", "remove(is_arc(arc00005))", "remove(is_arc(arc00004))",
                                "remove(is_arc(arc00003))", "remove(is_arc(arc00002))", "remove(is_arc(arc00001))",
                                "remove(is_arc(arc00009))"}));
    // node6 keeps arc7 although arc9, on which it was placed, has been deleted.
    EXPECT_EQ(arcs_leaving(N(6)), (Strings{"a(arc00007,node00003)"}));
    EXPECT_TRUE(no_longer_has_connections(N(5)));  // none: nothing to do
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
