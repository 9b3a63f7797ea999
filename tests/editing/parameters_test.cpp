// Properties at three levels: add_parameter/4 replaces through the logged
// vocabulary and a refusal changes nothing; get_av_pair/4 reads one level
// or, with the level open, all three in order.
#include <gtest/gtest.h>

#include "editing/parameters.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

// Node 0 is the top of the tree and holds the variables 1 and 2, joined by arc 1. Only node 1
// starts with a name, y at level 0, so node 2 stands for an element that lacks the key. Level 0
// shows up in the store as node_refinement, level 1 as node_attribute and level 2 as arc_info.
class Properties : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        ASSERT_TRUE(is_new_part_of(N(0), A("root")));
        make_node(N(1), "variable", N(0));
        make_node(N(2), "variable", N(0));
        make_arc(Arc(1), N(1), N(2));
        ASSERT_TRUE(has_new_class_refinement(N(1), of("name", A("y"))));
        drain_log();
    }

    // Drains the log, undoes it and checks that the store is back where the
    // test began; gives the drained entries.
    Strings drained_and_undone(const Strings& store_before) {
        // The entries must be taken out before they can be undone, and they are kept because the
        // caller compares them after the store has been restored.
        const std::vector<Term> entries = drain_log();
        undo_entries(entries);
        EXPECT_EQ(model_snapshot(), store_before);
        return shown(entries);
    }
};

TEST_F(Properties, ReplacingLogsTheRemovalOfTheOldValueAndTheAdditionOfTheNew) {
    const Strings before = model_snapshot();
    // Replacing is a removal followed by an addition, and the log shows them in that order, so
    // undoing can bring y back.
    EXPECT_TRUE(add_parameter(N(1), I(0), A("name"), A("x")));
    EXPECT_EQ(answers(F("node_refinement", {N(1), A("name"), V()})), Strings{"node_refinement(node00001,name,x)"});
    EXPECT_EQ(drained_and_undone(before),
              (Strings{"remove(node_refinement(node00001,name,y))", "add(node_refinement(node00001,name,x))"}));
}

TEST_F(Properties, WithinOneMoveOnlyTheFinalValueIsLogged) {
    const Strings before = model_snapshot();
    EXPECT_TRUE(add_parameter(N(2), I(0), A("name"), A("y")));
    EXPECT_TRUE(add_parameter(N(2), I(0), A("name"), A("x")));
    // The y added first was never in the store before this move, so its addition and removal
    // cancel out and only x is left to log.
    EXPECT_EQ(drained_and_undone(before), Strings{"add(node_refinement(node00002,name,x))"});
    // The same value twice: one fact, and nothing logged for the old one.
    EXPECT_TRUE(add_parameter(N(1), I(0), A("name"), A("y")));
    // Node 1 already had y, so the store ends where it began and the log stays empty, even though
    // each call replaces the value.
    EXPECT_TRUE(add_parameter(N(1), I(0), A("name"), A("y")));
    EXPECT_EQ(answers(F("node_refinement", {N(1), A("name"), V()})), Strings{"node_refinement(node00001,name,y)"});
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Properties, EmptyValueOnlyRemovesAndEmptyKeyChangesNothing) {
    ASSERT_TRUE(has_new_model_refinement(N(1), of("c_new", I(3))));
    drain_log();
    const Strings before = model_snapshot();
    // An empty value means removal: the old 3 goes and no fact with an empty value takes its
    // place.
    EXPECT_TRUE(add_parameter(N(1), I(1), A("c_new"), A("")));
    EXPECT_EQ(drained_and_undone(before), Strings{"remove(node_attribute(node00001,c_new,3))"});

    struct Case {
        const char* name;
        Term element, level, key, value;
    };
    // Both variables are kept by name because the test looks at what the calls bind them to.
    const Term open_key = V(), open_value = V();
    // Each of these calls succeeds without effect. An empty key is settled before the level is
    // looked at, which is why level 3 passes here although it is refused when the key is a real
    // one.
    const Case nothing_changes[] = {
        {"empty value of a key the node lacks", N(2), I(1), A("c_new"), A("")},
        {"empty key", N(1), I(0), A(""), A("v")},
        {"empty key at a level that does not exist", N(1), I(3), A(""), A("v")},
        {"open key", N(1), I(0), open_key, A("v")},
    };
    for (const Case& c : nothing_changes) {
        EXPECT_TRUE(add_parameter(c.element, c.level, c.key, c.value)) << c.name;
        EXPECT_EQ(model_snapshot(), before) << c.name;
        EXPECT_TRUE(drain_log().empty()) << c.name;
    }
    // An open key is bound to the empty atom and then treated as an empty key, so it does not
    // match the first property found.
    EXPECT_EQ(show(open_key), "");
    // An open value is bound to '' and so removes.
    EXPECT_TRUE(add_parameter(N(1), I(0), A("name"), open_value));
    EXPECT_EQ(show(open_value), "");
    EXPECT_EQ(drained_and_undone(before), Strings{"remove(node_refinement(node00001,name,y))"});
}

TEST_F(Properties, ArcAttributesAreLevelTwoAndANodeHasNone) {
    ASSERT_TRUE(has_new_attribute(Arc(1), of("role", L({A("old")}))));
    drain_log();
    const Strings before = model_snapshot();
    EXPECT_TRUE(add_parameter(Arc(1), I(2), A("role"), L({A("new")})));
    EXPECT_EQ(drained_and_undone(before),
              (Strings{"remove(arc_info(arc00001,role,[old]))", "add(arc_info(arc00001,role,[new]))"}));
    // Level 2 belongs to arcs, so a node is refused there, and level 3 does not exist for any
    // element. Neither refusal may leave a trace in the store or the log.
    EXPECT_FALSE(add_parameter(N(1), I(2), A("role"), A("r")));
    EXPECT_FALSE(add_parameter(N(1), I(3), A("k"), A("v")));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
}

// A node that has lost its place in the tree still carries a property the
// store cannot replace: the removal that comes first is taken back.
TEST_F(Properties, RefusedReplacementLeavesTheOldValueAndNoLogEntry) {
    // Writes the fact straight into the store, because node 7 was never placed in the tree.
    ASSERT_TRUE(my_assert(F("node_refinement", {N(7), A("name"), A("y")})));
    const Strings before = model_snapshot();
    EXPECT_FALSE(add_parameter(N(7), I(0), A("name"), A("x")));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_EQ(answers(F("node_refinement", {N(7), A("name"), V()})), Strings{"node_refinement(node00007,name,y)"});
    // The removal of y had been made before the addition of x was refused, so its log entry has to
    // disappear together with its effect.
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Properties, ClearingAlwaysSucceedsAndStrikesNoUnknownElement) {
    const Strings before = model_snapshot();
    clear_av_pair(V(), I(0), A("name"));  // would strike whichever node comes first
    // Node 2 has no name and the arc has no property k, so both calls find nothing to strike and
    // must leave the store as it is.
    clear_av_pair(N(2), I(0), A("name"));
    clear_av_pair(Arc(1), I(2), F("k", {V()}));
    EXPECT_EQ(model_snapshot(), before);
    clear_av_pair(N(1), I(0), A("name"));
    EXPECT_EQ(shown(drain_log()), Strings{"remove(node_refinement(node00001,name,y))"});
}

TEST_F(Properties, AddingAKeyTheElementHasFails) {
    // Unlike add_parameter, this call does not replace: node 1 has a name at level 0 already. The
    // same key is free at level 1, since each level keeps its own keys, and so only that addition
    // is logged.
    EXPECT_FALSE(add_av_pair(N(1), I(0), A("name"), A("z")));
    EXPECT_TRUE(add_av_pair(N(1), I(1), A("name"), A("z")));
    EXPECT_FALSE(add_av_pair(N(1), I(4), A("other"), A("z")));
    EXPECT_EQ(shown(drain_log()), Strings{"add(node_attribute(node00001,name,z))"});
}

TEST_F(Properties, OpenLevelReadsLevelsZeroOneTwoInTurn) {
    ASSERT_TRUE(has_new_model_refinement(N(1), of("name", A("m"))));
    ASSERT_TRUE(has_new_class_refinement(N(1), of("units", A("kg"))));
    ASSERT_TRUE(has_new_attribute(Arc(1), of("name", A("a"))));
    ASSERT_TRUE(has_new_attribute(Arc(1), of("role", A("r"))));
    const Term level = V(), key = V(), value = V(), element = V();
    // Returning false asks for the next answer. The text is built inside the callback because the
    // open variables hold their values only while it runs.
    const auto all = [&](const Term& e, const Term& l, const Term& k) {
        Strings out;
        get_av_pair(e, l, k, value, [&] {
            out.push_back(show(e) + " " + show(l) + " " + show(k) + " " + show(value));
            return false;
        });
        return out;
    };
    EXPECT_EQ(all(N(1), level, A("name")), (Strings{"node00001 0 name y", "node00001 1 name m"}));
    EXPECT_EQ(all(Arc(1), I(2), key), (Strings{"arc00001 2 name a", "arc00001 2 role r"}));
    // With the element open as well, levels still come in order, so the arc's name at level 2
    // follows those of the node.
    EXPECT_EQ(all(element, level, A("name")),
              (Strings{"node00001 0 name y", "node00001 1 name m", "arc00001 2 name a"}));
    EXPECT_TRUE(all(N(1), I(3), A("name")).empty());
    // A level that is not a number gives no answers, just like a number out of range.
    EXPECT_TRUE(all(N(1), A("zero"), A("name")).empty());
    // The first answer keeps its bindings.
    ASSERT_TRUE(get_av_pair(N(1), level, A("name"), value));
    EXPECT_EQ(show(level) + " " + show(value), "0 y");
}

}  // namespace
}  // namespace eng::testing
