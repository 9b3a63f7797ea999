// The interaction phase machine: the transitions of the table, the refused
// change that the front end is told about, the phases that cannot be left
// and the phase before the session starts.
#include <gtest/gtest.h>

#include "helpers/scripted_front_end.h"
#include "session/interaction_phase.h"
#include "session_test_support.h"

namespace eng::testing {
namespace {

// Drives the phase machine through its free functions alone. The current phase is state those
// calls share, so a test sets it up with reach() before trying a change; the one test that skips
// this depends on the fixture starting with no phase at all.
class InteractionPhase : public SessionTest {
protected:
    // The phase after initialize_phase/0 and the given changes, each of
    // which must succeed.
    static void reach(std::initializer_list<const char*> path) {
        // Starting over from peruse lets one test loop through many paths, even after a path that
        // ended in a phase no change can leave.
        initialize_phase();
        // ASSERT_TRUE returns from this helper only: after a failed step the calling test still
        // goes on.
        for (const char* phase : path) ASSERT_TRUE(advance_phase_to(term(phase))) << phase;
    }
    // "none" stands for get_phase failing, which leaves the fresh variable unbound.
    static std::string phase() {
        const Term p = Term::var();
        return get_phase(p) ? text(p) : "none";
    }
};

struct Transition {
    std::initializer_list<const char*> path;  // from peruse to the phase tried from
    const char* next;
};

TEST_F(InteractionPhase, EveryAllowedChangeIsMadeSilently) {
    // A longer path reaches a phase through its predecessors: the last row goes from peruse to
    // equiv_hunt, then find_equivalent, and only then tries barge. The border rows vary the
    // argument.
    const Transition allowed[] = {
        {{}, "rubberband"},         {{}, "moving"},
        {{}, "moving_border(n)"},   {{}, "action_choice"},
        {{}, "moving_start"},       {{}, "moving_finish"},
        {{}, "moving_spline"},      {{}, "moving_bowtie"},
        {{}, "moving_kink"},        {{}, "equiv_hunt"},
        {{}, "barge"},              {{"action_choice"}, "dragging"},
        {{"action_choice"}, "targetting"}, {{"action_choice", "targetting"}, "dragging"},
        {{"action_choice", "targetting"}, "peruse"}, {{"equiv_hunt"}, "find_equivalent"},
        {{"moving"}, "moving_border(s)"}, {{"moving"}, "moving_text"},
        {{"moving_kink"}, "moving_text"}, {{"moving_spline"}, "moving_text"},
        {{"moving_bowtie"}, "moving_text"}, {{"moving_border(se)"}, "moving_text"},
        {{"moving", "moving_border(w)"}, "moving_text"}, {{"rubberband"}, "moving_text"},
        {{"equiv_hunt", "find_equivalent"}, "barge"},
    };
    for (const Transition& t : allowed) {
        reach(t.path);
        // Made after reach(), so that its commands are those of the change under test and not of
        // the steps leading to it.
        ScriptedFrontEnd fe;
        EXPECT_TRUE(advance_phase_to(term(t.next))) << t.next;
        // Parsing and writing the expected phase puts both sides in the same written form.
        EXPECT_EQ(phase(), text(term(t.next))) << t.next;
        EXPECT_EQ(fe.commands(), Texts{}) << t.next;
    }
}

TEST_F(InteractionPhase, ARefusedChangeKeepsThePhaseTellsTheFrontEndAndSucceeds) {
    struct Refusal {
        std::initializer_list<const char*> path;
        const char* next;
        const char* command;
    };
    // A compound phase appears in the message as an empty name, hence the two spaces in "from  to
    // moving" and the blank before the closing quote. The last row shows blanks, brackets and the
    // dollar sign escaped, so that Tcl prints them instead of substituting.
    const Refusal refused[] = {
        {{"action_choice"}, "moving", "puts \"Attempted illegal phase change from action_choice to moving\""},
        {{}, "moving_text", "puts \"Attempted illegal phase change from peruse to moving_text\""},
        {{}, "peruse", "puts \"Attempted illegal phase change from peruse to peruse\""},
        {{"moving_border(se)"}, "moving", "puts \"Attempted illegal phase change from  to moving\""},
        {{"action_choice"}, "moving_border(n)", "puts \"Attempted illegal phase change from action_choice to \""},
        {{}, "'a [b] $c'", "puts \"Attempted illegal phase change from peruse to a\\ \\[b\\]\\ \\$c\""},
    };
    for (const Refusal& r : refused) {
        reach(r.path);
        const std::string before = phase();
        // One scripted answer, for the single command a refusal sends.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
        // True here means the request was dealt with, not that the phase changed; a caller has to
        // read the phase to know.
        EXPECT_TRUE(advance_phase_to(term(r.next))) << r.next;
        EXPECT_EQ(fe.commands(), Texts{r.command}) << r.next;
        EXPECT_EQ(phase(), before) << r.next;
    }
}

TEST_F(InteractionPhase, SetLineDirectionIsRefusedFromEveryPhaseWithARowAndFailsFromTheOthers) {
    struct From {
        std::initializer_list<const char*> path;
        bool has_row;
    };
    // No phase accepts set_line_direction, so the outcome depends only on whether the phase has a
    // row: moving has one and refuses with a message, while moving_text has none and the call
    // fails without a word.
    const From phases[] = {
        {{}, true},
        {{"action_choice"}, true},
        {{"action_choice", "targetting"}, true},
        {{"equiv_hunt"}, true},
        {{"moving"}, true},
        {{"moving_kink"}, true},
        {{"moving_spline"}, true},
        {{"moving_bowtie"}, true},
        {{"moving_border(c)"}, true},
        {{"rubberband"}, true},
        {{"equiv_hunt", "find_equivalent"}, true},
        {{"action_choice", "dragging"}, false},
        {{"moving", "moving_text"}, false},
        {{"moving_start"}, false},
        {{"moving_finish"}, false},
        {{"barge"}, false},
    };
    for (const From& f : phases) {
        reach(f.path);
        const std::string before = phase();
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
        EXPECT_EQ(advance_phase_to(term("set_line_direction")), f.has_row) << before;
        EXPECT_EQ(fe.commands().size(), f.has_row ? 1u : 0u) << before;
        EXPECT_EQ(phase(), before);
    }
}

TEST_F(InteractionPhase, APhaseWithoutARowCannotBeLeftButInitializingReturnsToPeruse) {
    reach({"action_choice", "dragging"});
    ScriptedFrontEnd fe;
    // Failure, unlike a refusal, sends nothing to the front end.
    EXPECT_FALSE(advance_phase_to(term("peruse")));
    EXPECT_EQ(phase(), "dragging");
    EXPECT_EQ(fe.commands(), Texts{});
    initialize_phase();
    EXPECT_EQ(phase(), "peruse");
    // Given a bound term, get_phase checks the current phase instead of reading it out.
    EXPECT_TRUE(get_phase(term("peruse")));
    EXPECT_FALSE(get_phase(term("dragging")));
}

TEST_F(InteractionPhase, BeforeTheSessionStartsThereIsNoPhaseToReadOrAdvance) {
    ScriptedFrontEnd fe;
    EXPECT_FALSE(get_phase(Term::var()));
    EXPECT_FALSE(advance_phase_to(term("peruse")));
    // The same request succeeds as a refusal from peruse; with no current phase there is no row to
    // refuse it.
    EXPECT_FALSE(advance_phase_to(term("set_line_direction")));
    EXPECT_EQ(fe.commands(), Texts{});
    EXPECT_EQ(phase(), "none");
}

TEST_F(InteractionPhase, AFrontEndErrorOnTheRefusalPassesOnAndTheUnboundPhaseIsAnError) {
    reach({"action_choice"});
    {
        // The answer to the refusal's message is an error, which must reach the caller while the
        // phase stays as it was.
        ScriptedFrontEnd fe({"error:no console"});
        EXPECT_NE(raised([] { advance_phase_to(term("moving")); }), "");
    }
    EXPECT_EQ(phase(), "action_choice");
    // Searching backwards from position 0 tests for a prefix, leaving the rest of the error term
    // open.
    EXPECT_EQ(raised([] { advance_phase_to(Term::var()); }).rfind("error(instantiation_error,", 0), 0u);
    EXPECT_EQ(phase(), "action_choice");
}

}  // namespace
}  // namespace eng::testing
