// Deleting a submodel with the grid on, on real canvases: the visual test
// front end played as a person at the screen (tests/frontend/modeller.tcl)
// draws a submodel, opens its window, grows its drawing area far beyond
// its box, draws a second submodel inside and deletes the first.  The
// outward scale brings the inner box out at a fraction of its height, and
// the grid would put both its sides on one line.  Each window is read back
// against its model; the box, the change log and the undo ring are shown,
// and the model is saved, opened in a fresh engine, pressed, undone and
// redone.  A model text that holds a box of no height still opens.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `send GOAL` sends a goal as the front end would and prints it with its
// answer.  `after WHAT` checks the window against its model (each
// disagreement printed), then prints the stored box of each element named
// in ::watched, whether a change is pending and the slot of the undo ring.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 1 gridH 5 gridV 10 quickDrag 0 deleteEndToEnd 0}
    array set fe::message {submodel_abbrev S}
    # The run's own folder, which goes when the script ends.
    set models [fe::run_folder models-X\u00e9]
    proc windows {text} { return [string map {.mswindow00001.c W .mswindow00002.c W2} $text] }
    proc send {goal} { puts "  [windows $goal]: [fe::call $goal]" }
    proc element_at {c x y} { return [lindex [$c gettags [fe::item_at $c $x $y]] 0] }
    set ::watched {}
    proc after {what} {
        person::check $::c $::m $what
        puts "$what: [expr {$person::faults eq {} ? "as drawn" : "\n  [join $person::faults "\n  "]"}]"
        set person::faults {}
        foreach {name e} $::watched {
            set box [person::ask "get_shape($e, bounding_box, B)"]
            set area [person::ask "get_shape($e, internal_extent, A)"]
            puts "  $name box [expr {$box eq {} ? "none" : [dict get $box B]}]\
                  area [expr {$area eq {} ? "none" : [dict get $area A]}]"
        }
        puts "  a change pending: [expr {[fe::call move_to_record] eq "exit"}]"
        puts "  undo ring at slot [dict get [person::ask "saved_state($::m, current, S)"] S]"
    }
    proc captions {} {
        set found {}
        foreach e [person::list_of [dict get [person::ask "findall(E, find_all_comps($::m, E), L)"] L]] {
            lappend found [string trim [dict get [person::ask "caption_for($e, C)"] C] ']
        }
        return [lsort $found]
    }
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_visual_front_end(prelude + script);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(SubmodelDeletion, AnInnerBoxSnappedAfterTheOutwardScaleKeepsAHeightAndTheDeletionIsOneStep) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        person::tool submodel
        person::drag_from $c 535 180 715 210
        person::mode select
        set outer [element_at $c 535 195]
        person::double_click $c 535 195
        set c2 [string trim [dict get [person::ask "shows_model(W, $outer)"] W] ']
        send "tk_visible('$c2', -1166, -10, 1804, 485)"
        person::tool submodel
        person::drag_from $c2 100 100 280 130
        set inner [element_at $c2 100 115]
        person::mode select
        send "tk_off_window('$c2', 0)"
        set ::watched [list outer $outer inner $inner]
        after "the inner submodel drawn"
        person::click $c 535 195
        after "the outer submodel pressed"
        person::menu $c edit delete
        after "the outer submodel deleted"
        puts "  captions: [captions]"
        person::click $c 617 195
        after "the inner submodel pressed"
        person::undo $c
        person::undo $c
        after "the press and the deletion undone"
        person::redo $c
        person::redo $c
        after "both redone"
        set person::files [list [file join $models deleted.vrl]]
        person::menu $c file save
        puts "first engine: [person::quit]"

        fe::start $ENGINE
        lassign $person::desktop m c
        set person::files [list [file join $models deleted.vrl]]
        person::menu $c file open
        set ::watched [list inner [element_at $c 617 195]]
        after "opened in a fresh engine"
        person::mode select
        person::click $c 617 195
        after "the inner submodel pressed there"
        puts "second engine: [person::quit]"
    )TCL"),
              "  tk_visible('W2', -1166, -10, 1804, 485): exit\n"
              "  tk_off_window('W2', 0): exit\n"
              "the inner submodel drawn: as drawn\n"
              "  outer box [535,180,715,210] area [-1166,-10,1804,485]\n"
              "  inner box [100,100,280,130] area [0,0,180,30]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 4\n"
              "the outer submodel pressed: as drawn\n"
              "  outer box [535,180,715,210] area [-1165,-10,1805,485]\n"
              "  inner box [101,100,281,130] area [0,0,180,30]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 5\n"
              "the outer submodel deleted: as drawn\n"
              "  outer box none area none\n"
              "  inner box [610,190,625,200] area [-33,90,213,390]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 6\n"
              "  captions: S2\n"
              "the inner submodel pressed: as drawn\n"
              "  outer box none area none\n"
              "  inner box [610,190,625,200] area [-35,90,211,390]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 7\n"
              "the press and the deletion undone: as drawn\n"
              "  outer box [535,180,715,210] area [-1165,-10,1805,485]\n"
              "  inner box [101,100,281,130] area [0,0,180,30]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 5\n"
              "both redone: as drawn\n"
              "  outer box none area none\n"
              "  inner box [610,190,625,200] area [-35,90,211,390]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 7\n"
              "first engine: 0\n"
              "opened in a fresh engine: as drawn\n"
              "  inner box [610,190,625,200] area [-35,90,211,390]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 1\n"
              "the inner submodel pressed there: as drawn\n"
              "  inner box [610,190,625,200] area [-35,90,211,390]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 1\n"
              "second engine: 0\n");
}

// A box of no height, as an earlier version could save one, opens with the
// least height; pressing it, undoing and redoing raise nothing.
TEST(SubmodelDeletion, AModelTextWithABoxOfNoHeightOpensWithTheLeastHeight) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        person::tool submodel
        person::drag_from $c 300 200 400 300
        set person::files [list [file join $models flat.vrl]]
        person::menu $c file save
        puts "first engine: [person::quit]"
        set f [open [file join $models flat.vrl] rb]
        set text [read $f]
        close $f
        set f [open [file join $models flat.vrl] wb]
        puts -nonewline $f [string map {bounding_box=[300,200,400,300] bounding_box=[300,250,400,250]} $text]
        close $f

        fe::start $ENGINE
        lassign $person::desktop m c
        set person::files [list [file join $models flat.vrl]]
        person::menu $c file open
        set ::watched [list flat [element_at $c 350 250]]
        after "opened"
        person::mode select
        person::click $c 350 250
        after "pressed"
        person::undo $c
        after "undone"
        person::redo $c
        after "redone"
        puts "second engine: [person::quit]"
    )TCL"),
              "first engine: 0\n"
              "opened: as drawn\n"
              "  flat box [300,250,400,251] area [0,0,100,100]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 1\n"
              "pressed: as drawn\n"
              "  flat box [300,250,400,260] area [0,0,100,1000]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "undone: as drawn\n"
              "  flat box [300,250,400,251] area [0,0,100,100]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 1\n"
              "redone: as drawn\n"
              "  flat box [300,250,400,260] area [0,0,100,1000]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "second engine: 0\n");
}

}  // namespace
}  // namespace eng::testing
