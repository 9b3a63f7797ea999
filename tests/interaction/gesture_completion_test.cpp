// The release's completion rows in process, the display suspended: in T
// (drawing area [0, 0, 800, 480], default box sizes) the compartments C
// and D and the submodel B (box [400, 100, 500, 200]) with nothing inside.
// Each case sets the mode, the phase and what the press and drag left,
// then releases; what it shows is the answer, the phase, the objects
// still lit, the Query commands and whether the model changed (the
// drawing's completeness marks aside, which wait for the next move).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/input_link_fixture.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/gesture_completion.h"
#include "model/change_log.h"
#include "press_state.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/move_end.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

// A case leaves facts as a press and drag would, calls release() and compares the one line it
// returns. The facts are shared by the whole process, so they are cleared both before and after
// each test.
class Completion : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_completion_state();
        suspend_display_once();
        shape(top, "internal_extent", Ints({0, 0, 800, 480}));
        c = placed("C", "compartment", {100, 100});
        d = placed("D", "compartment", {300, 100});
        b = named("B", "submodel", top);
        shape(b, "bounding_box", Ints({400, 100, 500, 200}));
        shape(b, "internal_extent", Ints({0, 0, 200, 200}));
        set_current_node(top);
        initialize_phase();
        // Building the model fills the change log; unless it is emptied here, the first release
        // would show "changed" for work done by the setup.
        drain_log();
    }
    void TearDown() override {
        clear_completion_state();
        InputLinkTest::TearDown();
    }
    // What a press leaves and what its drag adds.
    static void clear_completion_state() {
        // What is cleared goes by name and number of arguments, so a fact of another arity under
        // the same name would survive.
        clear_press_state();
        facts().clear(Atom("moved_something"), 0);
        facts().clear(Atom("line_finish_obj_is"), 1);
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    Term placed(const std::string& label, const char* cls, std::initializer_list<int64_t> centre) {
        const Term n = named(label, cls, top);
        shape(n, "centre", Ints(centre));
        return n;
    }
    // Takes the old phase away before adding the new one, so that get_phase finds exactly one.
    static void phase(const char* p) {
        facts().clear(Atom("phase_is"), 1);
        facts().assertz(F("phase_is", {T(p)}));
    }
    // The release and what it left, in one line.
    std::string release() {
        // Must exist before the release, since it both answers the commands sent and keeps them
        // for the check below.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(12));
        std::string out = unclick_obj() ? "exit" : "fail";
        const Term p = V();
        if (get_phase(p)) out += " " + show(p);
        const Term level = V(), lit = V();
        // Returning false asks for the next solution, so the line lists every lit object with its
        // level, as in " D=0" for D lit at level 0. No such part in an expected string means that
        // the release put the highlights out.
        get_highlit_obj(level, lit, [&] {
            out += " " + label(lit) + "=" + show(level);
            return false;
        });
        // Only commands that begin with Query count, so a dialog shows in the line and other
        // traffic does not.
        for (const std::string& command : fe.commands())
            if (command.rfind("Query", 0) == 0) out += " | " + command;
        // Asked before the log is drained, which would hide the change; draining afterwards lets
        // the next release in the same test start from an empty log.
        if (move_to_record()) out += " | changed";
        drain_log();
        return out;
    }
    Strings parts_of(const Term& container) {
        const Term part = V();
        return labels(part, [&](Cont k) { return has_part(container, part, k); });
    }
    Term c, d, b;
};

// Several rows come in pairs that differ in one fact. In ghost mode a drag with nothing lit fails,
// while with C lit at level 1 it succeeds after the bad_ghost message. A link whose finish is none
// succeeds if D is lit at level 0 and fails if nothing is. Even the failing rows must end in
// peruse, and no row may change the model.
TEST_F(Completion, EachRowTakesItsReleaseAndEndsInPeruse) {
    const struct {
        const char* what;
        std::function<void()> set;
        const char* expected;
    } cases[] = {
        {"a placed component",
         [] {
             set_mode(A("add"));
             set_adding_object(A("compartment"));
         },
         "exit peruse"},
        {"a move without a drag",
         [&] {
             set_mode(A("select"));
             set_moving_obj(c);
             phase("moving");
         },
         "exit peruse"},
        {"a plain phase in move mode",
         [] {
             set_mode(A("move"));
             phase("moving_text");
         },
         "exit peruse"},
        {"move mode in peruse", [] { set_mode(A("move")); }, "fail peruse"},
        {"a ghost with nothing lit",
         [] {
             set_mode(A("ghost"));
             phase("dragging");
         },
         "fail peruse"},
        {"a ghost without an outline",
         [&] {
             set_mode(A("ghost"));
             phase("dragging");
             set_highlit_obj(I(1), c);
         },
         "exit peruse | Query {bad_ghost} error top {} {ok}"},
        {"a refused link start",
         [&] {
             set_mode(A("add"));
             set_adding_object(A("flow"));
             phase("barge");
             set_highlit_obj(I(0), d);
         },
         "exit peruse"},
        {"barge with nothing refused",
         [] {
             set_mode(A("add"));
             set_adding_object(A("flow"));
             phase("barge");
         },
         "exit peruse"},
        {"a link with no finish",
         [&] {
             set_mode(A("add"));
             set_adding_object(A("flow"));
             phase("dragging");
             set_line_start_obj(c);
             // The atom none is a stored finish, not a missing one, so this row differs from a
             // drag that never recorded a finish.
             set_line_finish_obj(A("none"));
             set_highlit_obj(I(0), d);
         },
         "exit peruse"},
        {"a link with no finish and nothing refused is given up",
         [&] {
             set_mode(A("add"));
             set_adding_object(A("flow"));
             phase("dragging");
             set_line_start_obj(c);
             set_line_finish_obj(A("none"));
         },
         "fail peruse"},
    };
    // Rows share one fixture, so the press facts, current node and phase are reset before each.
    // Rows that call no phase() rely on this to start in peruse; the mode is set by every row
    // itself.
    for (const auto& k : cases) {
        clear_completion_state();
        set_current_node(top);
        initialize_phase();
        k.set();
        EXPECT_EQ(release(), k.expected) << k.what;
    }
}

// The release succeeds with no object moving and no link begun, and the instant_link fact must go
// with it, or a later release would find it again.
TEST_F(Completion, AnInstantAdditionIsForgottenAtTheRelease) {
    set_mode(A("select"));
    facts().assertz(F("instant_link", {A("compartment")}));
    EXPECT_EQ(release(), "exit peruse");
    EXPECT_FALSE(facts().first(F("instant_link", {V()})));
}

// Only the finish B is lit, at level 2; the start C is recorded but not lit. The expected line has
// neither "B=2" nor "changed", so the highlight is gone and nothing was added to the model.
TEST_F(Completion, AFlowWhoseStartLostItsHighlightMakesNoCloudInTheSubmodel) {
    set_mode(A("add"));
    set_adding_object(A("flow"));
    phase("dragging");
    set_line_start_obj(c);
    set_line_finish_obj(b);
    set_current_coords(I(100), I(100));
    set_highlit_obj(I(2), b);
    // The link is given up: the phase back to peruse, the finish's colour
    // with it.
    EXPECT_EQ(release(), "fail peruse");
    // The setup puts nothing in B, so any part found here would have come from the release.
    EXPECT_EQ(parts_of(b), Strings{}) << "no cloud left behind";
}

// The drag's start point and the ghostly_move point are both (100, 100), a displacement of zero,
// so C stays put and the line has no "changed". Both facts must still be gone afterwards, since
// they belong to this drag alone.
TEST_F(Completion, TheQuickDragMarkIsAlwaysTakenAwayAndAReleaseAtThePressPointChangesNothing) {
    set_mode(A("select"));
    set_moving_obj(c);
    phase("moving");
    set_start_coords(I(100), I(100));
    facts().assertz(F("ghostly_move", {I(100), I(100)}));
    facts().assertz(F("currently_moving_set", {L({c})}));
    EXPECT_EQ(release(), "exit peruse");
    EXPECT_FALSE(facts().first(F("ghostly_move", {V(), V()})));
    EXPECT_FALSE(facts().first(F("currently_moving_set", {V()})));
}

}  // namespace
}  // namespace eng::testing
