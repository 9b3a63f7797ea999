// Classes and refinements: adding refuses a second value, removing takes
// the first match, changing replaces a value or changes nothing.
#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

// Exercises the words that give, read, remove and replace a node's class and its class-level and
// model-level refinements. Each test starts from one furnished node and one bare node, with the
// log already drained, so what it finds there is its own doing. Successful calls are checked
// through the text of the log. Refused calls run from tables that pair a word with its arguments,
// and a snapshot taken beforehand shows that the store stayed as it was.
class NodeVocabularyTest : public VocabularyTest {
public:
    // node1 (variable) in the tree with name x and units day, c_new 1;
    // node2 made but never placed.
    void SetUp() override {
        // Has to run before any node is made, since the fixture builds on the starting state it
        // prepares.
        VocabularyTest::SetUp();
        make_node(N(1), "variable", A("root"));
        ASSERT_TRUE(has_new_class_refinement(N(1), of("name", A("x"))));
        ASSERT_TRUE(has_new_class_refinement(N(1), of("units", A("day"))));
        ASSERT_TRUE(has_new_model_refinement(N(1), of("c_new", I(1))));
        // This node has neither a class nor a container, which lets the tests tell a missing fact
        // or place from a conflicting value.
        ASSERT_TRUE(is_new_model_class(N(2)));
        // Drops the entries made by this set-up; otherwise they would appear in every expected log
        // below.
        drain_log();
    }
    static Strings refinements(const Term& node) {
        const Term p = V();
        // The relation binds p anew for each answer, so the result lists the stored pairs in the
        // order the store gives them.
        return each(p, [&](Cont k) { return has_class_refinement(node, p, k); });
    }
};

TEST_F(NodeVocabularyTest, ClassIsGivenOnceAndClearedOnlyWhenItMatches) {
    // Giving the class the node already has is refused as well; it does not count as a harmless
    // repeat.
    EXPECT_FALSE(has_new_class(N(1), A("variable")));
    EXPECT_FALSE(has_new_class(N(1), A("function")));  // a change of class removes the old one first
    EXPECT_FALSE(no_longer_has_class(N(1), A("function")));
    EXPECT_FALSE(anything_done());
    const Term cls = V();
    // An unbound class matches whatever is stored and comes back bound to it. With the old class
    // gone, the next has_new_class is accepted.
    ASSERT_TRUE(no_longer_has_class(N(1), cls));
    EXPECT_EQ(show(cls), "variable");
    ASSERT_TRUE(has_new_class(N(1), A("function")));
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(node_class(node00001,variable))", "add(node_class(node00001,function))"}));
    EXPECT_FALSE(no_longer_has_class(N(2), V()));  // no class at all
}

TEST_F(NodeVocabularyTest, AddingARefinementIsRefused) {
    struct Case {
        const char* name;
        bool (*word)(const Term&, const Term&);
        Term node, property;
    };
    // Each case isolates one reason. The node2 cases use keys that node2 has no value for, so only
    // its place outside the tree can refuse them. An argument that is not a key and value pair
    // gives false, not an error.
    const Case cases[] = {
        {"key already has that very value", has_new_class_refinement, N(1), of("name", A("x"))},
        {"key already has another value", has_new_class_refinement, N(1), of("name", A("y"))},
        {"node outside the tree", has_new_class_refinement, N(2), of("name", A("y"))},
        {"model key already has a value", has_new_model_refinement, N(1), of("c_new", I(0))},
        {"model refinement outside the tree", has_new_model_refinement, N(2), of("c_new", I(0))},
        {"argument is no property", has_new_class_refinement, N(1), A("name")},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.word(c.node, c.property));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(NodeVocabularyTest, ReadingGivesEachStoredMatchInOrderOfStoring) {
    EXPECT_EQ(refinements(N(1)), (Strings{"of(name,x)", "of(units,day)"}));
    const Term v = V();
    ASSERT_TRUE(has_model_refinement(N(1), of("c_new", v)));
    EXPECT_EQ(show(v), "1");
    // The value is there, but as a node_attribute fact; the class-level word reads node_refinement
    // facts.
    EXPECT_FALSE(has_class_refinement(N(1), of("c_new", V())));  // levels are apart
}

TEST_F(NodeVocabularyTest, RemovingTakesTheFirstMatchAndBindsIt) {
    // A second units value can only come from data stored directly.
    ASSERT_TRUE(my_assert(F("node_refinement", {N(1), A("units"), A("year")})));
    // Left unbound, the value matches the first units fact stored, day, and year stays behind.
    // Asking for day again then fails.
    const Term units = V();
    ASSERT_TRUE(no_longer_has_class_refinement(N(1), of("units", units)));
    EXPECT_EQ(show(units), "day");
    EXPECT_EQ(refinements(N(1)), (Strings{"of(name,x)", "of(units,year)"}));
    EXPECT_FALSE(no_longer_has_class_refinement(N(1), of("units", A("day"))));
    // The stored value is 1, so 0 does not match and nothing goes; the unbound value in the next
    // call matches it.
    EXPECT_FALSE(no_longer_has_model_refinement(N(1), of("c_new", I(0))));
    ASSERT_TRUE(no_longer_has_model_refinement(N(1), of("c_new", V())));
    // The year stored directly is absent here, because my_assert does not log.
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(node_refinement(node00001,units,day))", "remove(node_attribute(node00001,c_new,1))"}));
}

TEST_F(NodeVocabularyTest, ChangingReplacesTheValueInBothForms) {
    // The form with an old value replaces only if that value matches; the plain key and value form
    // used for c_new replaces whatever is stored.
    ASSERT_TRUE(has_changed_class_refinement(N(1), changed("units", A("day"), A("year"))));
    const Term old = V();
    ASSERT_TRUE(has_changed_class_refinement(N(1), changed("name", old, A("y"))));
    EXPECT_EQ(show(old), "x");
    ASSERT_TRUE(has_changed_model_refinement(N(1), of("c_new", I(0))));
    // A replaced value is stored anew at the end. Units was changed first, so it now comes before
    // name, although name was stored first in the set-up.
    EXPECT_EQ(refinements(N(1)), (Strings{"of(units,year)", "of(name,y)"}));
    // The log gives all removals before all additions, not the order of the calls, in which each
    // removal was followed by its addition.
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(node_refinement(node00001,units,day))", "remove(node_refinement(node00001,name,x))",
                       "remove(node_attribute(node00001,c_new,1))", "add(node_refinement(node00001,units,year))",
                       "add(node_refinement(node00001,name,y))", "add(node_attribute(node00001,c_new,0))"}));
}

TEST_F(NodeVocabularyTest, RefusedChangeLeavesTheOldValue) {
    // node3 left the tree after it got its name; node1 holds two units
    // values stored directly, so a changed one would be a second value.
    make_node(N(3), "variable", A("root"));
    // The refinements must be given while node3 is still in the tree, since adding them to a node
    // outside it is refused.
    ASSERT_TRUE(has_new_class_refinement(N(3), of("name", A("z"))));
    ASSERT_TRUE(has_new_model_refinement(N(3), of("c_new", I(1))));
    ASSERT_TRUE(is_no_longer_model_class(N(3)));
    ASSERT_TRUE(my_assert(F("node_refinement", {N(1), A("units"), A("year")})));
    drain_log();
    struct Case {
        const char* name;
        bool (*word)(const Term&, const Term&);
        Term node, change;
    };
    // In the units case, removing day would still leave year, so week would be a second value for
    // the key. In the mismatch case the stored name is x, not c.
    const Case cases[] = {
        {"no value for the key", has_changed_model_refinement, N(1), of("desc", A("d"))},
        {"stored value does not match", has_changed_class_refinement, N(1), changed("name", A("c"), A("b"))},
        {"node has left the tree", has_changed_class_refinement, N(3), of("name", A("w"))},
        {"model refinement of a node outside the tree", has_changed_model_refinement, N(3), of("c_new", I(0))},
        {"a second value would remain", has_changed_class_refinement, N(1), of("units", A("week"))},
        {"argument is no change", has_changed_class_refinement, N(1), A("name")},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.word(c.node, c.change));
    }
    // A change takes out the old value and puts in a new one, so this comparison would show a
    // refused change that had lost the old value.
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(NodeVocabularyTest, StrippingANodeRemovesClassThenRefinementsThenModelRefinements) {
    ASSERT_TRUE(no_longer_has_refinements(N(1)));
    // Only the description goes: no is_node or subsystem fact is removed, so the node keeps its
    // place in the tree.
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(node_class(node00001,variable))", "remove(node_refinement(node00001,name,x))",
                       "remove(node_refinement(node00001,units,day))", "remove(node_attribute(node00001,c_new,1))"}));
    // Having nothing to remove counts as success here, unlike no_longer_has_class, which fails on
    // the same node.
    EXPECT_TRUE(no_longer_has_refinements(N(2)));  // a bare node
    EXPECT_FALSE(anything_done());
}

TEST_F(NodeVocabularyTest, StrippingAnUnboundNodeIsAnErrorThatTouchesNothing) {
    const Strings before = model_snapshot();
    // An unbound node could match the facts of every node, so the word throws, and the snapshot
    // shows that nothing was removed first.
    EXPECT_THROW(no_longer_has_refinements(V()), EngineError);
    EXPECT_EQ(model_snapshot(), before);
}

}  // namespace
}  // namespace eng::testing
