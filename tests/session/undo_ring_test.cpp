// The undo ring in process: slot arithmetic, the stepping of the markers
// over a whole turn of the ring, slots filled from the change log in its
// order, the ring read as saved_state/3 facts, the two ways of abandoning
// a move, and each of these concerning one top-level model's changes only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/parsed_terms.h"
#include "model/change_log.h"
#include "model/vocabulary_test_support.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

class UndoRing : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
    }

    // The markers as "first last current".
    static std::string markers(const Term& top) {
        const auto m = ring_markers(top);
        if (!m) return "none";
        return std::to_string(m->first) + " " + std::to_string(m->last) + " " + std::to_string(m->current);
    }
    // One move: a logged change, then a ring step that stores it.
    static int move(const Term& top, int n) {
        EXPECT_TRUE(has_new_class_refinement(top, F("of", {A("step" + std::to_string(n)), I(n)})));
        const Term slot = V();
        EXPECT_TRUE(get_ring_point(top, slot));
        record_changes(top, slot);
        return static_cast<int>(slot.deref().as_int());
    }
    // Every model fact below root, as text, for comparing whole states.
    static Strings model_facts() {
        Strings out;
        for (const char* p : {"is_node(_)", "subsystem(_,_)", "node_class(_,_)", "node_refinement(_,_,_)",
                              "node_attribute(_,_,_)", "graphical_info(_,_,_)"}) {
            const Strings found = answers(term(p));
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    const Term top = A("node00000");
};

TEST_F(UndoRing, WrapStepsForwardAndBackOverTheSeam) {
    struct Case {
        const char* goal;
        const char* answer;  // "" when wrap fails
    };
    for (const Case& c : {Case{"wrap(1, N)", "2"}, Case{"wrap(31, N)", "32"}, Case{"wrap(32, N)", "1"},
                          Case{"wrap(N, 1)", "32"}, Case{"wrap(N, 2)", "1"}, Case{"wrap(33, N)", ""},
                          Case{"wrap(0, N)", ""}, Case{"wrap(N, 33)", ""}, Case{"wrap(N, M)", ""},
                          Case{"wrap(a, N)", ""}}) {
        const Parsed p = parse(c.goal);
        const bool ok = wrap(p.term.arg(0), p.term.arg(1));
        EXPECT_EQ(ok ? text(p["N"]) : "", c.answer) << c.goal;
    }
}

TEST_F(UndoRing, AFreshRingTakesThirtyOneMovesThenTheOldestGivesWay) {
    make_node(top, "submodel", A("root"));
    initialize_ring(top);
    EXPECT_EQ(markers(top), "1 1 1");
    EXPECT_EQ(move(top, 1), 1);
    EXPECT_EQ(markers(top), "1 2 2");
    for (int n = 2; n <= 31; ++n) EXPECT_EQ(move(top, n), n);
    EXPECT_EQ(markers(top), "1 32 32");
    EXPECT_EQ(move(top, 32), 32);
    EXPECT_EQ(markers(top), "2 1 1");
    EXPECT_EQ(move(top, 33), 1);
    EXPECT_EQ(markers(top), "3 2 2");
    // Slot 1 now holds the 33rd move in place of the first.
    EXPECT_EQ(shown(slot_entries(top, 1)), (Strings{"add(node_refinement(node00000,step33,33))"}));
    EXPECT_EQ(shown(slot_entries(top, 2)), (Strings{"add(node_refinement(node00000,step2,2))"}));
}

TEST_F(UndoRing, AStepRefusedChangesNothing) {
    const Term ringless = A("node00077");  // no test gives it a ring
    EXPECT_FALSE(get_ring_point(ringless, V()));
    EXPECT_EQ(markers(ringless), "none");
    initialize_ring(top);
    EXPECT_FALSE(get_ring_point(top, I(2)));  // not the current state
    EXPECT_EQ(markers(top), "1 1 1");
    EXPECT_TRUE(get_ring_point(top, I(1)));
    EXPECT_EQ(markers(top), "1 2 2");
}

TEST_F(UndoRing, ASlotTakesTheChangeLogInFetchOrderAndIsReadAsFacts) {
    make_node(top, "submodel", A("root"));
    initialize_ring(top);
    EXPECT_TRUE(drain_log().empty());  // making the model is the ring's starting state
    make_node(A("node00001"), "variable", top);
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("name"), A("a")})));
    ASSERT_TRUE(no_longer_has_class_refinement(top, F("of", {A("name"), A("a")})));
    ASSERT_TRUE(no_longer_has_class(top, A("submodel")));
    record_changes(top, I(5));
    EXPECT_FALSE(anything_done());
    // The name added and removed again cancelled out in the log.
    const Strings stored = {"remove(node_class(node00000,submodel))", "add(is_node(node00001))",
                            "add(subsystem(node00000,node00001))", "add(node_class(node00001,variable))"};
    EXPECT_EQ(shown(slot_entries(top, 5)), stored);

    const Parsed all = parse("saved_state(M, K, V)");
    Strings facts;
    saved_state(all.term.arg(0), all.term.arg(1), all.term.arg(2), [&] {
        if (all["M"].deref().is_atom(Atom("node00000"))) facts.push_back(show(all.term));
        return false;
    });
    Strings expected = {"saved_state(node00000,first,1)", "saved_state(node00000,last,1)",
                        "saved_state(node00000,current,1)"};
    for (const std::string& e : stored) expected.push_back("saved_state(node00000,5," + e + ")");
    EXPECT_EQ(facts, expected);

    const Parsed one = parse("saved_state(node00000, 5, V)");
    Strings slot5;
    saved_state(one.term.arg(0), one.term.arg(1), one.term.arg(2), [&] {
        slot5.push_back(show(one["V"]));
        return false;
    });
    EXPECT_EQ(slot5, stored);

    // Storing again replaces the slot; a fresh ring forgets every slot.
    record_changes(top, I(5));
    EXPECT_TRUE(slot_entries(top, 5).empty());
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("name"), A("b")})));
    record_changes(top, I(6));
    initialize_ring(top);
    EXPECT_TRUE(slot_entries(top, 6).empty());
    EXPECT_EQ(markers(top), "1 1 1");
}

TEST_F(UndoRing, RecordingWithoutARingOrSlotDropsTheChanges) {
    const Term ringless = A("node00077");
    make_node(top, "submodel", A("root"));
    make_node(ringless, "submodel", A("root"));
    drain_log();
    ASSERT_TRUE(has_new_class_refinement(ringless, F("of", {A("name"), A("a")})));
    record_changes(ringless, I(1));
    EXPECT_FALSE(anything_done());
    initialize_ring(top);
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("note"), A("b")})));
    record_changes(top, I(33));
    EXPECT_FALSE(anything_done());
}

TEST_F(UndoRing, RestartMoveWithdrawsThePendingChangesAndScrapMoveKeepsThem) {
    make_node(top, "submodel", A("root"));
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("name"), A("top")})));
    drain_log();
    const Strings before = model_facts();

    make_node(A("node00001"), "variable", top);
    ASSERT_TRUE(has_new_graphical_attribute(A("node00001"), F("of", {A("centre"), Ints({10, 20})})));
    ASSERT_TRUE(no_longer_has_class_refinement(top, F("of", {A("name"), A("top")})));
    ASSERT_NE(model_facts(), before);
    restart_move();
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(model_facts(), before);

    restart_move();  // an empty log: nothing
    EXPECT_EQ(model_facts(), before);

    make_node(A("node00001"), "variable", top);
    const Strings after = model_facts();
    scrap_move();
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(model_facts(), after);
}

// A move that carries a link to another end (as wrapping its end into a
// submodel does: the arc now ends at the submodel), then withdrawn: the
// arc leaves its new end before it is tied to its old one again, so the
// store holds it once, at its old ends, and no reading of the new end
// finds it.
TEST_F(UndoRing, RestartMoveGivesACarriedLinkBackItsOldEndsOnly) {
    const Term from = A("node00001"), to = A("node00002"), submodel = A("node00003"), arc = A("arc00001");
    make_node(top, "submodel", A("root"));
    make_node(from, "variable", top);
    make_node(to, "variable", top);
    make_node(submodel, "submodel", top);
    make_arc(arc, from, to);
    drain_log();
    const Strings before = model_snapshot();
    ASSERT_TRUE(retract_model(F("connection", {to, from, arc})));
    ASSERT_TRUE(assert_model(F("connection", {submodel, from, arc})));
    restart_move();
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_EQ(answers(F("connection", {submodel, V(), V()})), Strings{});
    EXPECT_EQ(answers(F("connection", {V(), from, V()})), Strings{"connection(node00002,node00001,arc00001)"});
}

TEST_F(UndoRing, AReversalThatFailsIsDroppedAndTheRestStillReversed) {
    make_node(top, "submodel", A("root"));
    drain_log();
    const Strings before = model_facts();
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("name"), A("a")})));
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("note"), A("b")})));
    // The first addition is gone already when its reversal comes.
    ASSERT_TRUE(my_retract(F("node_refinement", {top, A("name"), A("a")})));
    restart_move();
    EXPECT_EQ(model_facts(), before);
}

// Two top-level models with changes pending in both: a slot, a withdrawn
// move and a fresh ring of one leave the other's changes pending, in the
// model and in the log, for its own next move.
TEST_F(UndoRing, ASlotAWithdrawalAndAFreshRingOfOneModelLeaveTheOthersChangesPending) {
    const Term other = A("node00005");
    make_node(top, "submodel", A("root"));
    make_node(other, "submodel", A("root"));
    initialize_ring(top);
    initialize_ring(other);
    drain_log();
    const auto refine = [](const Term& node, const char* key) {
        ASSERT_TRUE(has_new_class_refinement(node, F("of", {A(key), I(1)})));
    };
    refine(top, "a");
    refine(other, "b");
    make_node(A("node00006"), "variable", other);
    refine(top, "c");
    record_changes(top, I(1));
    EXPECT_EQ(shown(slot_entries(top, 1)),
              (Strings{"add(node_refinement(node00000,a,1))", "add(node_refinement(node00000,c,1))"}));
    EXPECT_TRUE(move_to_record(other));
    EXPECT_EQ(changes_to_record(other), std::size_t{4});
    EXPECT_FALSE(move_to_record(top));

    refine(top, "d");
    const Strings with_d = model_facts();
    restart_move(other);
    EXPECT_FALSE(move_to_record(other));
    EXPECT_EQ(changes_to_record(top), std::size_t{1});
    Strings without_other = with_d;
    std::erase_if(without_other, [](const std::string& f) {
        return f.find("node00006") != std::string::npos || f == "node_refinement(node00005,b,1)";
    });
    EXPECT_EQ(model_facts(), without_other);

    refine(other, "e");
    initialize_ring(top);
    EXPECT_FALSE(move_to_record(top));
    EXPECT_EQ(shown(drain_log()), (Strings{"add(node_refinement(node00005,e,1))"}));
}

}  // namespace
}  // namespace eng::testing
