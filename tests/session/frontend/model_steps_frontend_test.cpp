// Several top-level models end to end, on real canvases: the visual test
// front end plays a person's gestures, saves and opens files through the
// File menu, kills the engine as a crash would and opens the saved files
// in a fresh engine, which restores their autosave logs.  Each model's
// undo steps and log hold its own changes only, and a saved file with its
// log gives back the model of the last recorded move, whatever the
// drawing's caches had pending when it was saved.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `g GOAL` sends a goal and prints it unless it answers exit; `bar W ITEM`
// is an Edit menu item chosen from the menu bar.  ChooseFile answers with
// ::choice, a file in the scratch folder S; LoadFile and SaveFile copy the
// model text in and out, and the restore question is answered `apply`.
// `text_of MODEL` is the model text ryn_save/5 writes, each node named by
// its caption, each arc by its ends and the model's own name, which no
// file sets, as TOP; `model_of W` is the model W shows.
// `restart FILE` kills the engine, starts a fresh one and opens FILE in
// its first window, printing the questions the opening asked.
const std::string prelude = R"TCL(
    set S [fe::run_folder model-steps-X\u00e9]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0
        flowRouting 0 infRouting 0 roleRouting 0}
    set fe::query_answer(offer_restore) apply
    source [file join $fe::home model_file_stubs.tcl]
    proc CanvasDefBG {} { return white }
    foreach command {AlterModel FixSize RunIfPackage UpdateCursors OpenProgressBox FillProgressBox CloseProgressBox
            WriteDesc InjectGraphics TransCnvNames CanvasSavesSelected ShiftImages ScrubRun DestroyHelpers ShiftDll} {
        proc $command {args} "fe::record $command {*}\$args; return {}"
    }
    rename GetText fe::canvas_get_text
    proc GetText {w element} {
        set text [fe::canvas_get_text $w $element]
        if {[fe::items_of $w $element text] eq ""} { return /no_caption/ }
        return $text
    }
    proc g {goal} {
        set answer [fe::call $goal]
        if {$answer ne "exit"} { puts "$goal: $answer" }
    }
    proc bar {w item} {
        g "tk_bar_edit_menu('$w')"
        g "tk_menu('$w', edit, $item)"
    }
    proc binding {goal} {
        set fe::last_bindings {}
        if {[fe::call $goal] ne "exit"} { return "" }
        return [lindex $fe::last_bindings 1]
    }
    proc model_of {w} { return [binding "shows_model('$w', M)"] }
    proc text_of {model} {
        set path [file join $::S text.pl]
        fe::call "ryn_save('[string map {' ''} $path]', $model, d, no, yes)"
        set f [open $path rb]
        set text [read $f]
        close $f
        set map {}
        foreach {- id name} [regexp -all -inline {node\((node[0-9]+),[a-z_]+,\[[^]]*\],\[[^]]*name=([^],]+)} $text] {
            lappend map $id <$name>
        }
        set text [string map $map $text]
        set map {}
        foreach {- id from to} [regexp -all -inline {arc\((arc[0-9]+),([^,]+),([^,]+),} $text] {
            lappend map $id <$from-$to>
        }
        regsub {name-desktop[0-9]+} [string map $map $text] {name-TOP} text
        return $text
    }
    proc restart {file} {
        fe::kill
        foreach w [winfo children .] { destroy $w }
        fe::start $::ENGINE
        fe::record_bindings
        lassign $::fromProlog ::top ::W
        set ::choice $file
        set fe::calls {}
        g "tk_menu('$::W', file, open)"
        foreach call $fe::calls { if {[lindex $call 0] eq "Query"} { puts "  asked [lindex $call 1]" } }
    }
    fe::start $ENGINE
    fe::record_bindings
    lassign $::fromProlog ::top ::W
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_visual_front_end(prelude + script + "fe::finish\n");
    EXPECT_EQ(result.status, 0);
    return result.output;
}

class ModelSteps : public ::testing::Test {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

// The model opened into a new window has its drawing area fitted, a
// change left for its next move.  The next move of the first window's
// model records its own text box only; the opened model's next move takes
// the fitted area.  After a crash both files come back with their logs.
TEST_F(ModelSteps, AModelOpenedIntoANewWindowKeepsItsFittedAreaForItsOwnNextMove) {
    EXPECT_EQ(run(R"TCL(
        g {tk_menu_select(submodel, from_box)}
        g "tk_click('$W', 326, 5, 0)"
        g {tk_drag(471, 157)}
        g {tk_unclick(0, 0)}
        set ::choice [file join $S m0.vrl]
        g "tk_menu('$W', file, save)"
        set ::choice [file join $S m1.vrl]
        g "tk_menu('$W', file, save_as)"
        set ::choice [file join $S m0.vrl]
        g "tk_menu('$W', file, open)"
        set W2 [lindex [lsort [winfo children .]] end].c
        set opened [model_of $W2]
        puts "opened into a new window: [expr {$W2 ne $W && $opened ne $top}]"
        puts "the opened model has a change to record: [fe::call "move_to_record($opened)"]"
        g {tk_menu_select(text, from_box)}
        g "tk_click('$W', 448, 300, 0)"
        g {tk_unclick(0, 0)}
        set record [lindex [split [string trim [read [set f [open [file join $S m1.vrx]]]][close $f]] \n] end]
        puts "the text box's record names the opened model: [string match *$opened* $record]"
        puts "the opened model has a change to record: [fe::call "move_to_record($opened)"]"
        g {tk_menu_select(variable, from_box)}
        g "tk_click('$W2', 200, 200, 0)"
        g {tk_unclick(0, 0)}
        puts "its own move takes it: [fe::call "saved_state($opened, 1, add(graphical_info($opened, internal_extent, _)))"]"
        set first [text_of $top]
        set second [text_of $opened]
        restart [file join $S m1.vrl]
        puts "m1.vrl and its log give back the text box: [expr {[text_of $::top] eq $first}]"
        restart [file join $S m0.vrl]
        puts "m0.vrl and its log give back the variable: [expr {[text_of $::top] eq $second}]"
    )TCL"),
              "opened into a new window: 1\n"
              "the opened model has a change to record: exit\n"
              "the text box's record names the opened model: 0\n"
              "the opened model has a change to record: exit\n"
              "its own move takes it: exit\n"
              "  asked offer_restore\n"
              "m1.vrl and its log give back the text box: 1\n"
              "  asked offer_restore\n"
              "m0.vrl and its log give back the variable: 1\n");
}

// File > save while the redraw after an Undo had completeness marks
// pending; then an Undo past the save and a new compartment.  The file
// holds the model as its last recorded move left it, so the records after
// it rebuild exactly the model the killed engine had.
TEST_F(ModelSteps, AFileSavedWhileTheDrawingsCachesWerePendingAgreesWithItsLog) {
    EXPECT_EQ(run(R"TCL(
        g {tk_menu_select(flow, from_box)}
        g "tk_click('$W', 647, 181, 0)"
        g {tk_drag(170, 367)}
        g {tk_unclick(0, 0)}
        bar $W selall
        bar $W cut
        bar $W paste
        g {tk_menu_select(text, from_box)}
        g "tk_click('$W', 487, 307, 0)"
        g {tk_unclick(0, 0)}
        g "tk_undo(0, \['$W'\])"
        puts "caches pending at the save: [fe::call anything_done]"
        set ::choice [file join $S m0.vrl]
        g "tk_menu('$W', file, save)"
        g "tk_undo(0, \['$W'\])"
        g {tk_menu_select(compartment, from_box)}
        g "tk_click('$W', 468, 452, 0)"
        g {tk_unclick(0, 0)}
        set before [text_of $top]
        restart [file join $S m0.vrl]
        set after [text_of $::top]
        puts "a value held twice: [regexp {[\[,](complete)=[a-z]+,\1=} $after]"
        puts "m0.vrl and its log give back the model: [expr {$after eq $before}]"
    )TCL"),
              "caches pending at the save: exit\n"
              "  asked offer_restore\n"
              "a value held twice: 0\n"
              "m0.vrl and its log give back the model: 1\n");
}

// A link begun by two clicks in one window, its first press on empty
// canvas making a cloud, is given up by an Undo in another model's window:
// the cloud leaves the model it was made in, which has nothing left to
// record; as the Undo gave up a link begun at a cloud, it undoes no move.
TEST_F(ModelSteps, AnUndoInAnotherModelsWindowGivesUpALinkWithTheCloudItsPressMade) {
    EXPECT_EQ(run(R"TCL(
        g "tk_menu('$W', file, new_toplevel)"
        set W2 [lindex [lsort [winfo children .]] end].c
        g {tk_menu_select(variable, from_box)}
        g "tk_click('$W2', 200, 200, 0)"
        g {tk_unclick(0, 0)}
        g {tk_menu_select(flow, from_box)}
        g "tk_click('$W', 100, 100, 0)"
        g {tk_unclick(0, 0)}
        puts "the press made a change to record: [fe::call "move_to_record($top)"]"
        g "tk_undo(0, \['$W2'\])"
        puts "a change left to record: [fe::call "move_to_record($top)"]"
        puts "clouds in the model: [regexp -all {,cloud,} [text_of $top]]"
        puts "variables in the other model: [regexp -all {,variable,} [text_of [model_of $W2]]]"
    )TCL"),
              "the press made a change to record: exit\n"
              "a change left to record: fail\n"
              "clouds in the model: 0\n"
              "variables in the other model: 1\n");
}

}  // namespace
}  // namespace eng::testing
