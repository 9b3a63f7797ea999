// Seeded random editing sessions over several top-level models at once,
// on real canvases (the procedures in random_model_sessions.tcl): besides
// the gestures of one window (the shared random_gestures.tcl), File >
// new_toplevel, cut or copy in one window and
// paste in another, Model > Insert and File > open of a file saved earlier
// in the session, File > new, closing windows, a save between two Undos,
// what a long session does (File > new and File > open of the same file
// again and again, paste and Undo or Model > Insert and Undo over and
// over, all with the identifier counters near the store's last slot), and
// the engine killed at
// random moments (now and then in the middle of a gesture) and followed by
// a fresh engine into which the user restores each model: File > open of
// its file, or, for one model never saved, its autosave log named at
// start, answering offer_restore with apply.  What holds over any such
// session:
//   - after every goal no element lies in two top-level models, nothing
//     was refused for want of identifiers, each model
//     writes an autosave log of its own, at most one model's undo ring
//     moved, an Undo or Redo moved the ring of its own window's model
//     only, a move's step holds changes of its own model only, and each
//     model's ring follows the rules of one model: a move takes the next
//     slot, an Undo or Redo gives back the text of the slot it arrives at;
//   - after every gesture nothing is left for a move end to record but
//     the drawing area a load fitted, which waits for its model's next
//     move; every model has the text of its current slot, and no element
//     or model holds two values of one attribute;
//   - after every restore no warning was given, each model has the text
//     of the last slot recorded before the kill (the fresh engine's
//     identifiers read back through the pairs the restore made), and its
//     ring holds one slot for each move, Undo and Redo logged since the
//     model's log began, with the text of that moment; a File > open
//     in a gesture restores no log, the fresh engine having restored every
//     log the killed one left for a file;
//   - at the end, every model undoes to its first slot and redoes to its
//     last one through the texts of its slots.
// Texts are compared without the drawing's caches, the model's name, an
// empty top-level enum_types, the order in which the store lists roots,
// nodes and arcs, and the properties of its own that a model keeps through
// a load or File > new or brings to a restore, which no file or log sets.
// A failure prints the seed and the goals of its session.  By default
// five instances run three seeds each, seeds 1 to 15 (200 gestures, 4
// kills a session);
// RANDOM_SESSION_SEED replays one seed, RANDOM_SESSION_LENGTH and
// RANDOM_SESSION_KILLS set the gestures and kills of a session, and
// RANDOM_SESSION_COUNT runs that many seeds from the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "random_seeds.h"

namespace eng::testing {
namespace {

// The sessions' procedures, shared with the sessions over two engines.
const std::string session_script = R"TCL(
    source [file join [file dirname $fe::home] session frontend random_model_sessions.tcl]
)TCL";

class RandomModelSessions : public ::testing::TestWithParam<Sessions> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(RandomModelSessions, NoElementInTwoModelsEachRingGivesBackItsSlotsAndEveryRestoreTheLastSlot) {
    const SeededCalls sessions = seeded_calls("session", GetParam(), "200", "4");
    if (sessions.skipped) GTEST_SKIP() << sessions.skipped;
    const FrontEndRun run = run_visual_front_end(session_script + sessions.calls);
    expect_sessions_held(run);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomModelSessions,
                         ::testing::Values(Sessions{first_default_seed, 3}, Sessions{4, 3}, Sessions{7, 3},
                                           Sessions{10, 3}, Sessions{13, 3}),
                         [](const ::testing::TestParamInfo<Sessions>& info) {
                             return "From" + std::to_string(info.param.first_seed);
                         });

}  // namespace
}  // namespace eng::testing
