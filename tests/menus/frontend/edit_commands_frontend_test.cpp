// The Edit menu's rows end to end: the probe, driven by the test front end
// (preferences with the grid at 10), presses and opens menus in window w1
// on the top-level model m (node00000), which holds the open submodel s
// (node00002, drawn at half scale) and the submodels p (node00012) and q
// (node00120).  Each row is reached through its own goal until the menu's
// dispatch table calls it.  Every other command the engine sends is
// answered empty and recorded.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Goes ahead of every script that run sends, so each run builds this model afresh. The procs and
// stubs are defined before fe::start. q is built before p although its identifier sorts after p's,
// so a result ordered by identifier can be told from one ordered by creation. show leaves out
// variables whose value is still an unbound name such as _12, so a missing name in its line means
// unbound. row empties fe::calls first, so it reports only its own goal's commands, and it prints
// just the five kinds it lists, cut to their first words.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 1 gridH 10 gridV 10 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend ::fe::calls $args; return "" }
    fe::stub Query ok
    proc ExpandMessage {key} { return "text of $key" }
    fe::stub Disaggregate {}
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of s)}
        {has_new_graphical_attribute(node00002, bounding_box of [200, 100, 380, 280])}
        {has_new_graphical_attribute(node00002, internal_extent of [0, 0, 360, 360])}
        {is_new_part_of(node00120, node00000)} {has_new_class(node00120, submodel)}
        {has_new_class_refinement(node00120, name of q)}
        {has_new_graphical_attribute(node00120, bounding_box of [10, 200, 50, 240])}
        {has_new_graphical_attribute(node00120, internal_extent of [10, 200, 50, 240])}
        {is_new_part_of(node00012, node00000)} {has_new_class(node00012, submodel)}
        {has_new_class_refinement(node00012, name of p)}
        {has_new_graphical_attribute(node00012, bounding_box of [10, 10, 50, 50])}
        {has_new_graphical_attribute(node00012, internal_extent of [10, 10, 50, 50])}
        {create_window(w1, node00000)}
        {make_current(w1)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    foreach key {ghost_link influence variable flow compartment submodel caption text} {
        fe::call "set_display_depth(w1, $key, 5)"
    }
    fe::call "initialize_phase"
    fe::call "set_mode(select)"
    # A goal's answer and the bindings of its variables that are bound.
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        foreach {name value} $fe::bindings {
            if {![regexp {^_[0-9]+$} $value]} { append line " $name $value" }
        }
        puts $line
    }
    # Runs a row and prints its answer, then the commands of the dialog,
    # the progress box and the move it sent.
    proc row {goal} {
        set fe::calls {}
        puts [fe::call $goal]
        foreach call $fe::calls {
            if {[lindex $call 0] in {Disaggregate OpenProgressBox FillProgressBox CloseProgressBox AlterModel}} {
                puts "  [lrange $call 0 [expr {[lindex $call 0] eq "FillProgressBox" ? 2 : 3}]]"
            }
        }
    }
)TCL";

// The script must end in a line break, as the raw strings here do, or fe::finish would join its
// last command. It must not finish the front end itself.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // This does not stop the test, so after a bad exit status the output is still compared and
    // both failures are shown.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The press at (250, 150) lies at (100, 100) inside s.
TEST(EditCommandsFrontEnd, AnAddEntryAddsAtTheContextPressInsideTheSubmodelAndLeavesTheModeAlone) {
    // s is drawn 180 wide for an extent of 360, a scale of 0.5, so the press maps to (250 - 200) /
    // 0.5 = 100 and (150 - 100) / 0.5 = 100. The variable becomes part of node00002, yet
    // AlterModel names the top-level node00000. The mode is still select and no instant_link is
    // left. An entry that is not a component, reroute, fails without a move.
    EXPECT_EQ(run(R"TCL(
        fe::call "click(250, 150, 2)"
        fe::call "bar_edit_menu(w1)"
        show "get_edit_model(w1, M, P)"
        row "edit_add_component(w1, variable)"
        show "findall(V-P-C, (has_class(V, variable), is_part_of(V, P), get_shape(V, centre, C)), L)"
        show "get_mode(M)"
        show "findall(K, instant_link(K), L)"
        row "edit_add_component(w1, reroute)"
    )TCL"),
              "exit M node00002 P [100,100]\n"
              "exit\n"
              "  AlterModel node00000\n"
              "exit L [node00001-node00002-[100,100]]\n"
              "exit M select\n"
              "exit L []\n"
              "fail\n");
}

TEST(EditCommandsFrontEnd, PropertiesWithNoTargetOpensTheFirstSelectedBoxByIdentifier) {
    // q is selected before p, but node00012 sorts before node00120, so p opens. With q as the
    // menu's target, q opens although p is selected too. With the window's own model as target the
    // row fails and opens nothing: it does not fall back to the selection.
    EXPECT_EQ(run(R"TCL(
        fe::call "set_highlit_obj(0, node00120)"
        fe::call "set_highlit_obj(0, node00012)"
        show "get_edit_model(w1, M, P)"
        row "edit_properties(w1)"
        fe::call "adjust_edit_menu(w1, node00000, node00120)"
        fe::call "bar_edit_menu(w1)"
        row "edit_properties(w1)"
        fe::call "adjust_edit_menu(w1, node00000, node00000)"
        fe::call "bar_edit_menu(w1)"
        row "edit_properties(w1)"
    )TCL"),
              "exit M node00000\n"
              "exit\n"
              "  Disaggregate w1 p white\n"
              "exit\n"
              "  Disaggregate w1 q white\n"
              "fail\n");
}

TEST(EditCommandsFrontEnd, SnapWithoutARecordedPitchDoesNothingAndRerouteClosesTheMoveAnyway) {
    // The preferences give a grid of 10, but no grid_pitch_is fact is held, and snap fails before
    // it opens a progress box. Reroute succeeds and closes its box. The braces and backslashes are
    // Tcl's quoting of a caption that is one word with spaces.
    EXPECT_EQ(run(R"TCL(
        row "edit_snap(w1)"
        show "findall(H/V, grid_pitch_is(H, V), L)"
        row "edit_reroute(w1)"
    )TCL"),
              "fail\n"
              "exit L []\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ reroute}\n"
              "  CloseProgressBox\n");
}

TEST(EditCommandsFrontEnd, FlipsMirrorTheWindowsOwnModelNotTheTarget) {
    // The extent of m is 400 wide, so a flip takes x to 400 - x: p's 10..50 becomes 350..390 and
    // s's 200..380 becomes 20..200, with y unchanged. Both are parts of m, which shows that m was
    // mirrored although the target was s. An unknown direction fails.
    EXPECT_EQ(run(R"TCL(
        fe::call "adjust_edit_menu(w1, node00002, node00002)"
        fe::call "bar_edit_menu(w1)"
        row "edit_flip(w1, flip_h)"
        show "get_shape(node00012, bounding_box, B)"
        show "get_shape(node00002, bounding_box, S)"
        row "edit_flip(w1, sideways)"
    )TCL"),
              "exit\n"
              "exit B [350,10,390,50]\n"
              "exit S [20,100,200,280]\n"
              "fail\n");
}

// Each selection row shows its progress key; with nothing doomed, delete
// stops, closing its box and no move.
TEST(EditCommandsFrontEnd, SelectionRowsShowTheirProgressKeysAndDeleteWithNothingDoomedClosesNoMove) {
    // The order matters: deselecting all just before leaves delete with nothing to remove, and
    // inverting comes last because it would select again. Delete fails, yet its box is still
    // closed and no AlterModel follows.
    EXPECT_EQ(run(R"TCL(
        row "edit_select_all(w1)"
        row "edit_deselect_all(w1)"
        row "edit_delete(w1)"
        row "edit_invert_selection(w1)"
    )TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_selall {}\n"
              "  CloseProgressBox\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_unselall {}\n"
              "  CloseProgressBox\n"
              "fail\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ delete}\n"
              "  CloseProgressBox\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_invsel {}\n"
              "  CloseProgressBox\n");
}

// A menu opened on a submodel that an undo has since removed (its creation
// taken back) targets the window's model instead.
TEST(EditCommandsFrontEnd, ATargetWhoseModelIsGoneCountsAsNoTarget) {
    // The two is_no_longer goals stand in for the undo. The menu is not opened again between the
    // two queries, so the recorded target is the same one. The second answer names node00000 and
    // leaves P unbound, as when no target was given.
    EXPECT_EQ(run(R"TCL(
        fe::call "adjust_edit_menu(w1, node00012, node00012)"
        fe::call "bar_edit_menu(w1)"
        show "get_edit_model(w1, M, P)"
        show "is_no_longer_part_of(node00012, node00000), is_no_longer_model_class(node00012)"
        show "get_edit_model(w1, M, P)"
    )TCL"),
              "exit M node00012 P node00012\n"
              "exit\n"
              "exit M node00000\n");
}

}  // namespace
}  // namespace eng::testing
