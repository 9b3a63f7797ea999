// The grid end to end: the probe, driven by the test front end that answers
// PrefValue from the test's settings, reads the pitch at check_snap/0 and
// snaps points with it.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc PrefValue {name key} { return $::pref($key) }
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        puts [string trimright "$line [join $fe::bindings]"]
    }
    fe::start $ENGINE
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(GridSnappingFrontEnd, EachPressReadsThePitchThatSnapsItsPoints) {
    EXPECT_EQ(run(R"TCL(
        show {snap_to_grid([13, 27, 5], P)}
        array set pref {gridSnap 1 gridH 20 gridV 10}
        show {check_snap, grid_pitch_is(H, V), snap_to_grid([29, 35], P)}
        show {snap_to_grid([13, 27, 5], P)}
        array set pref {gridSnap 0}
        show {check_snap, grid_pitch_is(H, V), snap_to_grid([2.5, 3.5], P)}
        array set pref {gridSnap 1 gridH 0 gridV 10}
        show {check_snap, grid_pitch_is(H, V)}
        array set pref {gridSnap 1 gridH {} gridV 10}
        show {check_snap, grid_pitch_is(H, V)}
        show {snap_to_grid([13], P)}
    )TCL"),
              "exit P [13,27,5]\n"
              "exit H 20 V 10 P [20,40]\n"
              "fail\n"
              "exit H 1 V 1 P [2,4]\n"
              "exit H 1 V 1\n"
              "exit H 1 V 1\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
