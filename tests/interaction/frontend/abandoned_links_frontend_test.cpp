// A link given up before it is tied leaves nothing behind, on real
// canvases: the visual test front end played as a person at the screen
// (tests/frontend/modeller.tcl) starts flows at a new cloud and gives them
// up every way there is: a second press the drawing area refuses, a second
// press in another top-level model's window, a release over a component
// that cannot end the link.  After each, every window is read back against
// its model, and the model, the change log and the undo ring are shown.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `send GOAL` sends a goal as the front end would and prints it with its
// answer.  `after WHAT` checks each window against the model it shows
// (person::check, each disagreement printed), then prints each model's
// components by class, whether a change is pending that a move end would
// record, and the slot its undo ring is at.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    array set fe::message {compartment_abbrev C variable_abbrev V flow_abbrev F}
    proc windows {text} { return [string map {.mswindow00001.c W .mswindow00002.c W2} $text] }
    proc send {goal} { puts "  [windows $goal]: [fe::call $goal]" }
    set ::shown {}
    proc after {what} {
        set faults {}
        foreach {m c} $::shown {
            person::check $c $m $what
        }
        puts "$what: [expr {$person::faults eq {} ? "as drawn" : "\n  [join $person::faults "\n  "]"}]"
        set person::faults {}
        foreach {m c} $::shown {
            set kinds {}
            foreach e [person::list_of [dict get [person::ask "findall(E, find_all_comps($m, E), L)"] L]] {
                lappend kinds [dict get [person::ask "find_type($e, K)"] K]
            }
            set slot [dict get [person::ask "saved_state($m, current, S)"] S]
            puts "  [windows $c] holds {[lsort $kinds]}, undo ring at slot $slot"
        }
        puts "  a change pending: [expr {[fe::call move_to_record] eq "exit"}]"
    }
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_visual_front_end(prelude + script + "puts \"status [person::quit]\"\n");
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(AbandonedLinks, ASecondPressTheDrawingAreaRefusesTakesTheStartCloudAway) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        set ::shown [list $m $c]
        send "tk_menu_select(flow, from_box)"
        send "tk_click('$c', 23, 48, 0)"
        send "tk_unclick(0, 0)"
        after "a flow waiting for its second press"
        send "tk_click('$c', 712, 495, 0)"
        after "the second press below the drawing area"
        send "tk_unclick(0, 0)"
        send "tk_menu_select(submodel, from_box)"
        after "another tool"
    )TCL"),
              "  tk_menu_select(flow, from_box): exit\n"
              "  tk_click('W', 23, 48, 0): exit\n"
              "  tk_unclick(0, 0): exit\n"
              "a flow waiting for its second press: as drawn\n"
              "  W holds {cloud}, undo ring at slot 1\n"
              "  a change pending: 1\n"
              "  tk_click('W', 712, 495, 0): fail\n"
              "the second press below the drawing area: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  a change pending: 0\n"
              "  tk_unclick(0, 0): fail\n"
              "  tk_menu_select(submodel, from_box): exit\n"
              "another tool: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  a change pending: 0\n"
              "status 0\n");
}

// The second press lands in another top-level model's window: the link is
// given up there and the press starts a link of its own, whose cloud is
// that model's; the first cloud joins no move of either model.
TEST(AbandonedLinks, ASecondPressInAnotherModelsWindowTakesTheFirstStartCloudAway) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set ::shown [list $m $c $m2 $c2]
        send "tk_menu_select(flow, from_box)"
        send "tk_click('$c', 100, 100, 0)"
        send "tk_unclick(0, 0)"
        send "tk_click('$c2', 200, 200, 0)"
        after "the second press in the other window"
        send "tk_unclick(0, 0)"
        send "tk_click('$c2', 400, 200, 0)"
        send "tk_unclick(0, 0)"
        after "the other window's flow tied"
    )TCL"),
              "  tk_menu_select(flow, from_box): exit\n"
              "  tk_click('W', 100, 100, 0): exit\n"
              "  tk_unclick(0, 0): exit\n"
              "  tk_click('W2', 200, 200, 0): exit\n"
              "the second press in the other window: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  W2 holds {cloud}, undo ring at slot 1\n"
              "  a change pending: 1\n"
              "  tk_unclick(0, 0): exit\n"
              "  tk_click('W2', 400, 200, 0): exit\n"
              "  tk_unclick(0, 0): exit\n"
              "the other window's flow tied: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  W2 holds {cloud cloud flow function}, undo ring at slot 2\n"
              "  a change pending: 0\n"
              "status 0\n");
}

// A flow dragged from empty canvas onto a variable, which no flow can end
// at: the release refuses the finish and the cloud its press made goes
// with the link; no undo step is made.
TEST(AbandonedLinks, AReleaseOverAComponentThatCannotEndTheLinkTakesTheStartCloudAway) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        set ::shown [list $m $c]
        person::tool variable
        person::click $c 300 300
        after "a variable"
        person::tool flow
        person::drag_from $c 100 300 300 300
        after "a flow dragged onto the variable"
    )TCL"),
              "a variable: as drawn\n"
              "  W holds {function influence variable}, undo ring at slot 2\n"
              "  a change pending: 0\n"
              "a flow dragged onto the variable: as drawn\n"
              "  W holds {function influence variable}, undo ring at slot 2\n"
              "  a change pending: 0\n"
              "status 0\n");
}

// An Undo or a Redo in another top-level model's window cancels the link
// waiting in W: W's ring is at its first state, and W's Undo entry, which
// the link's press enabled, is set back from it.
TEST(AbandonedLinks, AStepInAnotherModelsWindowSetsTheLinksWindowsUndoEntryFromItsRing) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        proc entries {w} {
            foreach item {undo redo} { set value($item) - }
            foreach call $fe::calls {
                if {[lindex $call 0] eq "UpdateAbility" && [lindex $call 1] eq $w} {
                    set value([lindex $call 2]) [lindex $call 5]
                }
            }
            return "Undo $value(undo), Redo $value(redo)"
        }
        fe::start $ENGINE
        lassign $person::desktop m c
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set ::shown [list $m $c $m2 $c2]
        foreach step {undo redo} {
            send "tk_menu_select(flow, from_box)"
            send "tk_click('$c', 600, 300, 0)"
            send "tk_unclick(0, 0)"
            puts "  W offers [entries $c]"
            send "tk_$step\(0, \['$c2'\])"
            after "the link cancelled by tk_$step in W2"
            puts "  W offers [entries $c]"
        }
    )TCL"),
              "  tk_menu_select(flow, from_box): exit\n"
              "  tk_click('W', 600, 300, 0): exit\n"
              "  tk_unclick(0, 0): exit\n"
              "  W offers Undo 1, Redo 0\n"
              "  tk_undo(0, ['W2']): fail\n"
              "the link cancelled by tk_undo in W2: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  W2 holds {}, undo ring at slot 1\n"
              "  a change pending: 0\n"
              "  W offers Undo 0, Redo 0\n"
              "  tk_menu_select(flow, from_box): exit\n"
              "  tk_click('W', 600, 300, 0): exit\n"
              "  tk_unclick(0, 0): exit\n"
              "  W offers Undo 1, Redo 0\n"
              "  tk_redo(0, ['W2']): fail\n"
              "the link cancelled by tk_redo in W2: as drawn\n"
              "  W holds {}, undo ring at slot 1\n"
              "  W2 holds {}, undo ring at slot 1\n"
              "  a change pending: 0\n"
              "  W offers Undo 0, Redo 0\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
