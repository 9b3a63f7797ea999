// Undo and redo in process: a move taken back and made again exactly, the
// ring's seam, the steps that make no move, the cancelling of a two-click
// operation (a cloud its press made withdrawn, what else waited kept), the
// elements a step erases and draws again, and a session file replayed one
// step per redo.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "editing/border_services.h"
#include "helpers/engine_paths.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/change_log.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/vocabulary_test_support.h"
#include "session/gesture_state.h"
#include "session/interaction_phase.h"
#include "session/log_streams.h"
#include "session/session_state.h"
#include "session/step_drawing_hooks.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Fixture with one top-level submodel, node00000, and a fresh ring for it. Changes a test makes
// through the vocabulary calls are applied to the model at once and wait in the change log;
// end_move() turns what waits into one ring step. The drawing hooks write to a list instead of
// drawing, so a test can check what a step draws and in which order.
class UndoRedo : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
        ASSERT_TRUE(has_new_graphical_attribute(top, F("of", {A("bounding_box"), term("[0, 0, 800, 480]")})));
        // Has to follow the making of the root: starting the ring drops the changes pending for
        // this model, so the root belongs to the starting state and no undo can remove it. The
        // markers are then "1 1 1".
        initialize_ring(top);
        record_drawing();
    }
    // The recorders capture this fixture while the hooks are shared by the tests of the process,
    // so the hooks are given back here, before the fixture is destroyed. The facts cleared below
    // are shared too: a targetting phase left behind would make the next test's undo start by
    // cancelling a link.
    void TearDown() override {
        hooks::redisplay_border.reset();
        hooks::adjust_submodel_internals.reset();
        hooks::make_any_links_follow.reset();
        hooks::tweak_link_connections.reset();
        provide_window_drawing();
        provide_step_drawing();
        // TearDown runs before a derived fixture's members are destroyed, so a replay left over
        // from a failed test is ended while its scratch folder still exists.
        end_running_session(top);
        facts().clear(Atom("phase_is"), 1);
        facts().clear(Atom("instant_link"), 1);
        facts().clear(Atom("line_start_obj_is"), 1);
    }
    // Every drawing call of a step, in order, as "verb element".
    void record_drawing() {
        // All the hooks append to the same list, which is what lets a test tell erasing before a
        // step from drawing after it.
        hooks::off.fill([this](const Term& e) { drawn.push_back("off " + text(e)); });
        hooks::redisplay_border.fill([this](const Term& e) { drawn.push_back("redisplay " + text(e)); });
        hooks::adjust_submodel_internals.fill([this](const Term& p) { drawn.push_back("adjust " + text(p)); });
        hooks::make_any_links_follow.fill([this](const Term& e) { drawn.push_back("follow " + text(e)); });
        hooks::tweak_link_connections.fill(
            [this](const Term& e, const Term& f) { drawn.push_back("tweak " + text(e) + " " + text(f)); });
    }
    // A link waiting for its target (the press sets the phase).
    static void targetting() {
        // The old phase goes first, so that a single phase_is fact is left to be found.
        facts().clear(Atom("phase_is"), 1);
        facts().assertz(term("phase_is(targetting)"));
    }
    // Ends the move in progress as a ring step.
    void end_move() {
        // The unbound slot is bound to the current one as the markers move on, and the waiting
        // changes are then stored there. From "1 1 1" the move goes into slot 1 and the markers
        // become "1 2 2".
        const Term slot = V();
        ASSERT_TRUE(get_ring_point(top, slot));
        record_changes(top, slot);
    }
    // The model's change log entries, in order.
    Strings pending() const {
        // Reads the entries without taking them out of the log, so a test can compare what waits
        // before and after a call.
        Strings entries;
        for (const Term& e : pending_entries(top.as_atom())) entries.push_back(text(e));
        return entries;
    }
    std::string markers() const {
        const auto m = ring_markers(top);
        if (!m) return "none";
        return std::to_string(m->first) + " " + std::to_string(m->last) + " " + std::to_string(m->current);
    }
    const Term top = N(0);
    Strings drawn;
};

// The two moves fill slots 1 and 2 and leave the markers at "1 3 3". The snapshots taken after
// each move are the states that undo and redo must reach exactly.
TEST_F(UndoRedo, AMoveAddingAVariableWithAnInfluenceIsUndoneAndRedoneExactly) {
    make_node(N(1), "variable", top);
    ASSERT_TRUE(has_new_graphical_attribute(N(1), F("of", {A("centre"), term("[10, 10]")})));
    end_move();
    const Strings before = model_snapshot();
    make_node(N(2), "variable", top);
    ASSERT_TRUE(has_new_graphical_attribute(N(2), F("of", {A("centre"), term("[60, 10]")})));
    make_arc(Arc(1), N(1), N(2));
    end_move();
    const Strings after = model_snapshot();
    ASSERT_NE(after, before);

    drawn.clear();
    ASSERT_TRUE(go_back(top));
    EXPECT_EQ(model_snapshot(), before);
    // Only current moves back, from 3 to 2. That last stays at 3 is what keeps slot 2 available to
    // redo.
    EXPECT_EQ(markers(), "1 3 2");
    // Only the new variable is erased before the step and drawn after it.
    EXPECT_EQ(drawn, (Strings{"off node00002", "redisplay node00002", "follow node00002"}));
    // Taking a move back changes the model too, but must leave nothing pending, or the next move
    // end would record the undo as a move of its own.
    EXPECT_FALSE(anything_done());

    ASSERT_TRUE(go_forward(top));
    EXPECT_EQ(model_snapshot(), after);
    EXPECT_EQ(markers(), "1 3 3");
    // Two undos in a row bring current from 3 to 1, and the two redos below replay slots 1 and 2
    // in that order.
    ASSERT_TRUE(go_back(top));
    ASSERT_TRUE(go_back(top));
    EXPECT_EQ(markers(), "1 3 1");
    ASSERT_TRUE(go_forward(top));
    ASSERT_TRUE(go_forward(top));
    EXPECT_EQ(model_snapshot(), after);
}

// Having no step to make is not a failure: at either end of the ring the calls return true and
// leave the markers alone. False is kept for a model that has no ring, such as node00009 below.
TEST_F(UndoRedo, AtTheEndsOfTheRingNoStepIsMadeAndAModelWithoutARingFails) {
    make_node(N(1), "variable", top);
    ASSERT_TRUE(has_new_graphical_attribute(N(1), F("of", {A("centre"), term("[10, 10]")})));
    end_move();
    const Strings after = model_snapshot();
    drawn.clear();
    ASSERT_TRUE(go_forward(top));  // at `last`: nothing recorded to redo
    EXPECT_EQ(model_snapshot(), after);
    EXPECT_EQ(markers(), "1 2 2");
    ASSERT_TRUE(go_back(top));
    ASSERT_TRUE(go_back(top));  // at `first`: the slot before holds no move
    EXPECT_EQ(markers(), "1 2 1");
    // Three calls were made since the list was cleared, but only the middle one made a step, so
    // there is one step's drawing.
    EXPECT_EQ(drawn, (Strings{"off node00001", "redisplay node00001", "follow node00001"}));
    // The unfinished move is withdrawn even when no step follows.
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("pending"), I(1)})));
    // Current is already at first, so the only effect is that the unrecorded refinement is taken
    // out of the model and the log.
    ASSERT_TRUE(go_back(top));
    EXPECT_TRUE(answers(term("node_refinement(node00000, pending, _)")).empty());
    EXPECT_FALSE(anything_done());
    EXPECT_FALSE(go_back(N(9)));
    EXPECT_FALSE(go_forward(N(9)));
}

// After 31 moves the markers are "1 32 32". The 32nd goes into slot 32, current wraps round to 1,
// and first is pushed on to 2, giving up the oldest move. The undo must therefore step from 1 back
// to 32, not to 0.
TEST_F(UndoRedo, UndoFromSlotOneTakesBackSlotThirtyTwo) {
    for (int n = 1; n <= 32; ++n) {
        ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("step" + std::to_string(n)), I(n)})));
        end_move();
    }
    EXPECT_EQ(markers(), "2 1 1");
    ASSERT_TRUE(go_back(top));
    EXPECT_EQ(markers(), "2 1 32");
    EXPECT_TRUE(answers(term("node_refinement(node00000, step32, _)")).empty());
    // The move before is still in the model, so a single slot was taken back across the seam.
    EXPECT_EQ(answers(term("node_refinement(node00000, step31, _)")).size(), 1u);
    ASSERT_TRUE(go_forward(top));
    EXPECT_EQ(markers(), "2 1 1");
    EXPECT_EQ(answers(term("node_refinement(node00000, step32, _)")).size(), 1u);
}

// The window was resized before the link's press: that change stays
// pending for the next move end.
TEST_F(UndoRedo, UndoCancellingALinkStartedAtACloudWithdrawsTheCloudAndStepsNothing) {
    make_node(N(1), "variable", top);
    end_move();
    ASSERT_TRUE(has_changed_graphical_attribute(top, F("to", {A("bounding_box"), term("[0, 0, 1000, 700]")})));
    // Taken with the new box already in the model: cancelling the link must come back to this
    // state, not to the one at the last move end.
    const Strings before = model_snapshot();
    const Strings waiting = pending();
    // The press made the cloud as a logged change and started a link there.
    make_node(N(2), "cloud", top);
    set_line_start_obj(N(2));
    facts().assertz(term("instant_link(flow)"));
    targetting();
    drawn.clear();
    // The cancelling is all this undo does. It returns true, yet the markers stay at "1 2 2" and
    // the variable recorded in slot 1 remains.
    ASSERT_TRUE(go_back(top));
    EXPECT_TRUE(get_phase(A("peruse")));
    EXPECT_TRUE(answers(term("instant_link(_)")).empty());
    // The cloud is erased and not drawn again, since it no longer exists once withdrawn.
    EXPECT_EQ(drawn, (Strings{"off node00002"}));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_EQ(pending(), waiting);
    EXPECT_EQ(waiting.size(), 2u) << "the old box removed, the new one added";
    EXPECT_EQ(markers(), "1 2 2");
}

// Here the cloud was recorded in slot 1 before the link began, so it is not among the pending
// changes and must not be withdrawn. The undo still ends with the cancelling, as it does for a
// cloud the press made.
TEST_F(UndoRedo, UndoCancellingALinkStartedAtAnEarlierCloudKeepsItDrawnAndStepsNothing) {
    make_node(N(1), "cloud", top);
    end_move();
    const Strings before = model_snapshot();
    set_line_start_obj(N(1));
    targetting();
    drawn.clear();
    ASSERT_TRUE(go_back(top));
    EXPECT_TRUE(get_phase(A("peruse")));
    EXPECT_EQ(drawn, Strings{}) << "the cloud was there before the press";
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_EQ(markers(), "1 2 2");
}

// The window was resized before the link's press: that change waits for
// the next move end, and stays pending when the link is given up.
TEST_F(UndoRedo, AbandoningALinkWithdrawsTheCloudItsPressMadeAndNothingElse) {
    // Calls the cancelling on its own, without an undo around it. It returns false when no link is
    // pending and true when it gave one up.
    make_node(N(1), "variable", top);
    end_move();
    EXPECT_FALSE(cancel_two_click_op()) << "no link pending";
    ASSERT_TRUE(has_changed_graphical_attribute(top, F("to", {A("bounding_box"), term("[0, 0, 1000, 700]")})));
    const Strings before = model_snapshot();
    const Strings waiting = pending();
    make_node(N(2), "cloud", top);
    set_line_start_obj(N(2));
    targetting();
    drawn.clear();
    ASSERT_TRUE(cancel_two_click_op());
    EXPECT_TRUE(get_phase(A("peruse")));
    EXPECT_EQ(drawn, (Strings{"off node00002"}));
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_EQ(pending(), waiting);
    EXPECT_EQ(waiting.size(), 2u) << "the old box removed, the new one added";
    EXPECT_EQ(markers(), "1 2 2") << "no step taken back";
}

// With a link started at a variable, one undo or redo both gives up the link and makes its step.
// With a link started at a cloud, the undo stops after the cancelling.
TEST_F(UndoRedo, CancellingALinkStartedElsewhereStillUndoesOrRedoesTheMove) {
    make_node(N(1), "variable", top);
    end_move();
    const Strings after = model_snapshot();
    set_line_start_obj(N(1));
    targetting();
    // False although a link was given up: the phase is back at peruse. The result therefore does
    // not tell whether a link was pending, as the second call returns false too.
    EXPECT_FALSE(exit_two_click_op());
    EXPECT_TRUE(get_phase(A("peruse")));
    EXPECT_FALSE(exit_two_click_op());  // not targetting: nothing to cancel
    targetting();
    ASSERT_TRUE(go_back(top));
    EXPECT_EQ(markers(), "1 2 1");
    EXPECT_TRUE(get_phase(A("peruse")));
    targetting();
    ASSERT_TRUE(go_forward(top));
    EXPECT_EQ(model_snapshot(), after);
    EXPECT_TRUE(get_phase(A("peruse")));
}

// Slot 1 holds the submodel with the variable inside it, slot 2 the change of box. The variable
// appears in neither list, so a submodel that is only resized does not have its contents redrawn
// one by one.
TEST_F(UndoRedo, ASubmodelWhoseBoxChangesIsResizedNotRedrawnUnlessItChangesParent) {
    make_node(N(1), "submodel", top);
    ASSERT_TRUE(has_new_graphical_attribute(N(1), F("of", {A("bounding_box"), term("[10, 10, 110, 60]")})));
    ASSERT_TRUE(has_new_graphical_attribute(N(1), F("of", {A("internal_extent"), term("[0, 0, 200, 100]")})));
    make_node(N(2), "variable", N(1));
    end_move();
    ASSERT_TRUE(has_changed_graphical_attribute(N(1), F("to", {A("bounding_box"), term("[20, 20, 120, 70]")})));
    end_move();
    Term resized = V(), redrawn = V();
    ASSERT_TRUE(purge_graphics(top, I(2), resized, redrawn));
    // The box moves but stays 100 by 50, and the internal extent is 200 by 100, which fits the two
    // factors of 2.0 (200/100 and 100/50). The first two numbers equal the corner of the box the
    // model holds at this call.
    EXPECT_EQ(text(resized), "[node00001-[20.0,20.0,2.0,2.0]]");
    EXPECT_EQ(text(redrawn), "[]");
    drawn.clear();
    ASSERT_TRUE(go_back(top));
    EXPECT_EQ(drawn, (Strings{"adjust node00001-[20.0,20.0,2.0,2.0]", "tweak node00001 dummy"}));

    // The same change with the submodel placed in another parent: redrawn.
    for (const char* e : {"add(subsystem(node00000, node00001))"}) add_slot_entry(top, 2, term(e));
    // Slot 2 keeps its entries after the undo, so the change of box is still there beside the
    // subsystem entry added by hand. Fresh variables are needed because the earlier call has bound
    // the old ones.
    resized = V();
    redrawn = V();
    ASSERT_TRUE(purge_graphics(top, I(2), resized, redrawn));
    EXPECT_EQ(text(resized), "[]");
    EXPECT_EQ(text(redrawn), "[node00001]");
}

// The arc runs from function node00002 to variable node00001, which makes the variable that
// function's host. node00003 has no arc and so no host.
TEST_F(UndoRedo, EntriesMentionTheirElementsAndFunctionNodesTheirHosts) {
    make_node(N(1), "variable", top);
    make_node(N(2), "function", top);
    make_node(N(3), "function", top);  // nobody's implicit function
    make_arc(Arc(1), N(2), N(1));
    struct Case {
        const char* entry;
        const char* mentioned;
    };
    for (const Case& c : {
             // A function's graphical_info mentions the function and then its host, while its
             // refinement mentions the host alone, or nothing when there is no host. Additions and
             // removals count alike, but an entry wrapped in neither mentions nothing. Of the two
             // arc_info keys tried, complete counts and other does not.
             Case{"add(graphical_info(node00001, centre, [1, 2]))", "node00001"},
             Case{"remove(graphical_info(arc00001, route, []))", "arc00001"},
             Case{"add(graphical_info(node00002, along, 0.5))", "node00002 node00001"},
             Case{"add(node_refinement(node00002, equation, x))", "node00001"},
             Case{"remove(node_refinement(node00001, name, a))", "node00001"},
             Case{"add(node_refinement(node00003, equation, x))", ""},
             Case{"add(arc_info(arc00001, complete, 1))", "arc00001"},
             Case{"add(arc_info(arc00001, other, 1))", ""},
             Case{"add(node_class(node00001, variable))", ""},
             Case{"graphical_info(node00001, centre, [1, 2])", ""},
         }) {
        const Term e = V();
        std::string out;
        // Returning false asks for the next answer, so the callback runs once for each element
        // mentioned, and an entry that mentions nothing leaves the text empty.
        mentions_graphics(term(c.entry), e, [&] {
            out += (out.empty() ? "" : " ") + text(e);
            return false;
        });
        EXPECT_EQ(out, c.mentioned) << c.entry;
    }
}

// A session file replayed in process: one step per redo at the last slot.
class UndoRedoSession : public UndoRedo {
public:
    // Writes the contents byte for byte and opens them as a log, the scripted front end answering
    // with the file's path. If opening fails, the expectation reports it and a plain atom is
    // returned, so that no empty optional is read.
    Term open_session(const std::string& contents) {
        std::ofstream(folder / "s.ssn", std::ios::binary) << contents;
        ScriptedFrontEnd fe({"result:\"" + (folder / "s.ssn").string() + "\"."});
        const std::optional<Term> stream = open_log(A(engine_path(folder / "s.ssn")));
        EXPECT_TRUE(stream);
        return stream.value_or(A("none"));
    }
    // The stream and the map are left unbound, so any session running for this model matches, and
    // returning true stops at the first one.
    bool replaying() const { return running_session(top, V(), V(), [] { return true; }); }
    ScratchFolder folder{"undo-redo-session"};
};

// The file holds three records with a pause between them, and each pause ends a step. The pair
// list given with the stream pairs node00000 with itself, so the records apply to this model's
// root as written.
TEST_F(UndoRedoSession, EachRedoAtTheLastSlotReadsOneStepAndUndoneMovesAreRedoneFromTheRingFirst) {
    const Term stream = open_session(
        "[add(node_refinement(node00000, a, 1))].\npause.\n"
        "[add(node_refinement(node00000, b, 2))].\npause.\n"
        "[add(node_refinement(node00000, c, 3))].\n");
    set_running_session(top, stream, term("[node00000-node00000]"));
    ASSERT_TRUE(go_forward(top));
    EXPECT_EQ(markers(), "1 2 2");
    EXPECT_EQ(answers(term("node_refinement(node00000, _, _)")), Strings{"node_refinement(node00000,a,1)"});
    EXPECT_TRUE(replaying());
    ASSERT_TRUE(go_forward(top));
    // Undo then redo mid-replay: the ring first, the file untouched.
    ASSERT_TRUE(go_back(top));
    EXPECT_TRUE(answers(term("node_refinement(node00000, b, _)")).empty());
    ASSERT_TRUE(go_forward(top));
    // Last is still 3: this redo took the move from slot 2. Had it read the file, the third record
    // would have been stored and the markers would be "1 4 4".
    EXPECT_EQ(markers(), "1 3 3");
    EXPECT_EQ(answers(term("node_refinement(node00000, b, _)")).size(), 1u);
    // The last step meets the end of the file: the replay is over.
    ASSERT_TRUE(go_forward(top));
    // No pause follows the third record. The end of the file closes the step instead, so the step
    // is still made and stored in slot 3, and the same redo ends the replay and closes the stream.
    EXPECT_EQ(answers(term("node_refinement(node00000, c, _)")).size(), 1u);
    EXPECT_FALSE(replaying());
    EXPECT_FALSE(log_is_open(stream));
    EXPECT_EQ(markers(), "1 4 4");
    const Strings done = model_snapshot();
    ASSERT_TRUE(go_forward(top));  // at `last` and no replay: nothing
    EXPECT_EQ(markers(), "1 4 4");
    EXPECT_EQ(model_snapshot(), done);
    // The replayed changes went into their slots, so none is left for the next move end to record
    // a second time.
    EXPECT_FALSE(anything_done());
}

// The file has no pause between its good record and the unknown one, so both belong to the same
// step, and the failure of the second must also undo the first.
TEST_F(UndoRedoSession, AFailingStepPutsTheRingBackClosesTheFileEndsTheReplayAndTellsWhere) {
    ASSERT_TRUE(has_new_class_refinement(top, F("of", {A("a"), I(1)})));
    end_move();
    // Put by hand into slot 2, the current slot, where the replayed step would be stored. It shows
    // whether a failed step gives the slot its old contents back.
    add_slot_entry(top, 2, term("add(node_refinement(node00000, stale, 0))"));
    const Term stream = open_session("[add(node_refinement(node00000, b, 2))].\nundo.\n");
    set_running_session(top, stream, term("[node00000-node00000]"));
    const Strings before = model_snapshot();
    // Stands in for the front end during the redo and answers the one command expected, the
    // warning.
    ScriptedFrontEnd fe({"result:ok"});
    EXPECT_FALSE(go_forward(top));
    ASSERT_EQ(fe.commands().size(), 1u);
    // The 2 is the place of the bad term in the file, after the record that adds b.
    EXPECT_NE(fe.commands()[0].find("record(2,unknown_record(undo/0))} warning top"), std::string::npos)
        << fe.commands()[0];
    EXPECT_EQ(markers(), "1 2 2");
    EXPECT_EQ(shown(slot_entries(top, 2)), Strings{"add(node_refinement(node00000,stale,0))"});
    // The refinement b is not left in the model, while a, from the move recorded before the
    // replay, is.
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(replaying());
    EXPECT_FALSE(log_is_open(stream));
}

}  // namespace
}  // namespace eng::testing
