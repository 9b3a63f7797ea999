// The engine's start (main/0) with memory failing in it, driven in process
// with a front end that answers as a plain one does: at one allocation
// alone (the session start runs short, and start_fail is shown with room
// again), or at one and every one after it (the question start_fail runs
// short too).  main/0 raises nothing either way, so that the engine ends
// as after any failed start, with status 0, never by an abort: it shows
// start_fail when the session start ran short and it can, and otherwise
// goes on to the idle loop as a start with room does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/protocol.h"
#include "helpers/allocation_watch.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "model/database.h"
#include "session/log_holds.h"
#include "startup.h"

namespace eng::testing {
namespace {

// The idle loop met the end of the front end's answers (it may end on a
// result line first): the start stood.
struct IdleLoopReached {};

class AStartUpShortOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        end_of_input.fill([] { throw IdleLoopReached{}; });
    }
    void TearDown() override {
        // Back to what every in-process test has: no front end to wait on.
        end_of_input.fill([] {
            std::fprintf(stderr, "a test waited on the front end, which an in-process test does not have\n");
            std::_Exit(3);
        });
    }

    enum class Outcome { started, start_fail_shown, ended_untold, raised };
    struct Run {
        Outcome outcome;
        int asked;
    };

    // main/0 under `watch`, from a fresh store, no log held.
    template <class Watch>
    Run start_under(Watch watch) {
        let_go_of_every_log();
        clear_database();
        drain_log();
        session.fe.forget();
        Run run{Outcome::raised, 0};
        try {
            MemoryWatch watching(watch);
            try {
                run.outcome = main_relation() ? Outcome::started : Outcome::ended_untold;
            } catch (const IdleLoopReached&) {
                run.outcome = Outcome::started;
            }
            run.asked = watching.asked();
        } catch (...) {
            return run;
        }
        if (run.outcome == Outcome::ended_untold &&
            std::any_of(session.fe.commands().begin(), session.fe.commands().end(),
                        [](const std::string& c) { return c.rfind("Query {start_fail ", 0) == 0; }))
            run.outcome = Outcome::start_fail_shown;
        return run;
    }

    const ScratchFolder folder{"start-up-short-of-memory"};
    InProcessSession session{folder.path()};
};

// The allocations tried: every one of the first 2,000, then every 37th.
bool tried(int n) { return n <= 2000 || n % 37 == 0; }

TEST_F(AStartUpShortOfMemory, ShowsStartFailOrStartsAndRaisesNothing) {
    const Run with_room = start_under(MemoryWatch::count);
    ASSERT_EQ(with_room.outcome, Outcome::started);
    int shown = 0;
    for (int n = 1; n <= with_room.asked; ++n) {
        if (!tried(n)) continue;
        const Run run = start_under(MemoryWatch::Nth{n});
        ASSERT_NE(run.outcome, Outcome::raised) << "allocation " << n << " refused";
        EXPECT_NE(run.outcome, Outcome::ended_untold) << "allocation " << n << " refused";
        shown += run.outcome == Outcome::start_fail_shown;
    }
    EXPECT_GT(shown, 0);
}

TEST_F(AStartUpShortOfMemory, WithNoMemoryLeftEvenForStartFailRaisesNothing) {
    const Run with_room = start_under(MemoryWatch::count);
    ASSERT_EQ(with_room.outcome, Outcome::started);
    for (int n = 1; n <= with_room.asked; ++n) {
        if (!tried(n)) continue;
        const Run run = start_under(MemoryWatch::Onwards{n});
        ASSERT_NE(run.outcome, Outcome::raised) << "allocations from " << n << " refused";
    }
}

}  // namespace
}  // namespace eng::testing
