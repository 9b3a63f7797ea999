// Press, drag and release end to end: the probe, driven by the test front
// end as the graphical front end would drive the engine, makes a top-level
// model with its window, chooses compartments from the tool box and adds
// them by pressing on the canvas; the model text saved at the end is
// compared whole.  The front end's drawing commands are answered empty;
// the ones a gesture's outcome shows in are printed after its answer.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `gesture goal` prints the answer, then the Query, AlterModel and
// UpdateAbility commands it sent (the window written W, the model M), the
// selection-dependent entries as their values in one line;
// `step` the current slot of the model's undo ring; `selected` the
// elements at highlight level 0.  The model and its window are taken from
// what tk_make_desktop_node/1 hands back.  A deselected component is
// coloured again, which caches its completeness marks in the model text;
// redrawn after an undo, components keep the drawing's defaults (a caption
// offset of [0, 0]) as well.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    fe::stub Query ok
    fe::stub GetText /no_caption/
    fe::start $ENGINE
    set dir [file join $fe::tmpdir models]
    file mkdir $dir
    proc GetSystemName {path} {
        if {[string match models/* $path]} { set path [file join $::dir [file tail $path]] }
        return "\"$path\"."
    }
    proc bytes {name} {
        set f [open [file join $::dir $name] rb]
        set b [read $f]
        close $f
        return $b
    }
    proc gesture {goal} {
        set fe::calls {}
        puts "$goal: [fe::call $goal]"
        set entries {}
        foreach call $fe::calls {
            if {[lindex $call 0] eq "UpdateAbility" && [lindex $call 2] eq "none"} {
                lappend entries [lindex $call 5]
            } elseif {[lindex $call 0] in {Query AlterModel UpdateAbility}} {
                puts "  [string map [list $::win W $::top M] $call]"
            }
        }
        if {$entries ne ""} { puts "  selection entries $entries" }
    }
    proc selected {} {
        set fe::bindings {}
        fe::call {findall(O, get_highlit_obj(0, O), L)}
        puts "selected [lindex $fe::bindings 3]"
    }
    proc step {} {
        set fe::bindings {}
        fe::call "saved_state($::top, current, C)"
        puts "step [lindex $fe::bindings 1]"
    }
    fe::call initialize_phase
    fe::call {tk_make_desktop_node(0)}
    lassign $::fromProlog top win
)TCL";

TEST(PressReleaseFrontEnd, AddingSelectingAndDeletingEachTakeTheirUndoStepsAndUndoBringsADeletionBack) {
    const FrontEndRun run = run_front_end(prelude + R"TCL(
        step
        gesture {tk_menu_select(compartment, from_box)}
        gesture "tk_click('$win', 100, 100, 0)"
        gesture {tk_drag(120, 110)}
        gesture {tk_unclick(0, 0)}
        step
        gesture "tk_click('$win', 300, 100, 0)"
        gesture {tk_unclick(0, 0)}
        step
        gesture "tk_click('$win', 110, 100, 0)"
        gesture {tk_unclick(0, 0)}
        step
        gesture {tk_mode_select(select)}
        gesture "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        gesture {tk_unclick(0, 0)}
        gesture "tk_click_obj('$win', click, 300, 100, node00003, 1)"
        gesture {tk_unclick(0, 0)}
        selected
        gesture "tk_click_obj('$win', click, 300, 100, node00003, 1)"
        gesture {tk_unclick(0, 0)}
        selected
        step
        gesture "tk_bar_edit_menu('$win')"
        gesture "tk_menu('$win', edit, delete)"
        step
        fe::call "ryn_save('models/deleted.pl', $top, d, no, yes)"
        puts -nonewline [bytes deleted.pl]
        gesture "tk_undo(0, \['$win'\])"
        step
        fe::call "ryn_save('models/model.pl', $top, d, no, yes)"
        puts -nonewline [bytes model.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "step 1\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('.mswindow00001', 100, 100, 0): exit\n"
              "tk_drag(120, 110): fail\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 2\n"
              "tk_click('.mswindow00001', 300, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "tk_click('.mswindow00001', 110, 100, 0): fail\n"
              "  Query {overlap add compartment} warning top {} ok\n"
              "tk_unclick(0, 0): exit\n"
              "step 3\n"
              "tk_mode_select(select): exit\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "  selection entries 1 1 1 1 1 1 1\n"
              "tk_unclick(0, 0): exit\n"
              "tk_click_obj('.mswindow00001', click, 300, 100, node00003, 1): exit\n"
              "  selection entries 1 1 1 1 1 1 0\n"
              "tk_unclick(0, 0): exit\n"
              "selected [node00001,node00003]\n"
              "tk_click_obj('.mswindow00001', click, 300, 100, node00003, 1): exit\n"
              "  selection entries 1 1 1 1 1 1 1\n"
              "tk_unclick(0, 0): exit\n"
              "selected [node00001]\n"
              "step 3\n"
              "tk_bar_edit_menu('.mswindow00001'): exit\n"
              "  selection entries 0 0 1 0 0 0 0 0 0 0 0 0 0\n"
              "tk_menu('.mswindow00001', edit, delete): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "step 4\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00003,node00004]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[centre=[300,100]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "step 3\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002,node00003,node00004]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[300,100]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n");
}

// The compartment is selected by its press, dragged by (20, 40) in three
// motions (the canvas items tagged /moving/ shifted by each step) and
// released: the move is one undo step of flag 0, so the model is not
// reported altered.
TEST(PressReleaseFrontEnd, DraggingASelectedCompartmentMovesItAsOneUndoStep) {
    const FrontEndRun run = run_front_end(prelude + R"TCL(
        gesture {tk_menu_select(compartment, from_box)}
        gesture "tk_click('$win', 100, 100, 0)"
        gesture {tk_unclick(0, 0)}
        gesture {tk_mode_select(select)}
        gesture "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        step
        foreach {x y} {105 110 112 125 120 140} {
            set fe::calls {}
            puts "tk_drag($x, $y): [fe::call "tk_drag($x, $y)"]"
            foreach call $fe::calls {
                if {[lindex $call 0] eq "MoveObj"} { puts "  [string map [list $::win W] $call]" }
            }
        }
        gesture {tk_unclick(0, 0)}
        step
        fe::call "ryn_save('models/moved.pl', $top, d, no, yes)"
        puts -nonewline [bytes moved.pl]
        gesture "tk_undo(0, \['$win'\])"
        step
        fe::call "ryn_save('models/back.pl', $top, d, no, yes)"
        puts [lsearch -inline [split [bytes back.pl] \n] node(node00001,*]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('.mswindow00001', 100, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "tk_mode_select(select): exit\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "  selection entries 1 1 1 1 1 1 1\n"
              "step 2\n"
              "tk_drag(105, 110): exit\n"
              "  MoveObj W /moving/ { 5.0  10.0}\n"
              "tk_drag(112, 125): exit\n"
              "  MoveObj W /moving/ { 7.0  15.0}\n"
              "tk_drag(120, 140): exit\n"
              "  MoveObj W /moving/ { 8.0  15.0}\n"
              "tk_unclick(0, 0): exit\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[centre=[120,140]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "step 2\n"
              "node(node00001,compartment,[],[name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n");
}

}  // namespace
}  // namespace eng::testing
