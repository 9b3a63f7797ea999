// Enacting change lists in process: the four passes in both directions,
// a failing action passed over, a ring slot sorted and enacted once per
// distinct entry, and the undo and redo of a move that deleted a node.
#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"
#include "model/vocabulary_test_support.h"
#include "session/change_replay.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

// Fixture for tests that hand change lists straight to enact_list, or fill ring slots with
// add_slot_entry and run them through enact_changes. Each test starts with one root submodel,
// node00000, and an undo ring initialised for it.
class ChangeReplay : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
        initialize_ring(top);
    }
    static std::vector<Term> entries(const char* text) {
        std::vector<Term> out;
        list_to_vector(term(text), out);
        return out;
    }
    const Term top = N(0);
};

TEST_F(ChangeReplay, ExistenceFactsAreIsNodeAndIsArcOnly) {
    EXPECT_TRUE(exist_pred(term("is_node(node00001)")));
    EXPECT_TRUE(exist_pred(term("is_arc(_)")));
    // Arity counts as well as name: is_node with two arguments is no existence fact, and neither
    // is an unbound variable.
    EXPECT_FALSE(exist_pred(term("is_node(a, b)")));
    EXPECT_FALSE(exist_pred(term("subsystem(node00000, node00001)")));
    EXPECT_FALSE(exist_pred(V()));
}

TEST_F(ChangeReplay, ForwardMakesANodeWithItsClassAndReverseRemovesItAgainWithoutLogging) {
    const Strings before = model_snapshot();
    // The class stands before is_node in the list, yet both must end up in place, so the result
    // may not depend on the list naming the node first.
    const std::vector<Term> made =
        entries("[add(node_class(node00009, variable)), add(is_node(node00009)), add(subsystem(node00000, node00009)),"
                " add(node_refinement(node00009, name, v))]");
    enact_list(made, A("forward"));
    EXPECT_EQ(answers(term("node_class(node00009, _)")), Strings{"node_class(node00009,variable)"});
    EXPECT_EQ(answers(term("subsystem(_, node00009)")), Strings{"subsystem(node00000,node00009)"});
    EXPECT_EQ(answers(term("node_refinement(node00009, _, _)")), Strings{"node_refinement(node00009,name,v)"});
    // Replay goes round the move log in both directions, so enacting a list does not itself count
    // as a change.
    EXPECT_FALSE(anything_done());
    enact_list(made, A("reverse"));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(ChangeReplay, AFailingActionIsPassedOverAndOtherFormsAndDirectionsDoNothing) {
    // Only the last action leaves a refinement: the removal finds no fact, the class names a node
    // that was not made, and change is not an action form. The query would also show a=1 if change
    // had been taken for an add.
    enact_list(entries("[remove(node_refinement(node00000, absent, 1)), add(node_class(nowhere, variable)),"
                       " change(node_refinement(node00000, a, 1)), add(node_refinement(node00000, b, 2))]"),
               A("forward"));
    EXPECT_EQ(answers(term("node_refinement(node00000, _, _)")), Strings{"node_refinement(node00000,b,2)"});
    const Strings before = model_snapshot();
    enact_list(entries("[add(node_refinement(node00000, c, 3))]"), A("sideways"));
    // A list with an unbound tail is refused whole; even its well-formed first action is not
    // enacted.
    enact_list(term("[add(node_refinement(node00000, c, 3)) | _]"), A("forward"));
    EXPECT_EQ(model_snapshot(), before);
}

TEST_F(ChangeReplay, ASlotHoldingAnEntryTwiceEnactsItOnceAndAnEmptySlotNothing) {
    // The slot takes k from 0 to 1, with the add stored twice. Forward must give the single answer
    // k=1, not two, and reverse must give k=0 alone.
    for (const char* e : {"add(node_attribute(node00000, k, 1))", "add(node_attribute(node00000, k, 1))",
                          "remove(node_attribute(node00000, k, 0))"})
        add_slot_entry(top, 3, term(e));
    ASSERT_TRUE(my_assert(term("node_attribute(node00000, k, 0)")));
    enact_changes(top, I(3), A("forward"));
    EXPECT_EQ(answers(term("node_attribute(node00000, k, _)")), Strings{"node_attribute(node00000,k,1)"});
    enact_changes(top, I(3), A("reverse"));
    EXPECT_EQ(answers(term("node_attribute(node00000, k, _)")), Strings{"node_attribute(node00000,k,0)"});
    const Strings before = model_snapshot();
    // Neither slot 4 nor slot 99 was filled, and both calls leave the model as it was.
    enact_changes(top, I(4), A("forward"));
    enact_changes(top, I(99), A("forward"));
    EXPECT_EQ(model_snapshot(), before);
}

TEST_F(ChangeReplay, UndoingADeletionBringsTheNodeBackWithItsClassBoxAndCaptionOffset) {
    make_node(N(5), "variable", top);
    ASSERT_TRUE(my_assert(term("graphical_info(node00005, centre, [40, 50])")));
    ASSERT_TRUE(my_assert(term("graphical_info(node00005, caption_offset, [3, 4])")));
    const Strings with_node = model_snapshot();
    // The slot as a move that deleted the node stores it.
    for (const char* e : {"remove(graphical_info(node00005, caption_offset, [3, 4]))", "remove(is_node(node00005))",
                          "remove(node_class(node00005, variable))", "remove(subsystem(node00000, node00005))",
                          "remove(graphical_info(node00005, centre, [40, 50]))"})
        add_slot_entry(top, 1, term(e));
    enact_changes(top, I(1), A("forward"));
    const Strings without_node = model_snapshot();
    // Without this check a forward pass that did nothing would let the later comparison with
    // with_node succeed.
    EXPECT_NE(without_node, with_node);
    EXPECT_TRUE(answers(term("node_class(node00005, _)")).empty());
    EXPECT_TRUE(answers(term("subsystem(node00000, node00005)")).empty());
    enact_changes(top, I(1), A("reverse"));
    EXPECT_EQ(model_snapshot(), with_node);
    // A slot is not used up by being enacted: the redo reaches the same snapshot as the first
    // forward pass.
    enact_changes(top, I(1), A("forward"));
    EXPECT_EQ(model_snapshot(), without_node);
}

}  // namespace
}  // namespace eng::testing
