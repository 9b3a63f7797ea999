// Window areas end to end: the probe, driven by the test front end
// (drawing commands answered empty), on the top-level model m shown in
// window w1 and the top-level model n shown in window w2.  A resized
// window gives its model a new box; changes of the visible area enter the
// change log at once and become one undo step at the next press, each in
// the ring of its own model.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// node00000 m: box [0, 0, 400, 300], area [0, 0, 400, 300], in w1;
// node00001 n: the same, in w2.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    fe::stub Query ok
    fe::stub GetText /no_caption/
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} "$line [join $fe::bindings]" {\1_} shown
        puts [string trimright $shown]
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, bounding_box of [0, 0, 400, 300])}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, name of n)}
        {has_new_graphical_attribute(node00001, bounding_box of [0, 0, 400, 300])}
        {has_new_graphical_attribute(node00001, internal_extent of [0, 0, 400, 300])}
        {create_window(w1, node00000)} {create_window(w2, node00001)}
        {make_current(w1)}
        {initialize_ring(node00000)} {initialize_ring(node00001)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    fe::call "set_initial_box_sizes(node00001)"
    fe::call "initialize_phase"
    fe::call "set_mode(select)"
)TCL";

// Runs one script behind a fresh copy of the prelude, so every test starts from the same two
// models with their rings at slot 1. The text returned holds one line per show call: the goal's
// answer, then its bindings. show rewrites a numbered free variable such as _123 to a bare _, so
// the expected strings do not depend on how the engine counts its variables; a findall template,
// never bound, therefore prints as E _.
std::string run(const std::string& script) {
    // The script is pasted in as it stands, so it must end in a line break; otherwise fe::finish
    // would join its last command.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // A bad status is reported without stopping, so the caller still compares the output and a
    // failure shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The resize changes the box at once but leaves the ring on slot 1; only finish_move closes the
// step and moves on to slot 2. Slot 1 then holds the pair that undo needs: the old box
// [0,0,400,300] removed and [0,0,800,600] added. A window that shows no model makes the goal fail.
TEST(WindowAreasFrontEnd, AResizedWindowGivesItsModelTheNewBoxAtTheNextMoveEnd) {
    EXPECT_EQ(run(R"TCL(
        show {tk_resize_top_win(w1, 800, 600), get_shape(node00000, bounding_box, B)}
        show {saved_state(node00000, current, C)}
        show {finish_move(node00000, 0), saved_state(node00000, current, C)}
        show {findall(E, saved_state(node00000, 1, E), L)}
        show {tk_resize_top_win(nowindow, 800, 600)}
    )TCL"),
              "exit B [0,0,800,600]\n"
              "exit C 1\n"
              "exit C 2\n"
              "exit E _ L [remove(graphical_info(node00000,bounding_box,[0,0,400,300])),"
              "add(graphical_info(node00000,bounding_box,[0,0,800,600]))]\n"
              "fail\n");
}

// Three changes in a row, through [0,0,500,400] and [-10,0,500,400] to [-10,0,520,410], leave the
// ring at slot 1 although the model already has the last area. The click folds them into a single
// pair, the area before the first change and the area after the last, with the two between left
// out. The second click has nothing pending and must not open another slot, hence C 2 again.
TEST(WindowAreasFrontEnd, VisibleAreaChangesBecomeOneUndoStepAtTheNextPress) {
    EXPECT_EQ(run(R"TCL(
        show {tk_visible(w1, 0, 0, 500, 400)}
        show {tk_visible(w1, -10, 0, 500, 400)}
        show {tk_visible(w1, -10, 0, 520, 410)}
        show {get_shape(node00000, internal_extent, E), saved_state(node00000, current, C)}
        show {tk_click(w1, 50, 50, 0)}
        show {saved_state(node00000, current, C), findall(E, saved_state(node00000, 1, E), L)}
        show {initialize_phase, tk_click(w1, 60, 60, 0)}
        show {saved_state(node00000, current, C)}
        show {tk_visible(nowindow, 0, 0, 10, 10)}
    )TCL"),
              "exit\n"
              "exit\n"
              "exit\n"
              "exit E [-10,0,520,410] C 1\n"
              "exit\n"
              "exit C 2 E _ L [remove(graphical_info(node00000,internal_extent,[0,0,400,300])),"
              "add(graphical_info(node00000,internal_extent,[-10,0,520,410]))]\n"
              "exit\n"
              "exit C 2\n"
              "fail\n");
}

// Only w1 is pressed, yet both rings advance from 1 to 2: the press also closes the change waiting
// for the model in w2. Slot 1 of node00000 names only node00000, and slot 1 of node00001 only
// node00001, so undoing in one model cannot touch the other's area.
TEST(WindowAreasFrontEnd, PendingAreaChangesOfTwoModelsLandEachInItsOwnModelsRing) {
    EXPECT_EQ(run(R"TCL(
        show {tk_visible(w1, 0, 0, 500, 400)}
        show {tk_visible(w2, 0, 0, 600, 500)}
        show {tk_click(w1, 50, 50, 0)}
        show {saved_state(node00000, current, C0), saved_state(node00001, current, C1)}
        show {findall(E, saved_state(node00000, 1, E), L)}
        show {findall(E, saved_state(node00001, 1, E), L)}
    )TCL"),
              "exit\n"
              "exit\n"
              "exit\n"
              "exit C0 2 C1 2\n"
              "exit E _ L [remove(graphical_info(node00000,internal_extent,[0,0,400,300])),"
              "add(graphical_info(node00000,internal_extent,[0,0,500,400]))]\n"
              "exit E _ L [remove(graphical_info(node00001,internal_extent,[0,0,400,300])),"
              "add(graphical_info(node00001,internal_extent,[0,0,600,500]))]\n");
}

// The goals share one engine and run in order, so the mode set in the second line carries over to
// those after it. For check_exits the area's lower edge is 300: [10,20] lies inside and gives back
// the same node and box, while [10,301] is one past the edge and fails. With nothing inside
// node00000 to enter, check_entries and update_context hand the point back unchanged.
TEST(WindowAreasFrontEnd, TheFramesAndSnappingRelationsAnswerThroughTheProbe) {
    EXPECT_EQ(run(R"TCL(
        show {multi_level_mode}
        show {set_mode(ghost), multi_object_mode}
        show {check_exits(w1, node00000, [0, 0, 1, 1], [10, 20], N, T)}
        show {check_exits(w1, node00000, [0, 0, 1, 1], [10, 301], N, T)}
        show {check_entries(node00000, [0, 0, 1, 1], [10, 20], P, C), get_current_node(N)}
        show {update_context(w1, [30, 40], P, C)}
        show {tweak_link_connections(node00000, dummy)}
        show {update_object_boundary(node00000, e, 10, 0)}
        show {relative_coord_attribute(curve)}
        show {adjust_posn(node00000, [0, 0, 1, 1]), move_boxes(node00000, [0, 0, 1, 1]), resnap(node00000, 0)}
        show {align(node00000)}
    )TCL"),
              "fail\n"
              "exit\n"
              "exit N node00000 T [0,0,1,1]\n"
              "fail\n"
              "exit P [10,20] C node00000 N node00000\n"
              "exit P [30,40] C node00000\n"
              "exit\n"
              "fail\n"
              "exit\n"
              "exit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
