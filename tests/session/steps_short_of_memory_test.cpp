// A move end, an Undo, a Redo and the move end of a command that owns its
// changes, run in process with a few more bytes of memory each time, from
// none to enough, the model's log a file of the test's own.  Each makes
// its step whole, or changes nothing and lets the error go on: a step made
// has moved the ring, left the model as the step has it and its record in
// the log or held for the next record; a step not made has left the ring,
// the model, the change log and the log as they were (a command's changes
// taken back, what waited before it still pending).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "editing/border_services.h"
#include "helpers/engine_paths.h"
#include "helpers/memory_watch.h"
#include "helpers/scripted_front_end.h"
#include "model/change_log.h"
#include "model/vocabulary_test_support.h"
#include "session/abandoned_moves.h"
#include "session/autosave_records.h"
#include "session/log_holds.h"
#include "session/move_end.h"
#include "session/step_drawing_hooks.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "terms/order.h"
#include "text/operators.h"
#include "text/record_writing.h"

namespace eng::testing {
namespace {

class StepsShortOfMemory : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
        ASSERT_TRUE(has_new_graphical_attribute(top, of("bounding_box", Term::list({I(0), I(0), I(800), I(480)}))));
        initialize_ring(top);
        for (auto* hook : {&hooks::off, &hooks::redisplay_border, &hooks::make_any_links_follow})
            hook->fill([](const Term&) {});  // drawing, which asks for no memory here
        hooks::adjust_submodel_internals.fill([](const Term&) {});
        hooks::tweak_link_connections.fill([](const Term&, const Term&) {});
        std::ofstream(log) << "continues(new_model).\n";
        const Term file = Term::atom_from_internal(engine_path(log));
        facts().assertz(F("autosave_file_is", {top, file}));
        // Held from here on, as a claimed log is: writing it asks the
        // front end nothing.
        ScriptedFrontEnd fe({"result:\"" + log.string() + "\"."});
        ASSERT_TRUE(hold_log(file));
    }
    void TearDown() override {
        forget_held_records(top);
        let_go_of_log(Term::atom_from_internal(engine_path(log)));
        facts().clear(Atom("autosave_file_is"), 2);
        hooks::redisplay_border.reset();
        hooks::make_any_links_follow.reset();
        hooks::adjust_submodel_internals.reset();
        hooks::tweak_link_connections.reset();
        provide_window_drawing();
        provide_step_drawing();
        VocabularyTest::TearDown();
    }

    // Variable N, named, with a function feeding it, as one move not yet
    // ended.
    void add_variable(int n) {
        make_node(N(2 * n - 1), "variable", top);
        ASSERT_TRUE(has_new_class_refinement(N(2 * n - 1), of("name", A("v" + std::to_string(n)))));
        make_node(N(2 * n), "function", top);
        make_arc(Arc(n), N(2 * n), N(2 * n - 1));
    }
    std::string log_text() const {
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The record of a step's entries, as the log has it.
    static std::string record(std::vector<Term> entries, bool as_stored) {
        for (Term& e : entries)
            if (!as_stored) e = F(e.deref().is_compound(Atom("add"), 1) ? "remove" : "add", {e.deref().arg(0)});
        sort_terms(entries, true);
        return record_text(Term::list(entries));
    }
    int current() const { return ring_markers(top)->current; }
    // The budgets tried, a few bytes apart, from none up.
    static constexpr long long budget_step = 16;

    const Term top = N(0);
    const ScratchFolder folder{"steps-short-of-memory"};
    const std::filesystem::path log = folder / "model.vrx";
};

TEST_F(StepsShortOfMemory, AMoveEndMakesItsStepAndRecordWholeOrLeavesTheMovePending) {
    bool ran_short = true;
    int n = 1;
    for (long long budget = 0; ran_short; budget += budget_step) {
        add_variable(n);
        const int before = current();
        const std::vector<Term> move = pending_entries(top.as_atom());
        const Strings model = model_snapshot(2 * n + 1);
        const std::string logged = log_text();
        ran_short = runs_short_within(budget, [&] { finish_move(top, I(0)); });
        SCOPED_TRACE(std::to_string(budget) + " bytes");
        EXPECT_EQ(model_snapshot(2 * n + 1), model);
        if (current() == before) {
            EXPECT_TRUE(ran_short);
            EXPECT_EQ(show(Term::list(pending_entries(top.as_atom()))), show(Term::list(move)));
            EXPECT_EQ(log_text(), logged);
            // The move waited for the next move end; it goes, so that the
            // next attempt ends a move of the same size.
            restart_move(top);
            continue;
        }
        EXPECT_EQ(current(), next_slot(before));
        EXPECT_EQ(show(Term::list(slot_entries(top, before))), show(Term::list(move)));
        EXPECT_FALSE(anything_done(top.as_atom()));
        // A record the log did not take is written before the next.
        append_to_log(top, A("pause"));
        EXPECT_EQ(log_text(), logged + record(move, true) + "pause.\n");
        ++n;
    }
}

// A command that owns its changes (an insertion, a deletion), with and
// without a change waiting for the next move end as it begins: a move end
// that runs short takes the command's changes back whole, and what waited
// stays pending.  Putting back what a deletion took out asks for memory
// before any is given back.
TEST_F(StepsShortOfMemory, ACommandWhoseMoveEndRunsShortIsTakenBackWhole) {
    int n = 1;
    for (const bool deleting : {false, true}) {
        for (const bool waiting : {false, true}) {
            SCOPED_TRACE(std::string(deleting ? "deleting" : "adding") + (waiting ? ", a change waiting" : ""));
            bool ran_short = true;
            for (long long budget = 0; ran_short; budget += budget_step, ++n) {
                if (deleting) {
                    add_variable(n);
                    finish_move(top, I(0));
                }
                if (waiting) {
                    // The window resized: a new drawing area.
                    const Term box = Term::list({I(0), I(0), I(900 + n), I(600)});
                    ASSERT_TRUE(has_changed_graphical_attribute(top, changed_to("bounding_box", box)));
                }
                const std::vector<Term> waited = pending_entries(top.as_atom());
                const Strings model = model_snapshot(2 * n + 1);
                const int before = current();
                const std::string logged = log_text();
                OwnChanges command(top);
                if (deleting) {
                    ASSERT_TRUE(is_no_longer_connector(Arc(n)));
                    ASSERT_TRUE(no_longer_has_class_refinement(N(2 * n - 1), of("name", V())));
                } else {
                    add_variable(n);
                }
                ran_short = runs_short_within(budget, [&] { finish_own_move(command, top, I(0)); });
                SCOPED_TRACE(std::to_string(budget) + " bytes");
                if (current() == before) {
                    EXPECT_TRUE(ran_short);
                    EXPECT_EQ(model_snapshot(2 * n + 1), model);
                    EXPECT_EQ(show(Term::list(pending_entries(top.as_atom()))), show(Term::list(waited)));
                    EXPECT_EQ(log_text(), logged);
                    restart_move(top);
                    continue;
                }
                EXPECT_EQ(current(), next_slot(before));
                EXPECT_FALSE(anything_done(top.as_atom()));
            }
        }
    }
}

TEST_F(StepsShortOfMemory, AnUndoOrARedoMakesItsStepWholeOrChangesNothing) {
    add_variable(1);
    finish_move(top, I(0));
    const Strings without = model_snapshot();
    add_variable(2);
    finish_move(top, I(0));
    const Strings with = model_snapshot();
    const std::vector<Term> move = slot_entries(top, current() - 1);
    struct Way {
        const char* name;
        bool (*step)(const Term&);
        const Strings& from;
        const Strings& to;
        bool as_stored;
    };
    for (const Way& way : {Way{"undo", go_back, with, without, false}, Way{"redo", go_forward, without, with, true}}) {
        bool ran_short = true;
        for (long long budget = 0; ran_short; budget += budget_step) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(budget) + " bytes");
            const int before = current();
            const std::string logged = log_text();
            ran_short = runs_short_within(budget, [&] { way.step(top); });
            if (current() == before) {
                EXPECT_TRUE(ran_short);
                EXPECT_EQ(model_snapshot(), way.from);
                EXPECT_EQ(log_text(), logged);
                continue;
            }
            EXPECT_EQ(current(), way.as_stored ? before + 1 : before - 1);
            EXPECT_EQ(model_snapshot(), way.to);
            append_to_log(top, A("pause"));
            EXPECT_EQ(log_text(), logged + record(move, way.as_stored) + "pause.\n");
            // Back where the next attempt starts.
            if (ran_short) (way.as_stored ? go_back : go_forward)(top);
        }
        EXPECT_FALSE(anything_done(top.as_atom()));
    }
}

}  // namespace
}  // namespace eng::testing
