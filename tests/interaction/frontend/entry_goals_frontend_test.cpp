// The entry goals, the selection entries and the release end to end: the
// probe, driven by the test front end (drawing commands answered empty,
// every Query answered ok), on the top-level model m shown in window w1,
// which holds the variable v, the compartment c, the cloud k and the
// submodel s with the variable x inside it; a second top-level model n,
// drawn over the same ground, holds the variable u.  Each case starts a
// fresh engine.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// node00000 m: drawing area [0, 0, 400, 300]; node00001 v at [100, 100];
// node00002 s: box [200, 100, 380, 280], area [0, 0, 360, 360], so that x
// (node00005, [100, 100] inside) is drawn at [250, 150]; node00006 c at
// [100, 200]; node00007 k at [300, 50].  node00003 n: box and area
// [0, 0, 400, 300]; node00004 u at [100, 100].
//
// `show goal` prints the answer with the bindings, then every front-end
// command the goal sent, except message texts and preferences.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    proc GetSystemName {path} { return "\"$path\"." }
    fe::stub Query ok
    fe::stub UpdateCursors ""
    fe::stub GetText /no_caption/
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} "$line [join $fe::bindings]" {\1_} shown
        puts [string trimright $shown]
        foreach call $fe::calls {
            if {[lindex $call 0] ni {ExpandMessage PrefValue GetSystemName}} { puts "  $call" }
        }
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of s)}
        {has_new_graphical_attribute(node00002, bounding_box of [200, 100, 380, 280])}
        {has_new_graphical_attribute(node00002, internal_extent of [0, 0, 360, 360])}
        {is_new_part_of(node00005, node00002)} {has_new_class(node00005, variable)}
        {has_new_class_refinement(node00005, name of x)}
        {has_new_graphical_attribute(node00005, centre of [100, 100])}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, compartment)}
        {has_new_class_refinement(node00006, name of c)}
        {has_new_graphical_attribute(node00006, centre of [100, 200])}
        {is_new_part_of(node00007, node00000)} {has_new_class(node00007, cloud)}
        {has_new_graphical_attribute(node00007, centre of [300, 50])}
        {is_new_part_of(node00003, root)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, name of n)}
        {has_new_graphical_attribute(node00003, bounding_box of [0, 0, 400, 300])}
        {has_new_graphical_attribute(node00003, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of u)}
        {has_new_graphical_attribute(node00004, centre of [100, 100])}
        {create_window(w1, node00000)}
        {make_current(w1)}
        {initialize_ring(node00000)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    fe::call "set_initial_box_sizes(node00003)"
    fe::call "initialize_phase"
)TCL";

// Joins the prelude, one script and fe::finish into one run. The script comes after the prelude's
// definitions, so a case can replace a stub, as the one with the blank caption does for GetText. A
// command that nobody defines lands in the prelude's unknown, which records it and answers empty;
// an unexpected drawing command therefore appears in the compared output instead of stopping the
// script.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The goals share one engine, so their order matters: the resize at the top is what tk_undo(0,
// ...) takes back, and give_focus is why the two later mode changes send GetText for node00001. A
// goal that answers fail may still have done its work. After the failed tk_click_obj, w1 is
// current again, the list of resizing windows is empty and an undo step has been announced.
TEST(EntryGoalsFrontEnd, EachGoalTakesItsFirstStepsAndAnswersAsItsRowSays) {
    // The first goal enlarges the drawing area from 400 by 300 to 500 by 400, and ChangeRegion
    // with 0 0 400 300 shows the undo restoring it. A variable without a value prints as a bare
    // underscore, because show removes the engine's variable numbers. In the last step the Query
    // stub answers ok, which is none of the three answers offered, and the goal fails.
    EXPECT_EQ(run(R"TCL(
        show {change_shape(node00000, internal_extent, [0, 0, 500, 400])}
        show {tk_visible(w1, 0, 0, 500, 400)}
        show {tk_visible(w1, 0, 0, 510, 400)}
        show {findall(W, resizing_windows(W), L)}
        show {make_current(w2), tk_menu('.hi.canvas', edit, bogus)}
        show {findall(W, resizing_windows(W), L)}
        show {tk_click_obj(w1, dragme, 10, 10, node00001, 0)}
        show {find_current(W), findall(N, resizing_windows(N), L), saved_state(node00000, current, C)}
        show {tk_undo(2, [w1, w2])}
        show {tk_undo(0, [w1, w2])}
        show {give_focus(node00001)}
        show {tk_menu_select(compartment, palette)}
        show {tk_menu_select(compartment, from_box), get_mode(M), get_adding_object(C), get_phase(P)}
        show {tk_mode_select(select), get_mode(M)}
        show {tk_menu(w1, edit, bogus)}
        show {tk_doubleclick(w1, 10, 10, 0)}
        show {log_interaction}
        show {tk_set_new_size(node00000, nonsense, 10, n)}
        show {tk_abandon_eqn}
        show {tk_kill_everything(x)}
    )TCL"),
              "exit\n"
              "fail\n"
              "fail\n"
              "exit W _ L [w1]\n"
              "exit\n"
              "exit W _ L [w1]\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "exit W w1 N _ L [] C 2\n"
              "fail\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 1\n"
              "  ChangeRegion w1 0 0 400 300\n"
              "exit\n"
              "  GoEdit w1 node00001\n"
              "fail\n"
              "exit M add C compartment P peruse\n"
              "  GetText w1 node00001\n"
              "  DisableEdits w1\n"
              "  UpdateCursors target\n"
              "exit M select\n"
              "  GetText w1 node00001\n"
              "  GoEdit w1 {}\n"
              "  EnableEdits w1\n"
              "  UpdateCursors arrow\n"
              "exit\n"
              "fail\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "fail\n"
              "  Query {abandon untitled.vrl m} question top {} {abandon cancel save}\n");
}

TEST(EntryGoalsFrontEnd, ARefusedCaptionFailsTheGoalsThatCommitAndTheirCommandIsNotCarriedOut) {
    // GetText now returns only blanks for the focused node00001, and all five goals stop after
    // sending the same commands. GetText goes out again for each goal, so a refusal leaves the
    // focus in place for the next one to meet. The final select shows that neither the add nor the
    // move mode was entered. The puts line relies on Tcl substituting from left to right: the goal
    // runs before fe::calls is read.
    EXPECT_EQ(run(R"TCL(
        fe::stub GetText "   "
        fe::call {give_focus(node00001), set_mode(select)}
        foreach goal {
            {tk_menu(w1, edit, bogus)} {tk_menu_select(compartment, from_box)} {tk_mode_select(move)} {tk_abandon}
            {tk_off_window(w1, 1)}
        } {
            set fe::calls {}
            puts "$goal: [fe::call $goal], [lmap call $fe::calls { lindex $call 0 }]"
        }
        show {get_mode(M)}
    )TCL"),
              "tk_menu(w1, edit, bogus): fail, GetText Query ExpandMessage ExpandMessage ChangeObjectTitle\n"
              "tk_menu_select(compartment, from_box): fail, GetText Query ExpandMessage ExpandMessage ChangeObjectTitle\n"
              "tk_mode_select(move): fail, GetText Query ExpandMessage ExpandMessage ChangeObjectTitle\n"
              "tk_abandon: fail, GetText Query ExpandMessage ExpandMessage ChangeObjectTitle\n"
              "tk_off_window(w1, 1): fail, GetText Query ExpandMessage ExpandMessage ChangeObjectTitle\n"
              "exit M select\n");
}

// An element inside a submodel exports that submodel, and a submodel exports itself, so x and s
// give the same bounds. These are in the coordinates of s, not at [250, 150], where x is drawn in
// m. The variable v lies directly in m, so m is exported for it.
TEST(EntryGoalsFrontEnd, AnExportDrawsAndBoundsTheSubmodelAroundTheElement) {
    // For x at [100, 100], 82.5 to 117.5 is 17.5 each way: the 7.5 that puts a variable's edge at
    // 92.5 in the release cases, plus a margin of 10. The same margin gives the right and bottom
    // bounds of m, 390 and 290, from the box of s, which ends at 380 and 280. The bounds arrive in
    // the global fromProlog, which has to be read after the goal has run.
    EXPECT_EQ(run(R"TCL(
        foreach element {node00005 node00002 node00001} {
            puts "$element [fe::call "tcl_export_graphics('ToSVG', $element)"] {$::fromProlog}"
        }
    )TCL"),
              "node00005 exit { 82.5  82.5  117.5  117.5}\n"
              "node00002 exit { 82.5  82.5  117.5  117.5}\n"
              "node00001 exit { 70.0  27.5 390 290}\n");
}

TEST(EntryGoalsFrontEnd, HiddenModelsGetDummyWindowsNumberedInTurn) {
    // The goal hands back its node and window names through fromProlog, and the second call
    // overwrites them, so they are printed after each call. Both numbers must go up by one from
    // the first call to the second, even though the goal's argument is the same.
    EXPECT_EQ(run(R"TCL(
        fe::call {tk_make_desktop_node(1)}
        puts $::fromProlog
        fe::call {tk_make_desktop_node(1)}
        puts $::fromProlog
    )TCL"),
              "node00101 dummy00001\n"
              "node00102 dummy00002\n");
}

// The seven selection entries' flags for m, in the order sent: Save
// selection as..., Cut, Copy, Delete, Reroute links, Align to grid,
// Properties...
TEST(EntryGoalsFrontEnd, TheSelectionEntriesFollowWhatIsSelectedOrMarked) {
    // The first argument of set_highlit_obj is 0 for selected and 1 for marked. Save selection
    // as..., Cut and Copy need a selected element; Delete, Reroute links and Align to grid also
    // accept a marked one. Properties... is on for no element, meaning the model itself, or for
    // exactly one that has properties. Elements of another model and the model itself do not
    // count: in the last case three nodes are selected, but only node00006 lies inside m, so
    // Properties... stays on.
    const struct {
        const char* what;
        const char* lit;
        const char* flags;
    } cases[] = {
        {"nothing: Properties of the model", "true", "0 0 0 0 0 0 1"},
        {"one compartment", "set_highlit_obj(0, node00006)", "1 1 1 1 1 1 1"},
        {"two elements", "set_highlit_obj(0, node00006), set_highlit_obj(0, node00001)", "1 1 1 1 1 1 0"},
        {"one cloud, which has no properties", "set_highlit_obj(0, node00007)", "1 1 1 1 1 1 0"},
        {"marked only", "set_highlit_obj(1, node00006)", "0 0 0 1 1 1 1"},
        {"two marked", "set_highlit_obj(1, node00006), set_highlit_obj(1, node00001)", "0 0 0 1 1 1 0"},
        {"selected inside a submodel", "set_highlit_obj(0, node00005)", "1 1 1 1 1 1 1"},
        {"selected in another model", "set_highlit_obj(0, node00004)", "0 0 0 0 0 0 1"},
        {"the model itself", "set_highlit_obj(0, node00000)", "0 0 0 0 0 0 1"},
        {"one element among others elsewhere and the model itself",
         "set_highlit_obj(0, node00004), set_highlit_obj(0, node00000), set_highlit_obj(0, node00006)",
         "1 1 1 1 1 1 1"},
    };
    // Here the raw string begins by closing the brace opened before c.lit; for the first case the
    // goal is just true, which changes nothing. The calls are cleared after the highlights are
    // set, so only what set_selection_abilities sends is printed. Only w1 shows m, which makes it
    // one value per entry; a second window on m would add more.
    for (const auto& c : cases)
        EXPECT_EQ(run(std::string("fe::call {") + c.lit + R"TCL(}
            set fe::calls {}
            fe::call {set_selection_abilities(node00000)}
            puts [lmap call $fe::calls { lindex $call end }]
        )TCL"),
                  std::string(c.flags) + "\n")
            << c.what;
}

TEST(EntryGoalsFrontEnd, ASubmodelsEntriesReachTheWindowsAroundItAndFocusAndHighlightsFollowTheWindowGoals) {
    // The steps build on one another. With w2 open on s, entries for s go to w2 and then to w1,
    // whose model contains s. Entries for m reach w1 alone, while GoEdit and ColorSymbol go to
    // both windows, even for elements that lie outside s. Selecting v in the third step leaves it
    // for remove_highlights in the fourth, which clears both v, selected with 0, and c,
    // highlighted with 3. The last goal updates Save in both windows but sends nothing for Undo or
    // Redo.
    EXPECT_EQ(run(R"TCL(
        show {create_window(w2, node00002), set_selection_abilities(node00002)}
        show {embrace(w9, 0)}
        show {set_highlit_obj(0, node00001), tk_embrace(w1, node00006), find_current(W), has_focus(F)}
        show {set_highlit_obj(3, node00006), remove_highlights, findall(O, get_highlit_obj(_, O), L)}
        show {run_settings_tweaked(node00002)}
    )TCL"),
              "exit\n"
              "  UpdateAbility w2 none file {Save selection as...} 0\n"
              "  UpdateAbility w1 none file {Save selection as...} 0\n"
              "  UpdateAbility w2 none edit Cut 0\n"
              "  UpdateAbility w1 none edit Cut 0\n"
              "  UpdateAbility w2 none edit Copy 0\n"
              "  UpdateAbility w1 none edit Copy 0\n"
              "  UpdateAbility w2 none edit Delete 0\n"
              "  UpdateAbility w1 none edit Delete 0\n"
              "  UpdateAbility w2 none edit {Reroute links} 0\n"
              "  UpdateAbility w1 none edit {Reroute links} 0\n"
              "  UpdateAbility w2 none edit {Align to grid} 0\n"
              "  UpdateAbility w1 none edit {Align to grid} 0\n"
              "  UpdateAbility w2 none edit Properties... 1\n"
              "  UpdateAbility w1 none edit Properties... 1\n"
              "fail\n"
              "exit W w1 F node00006\n"
              "  UpdateAbility w1 none file {Save selection as...} 1\n"
              "  UpdateAbility w1 none edit Cut 1\n"
              "  UpdateAbility w1 none edit Copy 1\n"
              "  UpdateAbility w1 none edit Delete 1\n"
              "  UpdateAbility w1 none edit {Reroute links} 1\n"
              "  UpdateAbility w1 none edit {Align to grid} 1\n"
              "  UpdateAbility w1 none edit Properties... 1\n"
              "  GoEdit w1 node00006\n"
              "  GoEdit w2 node00006\n"
              "exit O _ L []\n"
              "  ColorSymbol w1 node00001 variable unchanged incomplete\n"
              "  ColorSymbol w2 node00001 variable unchanged incomplete\n"
              "  ColorSymbol w1 node00006 compartment unchanged incomplete\n"
              "  ColorSymbol w2 node00006 compartment unchanged incomplete\n"
              "exit\n"
              "  UpdateAbility w2 save file Save 1\n"
              "  UpdateAbility w1 save file Save 1\n");
}

// `release setting` runs the setting, then the release; it prints the
// release's answer, the selection and phase after it, and the commands it
// sent other than the selection entries (`entries` when it sent them).
const std::string release_proc = R"TCL(
    proc release {setting} {
        fe::call $setting
        set fe::calls {}
        set answer [fe::call unclick]
        set fe::bindings {}
        fe::call {findall(O, get_highlit_obj(0, O), S), get_phase(P)}
        puts "$answer [join [lrange $fe::bindings 2 end]]"
        set entries 0
        foreach call $fe::calls {
            if {[lindex $call 0] eq "UpdateAbility" && [lindex $call 2] eq "none"} {
                if {!$entries} { puts "  entries" }
                set entries 1
            } elseif {[lindex $call 0] ni {ExpandMessage PrefValue GetSystemName}} {
                puts "  $call"
            }
        }
    }
)TCL";

// A setting brings the engine to the state just before the button goes up, mostly by setting mode
// and phase directly instead of by real mouse events. The release is then judged by its answer,
// the selection, the phase and the commands sent. The dtag line comes first in every case, even
// where the release fails, so the moving tag is dropped before the phase is looked at.
TEST(EntryGoalsFrontEnd, EachReleaseRowEndsItsGesture) {
    // A variable's box at [100, 100] starts at 92.5. The band from [93, 93] back to [91, 92]
    // overlaps it by half a unit and selects v; the one ending at exactly 92.5 only touches it and
    // does not. Coordinates belong to the current node: in s, drawn at half size from [200, 100],
    // the band [80, 80, 400, 120] covers [240, 140, 400, 160] of m, so it takes x and also s,
    // once. The band reaching 500 runs past m's area and over u of model n, which stays
    // unselected.
    const struct {
        const char* what;
        const char* setting;
        const char* shown;
    } cases[] = {
        {"a press and release without a drag selects nothing", "set_mode(select), tk_click(w1, 47, 63, 0)",
         "exit S [] P peruse\n  w1 dtag /moving/\n  entries\n  w1 delete unfinished_component\n"},
        {"a band 2 wide and 1 high selects, drawn either way",
         "set_mode(select), set_current_node(node00000), add_incomplete([93, 93, 91, 92]), "
         "advance_phase_to(rubberband)",
         "exit S [node00001] P peruse\n  w1 dtag /moving/\n"
         "  ColorSymbol w1 node00001 variable unchanged highlight\n  ColorSymbol w1 node00001 variable unchanged select\n  entries\n  w1 delete unfinished_component\n"},
        {"a band touching a box along its edge does not",
         "set_mode(select), set_current_node(node00000), add_incomplete([80, 80, 92.5, 92.5]), "
         "advance_phase_to(rubberband)",
         "exit S [] P peruse\n  w1 dtag /moving/\n  entries\n  w1 delete unfinished_component\n"},
        {"a band over part of a submodel takes it and what it overlaps inside",
         "set_mode(select), set_current_node(node00000), add_incomplete([240, 140, 260, 160]), "
         "advance_phase_to(rubberband)",
         "exit S [node00005,node00002] P peruse\n  w1 dtag /moving/\n"
         "  ColorSymbol w1 node00005 variable unchanged highlight\n  ColorSymbol w1 node00005 variable unchanged select\n  ColorSymbol w1 node00002 submodel unchanged highlight\n  ColorSymbol w1 node00002 submodel unchanged select\n  entries\n  w1 delete unfinished_component\n"},
        {"a band past the drawing area stays in the window's model",
         "set_mode(select), set_current_node(node00000), add_incomplete([90, 90, 500, 110]), "
         "advance_phase_to(rubberband)",
         "exit S [node00002,node00001] P peruse\n  w1 dtag /moving/\n"
         "  ColorSymbol w1 node00002 submodel unchanged highlight\n  ColorSymbol w1 node00002 submodel unchanged select\n  ColorSymbol w1 node00001 variable unchanged highlight\n  ColorSymbol w1 node00001 variable unchanged select\n  entries\n  w1 delete unfinished_component\n"},
        {"a band leaving a submodel selects it once in its parent",
         "set_mode(select), set_current_node(node00002), add_incomplete([80, 80, 400, 120]), "
         "advance_phase_to(rubberband)",
         "exit S [node00005,node00002] P peruse\n  w1 dtag /moving/\n"
         "  ColorSymbol w1 node00005 variable unchanged highlight\n  ColorSymbol w1 node00005 variable unchanged select\n  ColorSymbol w1 node00002 submodel unchanged highlight\n  ColorSymbol w1 node00002 submodel unchanged select\n  entries\n  w1 delete unfinished_component\n"},
        {"a rubber band without its outline fails", "set_mode(select), advance_phase_to(rubberband)",
         "fail S [] P rubberband\n  w1 dtag /moving/\n"},
        {"a start choice waits for its target", "set_mode(add), set_adding_object(flow), advance_phase_to(action_choice)",
         "exit S [] P targetting\n  w1 dtag /moving/\n  UpdateCursors crosshair\n"
         "  UpdateAbility w1 save file Save 0\n  UpdateAbility w1 undo edit Undo 1\n"
         "  UpdateAbility w1 redo edit Redo 0\n"},
        {"move mode in peruse has no row", "set_mode(move)", "fail S [] P peruse\n  w1 dtag /moving/\n"},
        {"a press on an object without a drag records nothing",
         "set_mode(select), set_moving_obj(node00001), advance_phase_to(moving)",
         "exit S [] P peruse\n  w1 dtag /moving/\n"},
        {"a drag that moved something is one step",
         "set_mode(select), set_moving_obj(node00001), advance_phase_to(moving), "
         "change_shape(node00001, centre, [110, 100]), assert(moved_something)",
         "exit S [] P peruse\n  w1 dtag /moving/\n  UpdateAbility w1 save file Save 1\n"
         "  UpdateAbility w1 undo edit Undo 1\n  UpdateAbility w1 redo edit Redo 0\n"},
        {"a refused link start ends in peruse", "set_mode(add), set_adding_object(flow), advance_phase_to(barge)",
         "exit S [] P peruse\n  w1 dtag /moving/\n"},
    };
    // The release procedure is defined after the prelude and clears the calls once the setting has
    // run, so commands sent by the setting itself do not show. Lines such as w1 dtag come from the
    // engine using the window's name as a command, which unknown records. The expected text
    // already ends with a line break.
    for (const auto& c : cases)
        EXPECT_EQ(run(release_proc + "release {" + c.setting + "}\n"), c.shown) << c.what;
}

// Three things are checked after each bad goal: it answers fail, fetch_update finds nothing in the
// update log, and the goal true still succeeds, so the engine is alive. All goals run in one
// engine, which means that damage left by one could also show up in a later line.
TEST(EntryGoalsFrontEnd, BadInputFailsChangesNothingAndTheEngineGoesOn) {
    // The inputs cover a word in place of a number, a window and nodes that do not exist, an atom
    // in place of a list, and unbound variables, written W and _. The goals stand in braces so
    // that Tcl passes [w1] on as text; unbraced, it would run w1 as a command. The last line shows
    // that w1 is still the current window after all the failures.
    EXPECT_EQ(run(R"TCL(
        foreach goal {
            {tk_click(w1, abc, 10, 0)} {tk_click(nowindow, 10, 10, 0)} {tk_click(W, 10, 10, 0)}
            {tk_click_obj(w1, click, 10, 10, node09999, 0)} {tk_unclick(0, 0)} {tk_drag(x, y)}
            {tk_undo(a, [w1])} {tk_undo(0, notalist)} {tk_embrace(nowindow, 0)}
            {tcl_export_graphics(w1, nothing)} {tk_menu_select(_, from_box)}
        } {
            set answer [fe::call $goal]
            set log [expr {[fe::call {fetch_update(_)}] eq "fail" ? "empty" : "changed"}]
            puts "$goal: $answer, log $log, [fe::call true]"
        }
        show {find_current(W)}
    )TCL"),
              "tk_click(w1, abc, 10, 0): fail, log empty, exit\n"
              "tk_click(nowindow, 10, 10, 0): fail, log empty, exit\n"
              "tk_click(W, 10, 10, 0): fail, log empty, exit\n"
              "tk_click_obj(w1, click, 10, 10, node09999, 0): fail, log empty, exit\n"
              "tk_unclick(0, 0): fail, log empty, exit\n"
              "tk_drag(x, y): fail, log empty, exit\n"
              "tk_undo(a, [w1]): fail, log empty, exit\n"
              "tk_undo(0, notalist): fail, log empty, exit\n"
              "tk_embrace(nowindow, 0): fail, log empty, exit\n"
              "tcl_export_graphics(w1, nothing): fail, log empty, exit\n"
              "tk_menu_select(_, from_box): fail, log empty, exit\n"
              "exit W w1\n");
}

}  // namespace
}  // namespace eng::testing
