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
// what tk_make_desktop_node/1 hands back.  An added component is drawn at
// once, which caches its completeness marks and the drawing's defaults (a
// caption offset of [0, 0]) in the model text as part of the addition.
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

// An addition is made by the press but recorded as an undo step by the release: the AlterModel and
// UpdateAbility lines come only after tk_unclick. A refused addition still needs its release,
// which answers exit but leaves the step at 3. Selecting and deselecting take no step either. The
// deletion is a step of its own and takes along the compartment's function node and the influence
// between them, so undo has to restore all three.
TEST(PressReleaseFrontEnd, AddingSelectingAndDeletingEachTakeTheirUndoStepsAndUndoBringsADeletionBack) {
    // The window name begins with a dot and must stand in Prolog quotes. In double-quoted Tcl
    // words the list brackets are escaped, as in \['$win'\], or Tcl would run the contents as a
    // command. The saves pass d as the date, which appears as date=d in the text and keeps it the
    // same from run to run. The file names start with models/ so that GetSystemName sends them to
    // the test's own directory, where bytes reads them back.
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
    // The drag to (120, 110) fails while a compartment is being added, and the compartment stays
    // centred on its press at [100,100]. The press at (110, 100) is refused because it overlaps
    // that one. Code 1 first adds node00003 to the selection, then takes it out, so only node00001
    // is deleted: the first saved text lacks node00001, node00002 and arc00001. The undo goes from
    // step 4 back to step 3, turns Redo on, and the second text has all three again with their old
    // identifiers.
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
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[300,100]]).\n"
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

// Every node identifier, then every arc identifier, is held (by a session
// file being replayed) and the counters are moved near the store's last slot
// (65,534) rather than spent.  With one node identifier left unmarked the
// new compartment takes it and its function node finds none; with none
// left for arcs its influence finds none.  Either way the press changes
// nothing and says why, and once the identifiers are free again the same
// press adds, numbered on from the slots the refused presses took.
TEST(PressReleaseFrontEnd, AnAdditionPastTheLastIdentifierChangesNothingAndSaysWhy) {
    // Each round holds the identifiers of one kind only, because hold_every_identifier first
    // retracts the session left by the round before; without that the arc round would already fail
    // on its nodes. The loop builds 65,535 pairs, from x-node00000 to x-node65534 for nodes, and
    // asserts them as a single list. anything_done is asked between the press and the release,
    // since the release is what turns pending changes into an undo step and asking later would
    // prove nothing.
    const FrontEndRun run = run_front_end(prelude + R"TCL(
        proc counter {kind last} { fe::call "retractall(genint($kind, _)), assertz(genint($kind, $last))" }
        # Every identifier of a kind held by a session file being replayed
        # into a model no window shows: no fresh one is left.
        proc hold_every_identifier {kind} {
            fe::call "retractall(running_session(elsewhere, _, _))"
            set pairs {}
            for {set n 0} {$n < 65535} {incr n} { lappend pairs [format x-$kind%05d $n] }
            fe::call "assertz(running_session(elsewhere, none, \[[join $pairs ,]\]))"
        }
        proc model_text {} {
            fe::call "ryn_save('models/model.pl', $::top, d, no, yes)"
            return [bytes model.pl]
        }
        gesture {tk_menu_select(compartment, from_box)}
        gesture "tk_click('$win', 100, 100, 0)"
        gesture {tk_unclick(0, 0)}
        set before [model_text]
        foreach {kind last} {node 65533 arc 65534} {
            puts "-- the $kind counter at $last"
            hold_every_identifier $kind
            counter $kind $last
            gesture "tk_click('$win', 300, 100, 0)"
            puts "  pending changes: [fe::call anything_done]"
            gesture {tk_unclick(0, 0)}
            step
            puts "  the same model: [expr {[model_text] eq $before}]"
            counter $kind 100
        }
        puts "-- identifiers again"
        fe::call "retractall(running_session(elsewhere, _, _))"
        gesture "tk_click('$win', 300, 100, 0)"
        gesture {tk_unclick(0, 0)}
        step
        puts "nodes [string map {node( {}} [regexp -all -inline {node\(node[0-9]+,[a-z]+} [model_text]]]"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The two refusals differ only in the kind named by the warning, node or arc. Each press
    // answers fail, anything_done fails because nothing is pending, and the release answers exit
    // without an AlterModel line, so the step stays at 2. The 1 after "the same model" is Tcl's
    // true from comparing the whole saved text with the one taken before the first refusal. The
    // last press then makes step 3, so neither refusal left a step in between.
    EXPECT_EQ(run.output,
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('.mswindow00001', 100, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "-- the node counter at 65533\n"
              "tk_click('.mswindow00001', 300, 100, 0): fail\n"
              "  Query {identifiers_used_up node} warning top {} ok\n"
              "  pending changes: fail\n"
              "tk_unclick(0, 0): exit\n"
              "step 2\n"
              "  the same model: 1\n"
              "-- the arc counter at 65534\n"
              "tk_click('.mswindow00001', 300, 100, 0): fail\n"
              "  Query {identifiers_used_up arc} warning top {} ok\n"
              "  pending changes: fail\n"
              "tk_unclick(0, 0): exit\n"
              "step 2\n"
              "  the same model: 1\n"
              "-- identifiers again\n"
              "tk_click('.mswindow00001', 300, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "nodes node00001,compartment node00002,function node00005,compartment node00006,function\n");
}

// Links drawn end to end: the press on the start, a drag over the target
// with FindObj answering the object `under` the pointer, and the release.
// `shows goal` prints, with the gesture's own lines, the caption editing
// and the removal of the pending line.
const std::string link_tools = R"TCL(
    array set pref {flowRouting 1 infRouting 0}
    set under ""
    proc FindObj {args} { return $::under }
    proc shows {goal} {
        set fe::calls {}
        puts "$goal: [fe::call $goal]"
        foreach call $fe::calls {
            set name [lindex $call 0]
            if {$name in {Query AlterModel SelectText GoEdit}} {
                puts "  [string map [list $::win W $::top M] $call]"
            } elseif {[lindex $call 1] eq "delete" && [lindex $call 2] eq "unfinished_line"} {
                puts "  [string map [list $::win W] $call]"
            }
        }
    }
    proc add {class x y} {
        fe::call "tk_menu_select($class, from_box)"
        fe::call "tk_click('$::win', $x, $y, 0)"
        fe::call {tk_unclick(0, 0)}
    }
)TCL";

// A link takes three gestures, and its undo step is made only by the last. The press names the
// start, the drag finds the target and redraws the pending line, and the release removes that line
// and adds the link. The three additions bring the ring from step 1 to 4, so the flow makes step 5
// and the influence step 6. Only the new flow has its caption opened for editing; the influence
// sends no GoEdit or SelectText.
TEST(PressReleaseFrontEnd, AFlowAndAnInfluenceDrawnToTheirTargetsAreAddedAsOneUndoStepEach) {
    // The object under the pointer is set after the press, because the press is given its object
    // as an argument while the drag has to ask FindObj. It stays node00003 for the second link, so
    // both links are dropped on the same compartment. The add helper chooses the tool, presses and
    // releases each time, which makes each component a step of its own and fixes the numbering:
    // compartments node00001 and node00003, variable node00005, each followed by its function
    // node.
    const FrontEndRun run = run_front_end(prelude + link_tools + R"TCL(
        add compartment 100 100
        add compartment 300 100
        add variable 200 250
        fe::call {tk_menu_select(flow, from_box)}
        shows "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        set under node00003
        shows {tk_drag(300, 100)}
        shows {tk_unclick(0, 0)}
        step
        fe::call {tk_menu_select(influence, from_box)}
        shows "tk_click_obj('$win', click, 200, 250, node00005, 0)"
        shows {tk_drag(300, 100)}
        shows {tk_unclick(0, 0)}
        step
        fe::call "ryn_save('models/links.pl', $top, d, no, yes)"
        puts -nonewline [bytes links.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The two links dropped on node00003 end differently. The flow arc00004 runs to the
    // compartment itself and carries a new function node, node00007, in its attached list; that
    // node is written out but is not among the roots. The influence arc00005 ends at node00004,
    // the compartment's function node, and attaches nothing. The arcs are not written in the order
    // of their numbers, arc00005 standing before arc00003, so the comparison also holds the engine
    // to its order of writing.
    EXPECT_EQ(run.output,
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "tk_drag(300, 100): exit\n"
              "  W delete unfinished_line\n"
              "tk_unclick(0, 0): exit\n"
              "  GoEdit W arc00004\n"
              "  SelectText W arc00004\n"
              "  W delete unfinished_line\n"
              "  AlterModel M\n"
              "step 5\n"
              "tk_click_obj('.mswindow00001', click, 200, 250, node00005, 0): exit\n"
              "tk_drag(300, 100): exit\n"
              "  W delete unfinished_line\n"
              "tk_unclick(0, 0): exit\n"
              "  W delete unfinished_line\n"
              "  AlterModel M\n"
              "step 6\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002,node00003,node00004,node00005,node00006]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[300,100]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "node(node00005,variable,[],[complete=true,name=variable1],[caption_offset=[0,0],centre=[200,250]]).\n"
              "node(node00006,function,[],[complete=false,name=function3],[]).\n"
              "node(node00007,function,[],[complete=false,name=function4,units=1/day],[along=550]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n"
              "arc(arc00004,node00001,node00003,flow,[attached=[node00007],complete=true,name=flow1],[caption_offset=[0,0],curve=[550,1000]]).\n"
              "arc(arc00005,node00005,node00004,influence,[attached=[],complete=false,name=influence4],[curve=[-3,4]]).\n"
              "arc(arc00003,node00006,node00005,influence,[attached=[],name=influence3],[]).\n");
}

// A box dragged out over existing components moves them into the new submodel, and a link that
// crosses its edge is cut in two at a border node, the halves joined by a links entry. A flow
// released over the submodel ends at a new cloud inside it, through a border node of its own. A
// flow released over the variable is dropped: the pending line goes, no message is sent and the
// step does not change.
TEST(PressReleaseFrontEnd, ABoxDraggedOutWrapsWhatLiesInsideAndLinksEndAtCloudsOrNowhere) {
    // The flow is drawn before the box, so that there is a link to cut when node00001 is wrapped.
    // The pointer must be over nothing while the box is dragged, hence the empty under, and it is
    // set again before each later drag. The last flow needs no new tool choice, as the flow tool
    // is still active. The selection is read on both sides of the final release because the drag
    // highlights its target and only the release clears it.
    const FrontEndRun run = run_front_end(prelude + link_tools + R"TCL(
        fe::stub CanvasDefBG white
        add compartment 130 90
        add compartment 400 90
        add variable 400 250
        fe::call {tk_menu_select(flow, from_box)}
        fe::call "tk_click_obj('$win', click, 130, 90, node00001, 0)"
        set under node00003
        fe::call {tk_drag(400, 90)}
        fe::call {tk_unclick(0, 0)}
        step
        fe::call {tk_menu_select(submodel, from_box)}
        set under ""
        shows "tk_click('$win', 100, 60, 0)"
        shows {tk_drag(200, 160)}
        shows {tk_unclick(0, 0)}
        selected
        step
        fe::call {tk_menu_select(flow, from_box)}
        fe::call "tk_click_obj('$win', click, 400, 90, node00003, 0)"
        set under node00008
        fe::call {tk_drag(160, 130)}
        shows {tk_unclick(0, 0)}
        step
        fe::call "tk_click_obj('$win', click, 400, 90, node00003, 0)"
        set under node00005
        fe::call {tk_drag(400, 250)}
        selected
        shows {tk_unclick(0, 0)}
        selected
        step
        fe::call "ryn_save('models/wrapped.pl', $top, d, no, yes)"
        puts -nonewline [bytes wrapped.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The box from (100, 60) to (200, 160) turns positions into its own by subtracting its corner:
    // node00001 goes from [130,90] to [30,30], and the second flow, released at (160, 130), puts
    // its cloud at [60,70]. The first flow is now arc00005 inside and arc00004 outside, listed as
    // arc00005-arc00004; the second runs inwards, so its outer half comes first,
    // arc00006-arc00007. Wrapping and cutting together make one step, from 5 to 6. The refused
    // flow had node00005 selected before its release and leaves an empty selection.
    EXPECT_EQ(run.output,
              "step 5\n"
              "tk_click('.mswindow00001', 100, 60, 0): exit\n"
              "tk_drag(200, 160): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  GoEdit W arc00004\n"
              "  SelectText W arc00004\n"
              "  W delete unfinished_line\n"
              "  GoEdit W node00008\n"
              "  SelectText W node00008\n"
              "  AlterModel M\n"
              "selected [node00008]\n"
              "step 6\n"
              "tk_unclick(0, 0): exit\n"
              "  GoEdit W arc00006\n"
              "  SelectText W arc00006\n"
              "  W delete unfinished_line\n"
              "  AlterModel M\n"
              "step 7\n"
              "selected [node00005]\n"
              "tk_unclick(0, 0): exit\n"
              "  W delete unfinished_line\n"
              "selected []\n"
              "step 7\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00003,node00004,node00005,node00006,node00008]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[400,90]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "node(node00005,variable,[],[complete=true,name=variable1],[caption_offset=[0,0],centre=[400,250]]).\n"
              "node(node00006,function,[],[complete=false,name=function3],[]).\n"
              "node(node00008,submodel,[node00001,node00002,node00009,node00011,node00013],[complete=true,fill_colour=white,name=submodel1],[bounding_box=[100,60,200,160],caption_offset=[0,0],internal_extent=[0,0,100,100]]).\n"
              "links(node00008,[arc00005-arc00004,arc00006-arc00007]).\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[30,30]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00009,border,[],[name=border1],[along=939]).\n"
              "node(node00011,cloud,[],[complete=true,name=cloud1],[centre=[60,70]]).\n"
              "node(node00013,border,[],[name=border2],[along=40]).\n"
              "node(node00014,function,[],[name=function7],[along=550]).\n"
              "node(node00010,function,[],[name=function5,units=1/day],[along=550]).\n"
              "node(node00012,function,[],[complete=false,name=function6,units=1/day],[along=550]).\n"
              "node(node00007,function,[],[complete=false,name=function4,units=1/day,value=''],[along=550]).\n"
              "\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n"
              "arc(arc00004,node00008,node00003,flow,[attached=[node00007],complete=true,name=flow1],[caption_offset=[0,0],curve=[550,1000]]).\n"
              "arc(arc00003,node00006,node00005,influence,[attached=[],name=influence3],[]).\n"
              "arc(arc00006,node00003,node00008,flow,[attached=[node00012],complete=true,name=flow2],[caption_offset=[0,0],curve=[550,1000]]).\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00005,node00001,node00009,flow,[attached=[node00010],complete=true,name=flow1],[curve=[550,1000]]).\n"
              "arc(arc00007,node00013,node00011,flow,[attached=[node00014],name=flow2],[curve=[550,1000]]).\n");
}

// A release with no press before it answers fail and records nothing, unlike the release after a
// refused press, which answers exit. Moving the border of a submodel changes the region shown by
// the windows open on its inside, here w2, and takes one undo step. No AlterModel comes with that
// step, so the step counter is the sign to look for when checking that the border move was
// recorded.
TEST(PressReleaseFrontEnd, ADraggedBorderSetsTheRegionOfItsWindowsAndAReleaseWithoutAPressFails) {
    // w2 is opened on the submodel only after the box is finished, as node00001 does not exist
    // before then; opening it takes no step. shows does not print ChangeRegion, so the loop after
    // the last release picks it out of fe::calls. It has to stand before the next shows, which
    // empties the list when it starts. The phase is read between press and drag, while the border
    // move is still in progress.
    const FrontEndRun run = run_front_end(prelude + link_tools + R"TCL(
        step
        shows {tk_unclick(0, 0)}
        step
        fe::call {tk_menu_select(submodel, from_box)}
        fe::call "tk_click('$win', 100, 60, 0)"
        fe::call {tk_drag(200, 160)}
        fe::call {tk_unclick(0, 0)}
        fe::call {create_window(w2, node00001)}
        step
        fe::call {tk_mode_select(select)}
        shows "tk_click_obj('$win', click, 200, 110, node00001, 0)"
        fe::call {get_phase(P)}
        puts "phase [lindex $fe::bindings 1]"
        shows {tk_drag(220, 110)}
        shows {tk_unclick(0, 0)}
        foreach call $fe::calls { if {[lindex $call 0] eq "ChangeRegion"} { puts "  $call" } }
        step
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The box spans x 100 to 200 and y 60 to 160, so the press at (200, 110) falls on the middle
    // of its right edge and the phase becomes moving_border(e). Dragging to x 220 widens the box
    // by 20 and leaves its height alone, which gives w2 the region 0 0 120 100. The press closes
    // caption editing in both windows, not just in the one that was pressed.
    EXPECT_EQ(run.output,
              "step 1\n"
              "tk_unclick(0, 0): fail\n"
              "step 1\n"
              "step 2\n"
              "tk_click_obj('.mswindow00001', click, 200, 110, node00001, 0): exit\n"
              "  GoEdit W {}\n"
              "  GoEdit w2 {}\n"
              "phase moving_border(e)\n"
              "tk_drag(220, 110): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  ChangeRegion w2 0 0 120 100\n"
              "step 3\n");
}

// What lies inside a box is not decided by a flow's bow tie. The flow's two compartments are
// outside the box, so the flow stays whole, keeps its function node, and the submodel is created
// empty. The influence ending at that function node also stays as it was. If the bow tie counted,
// the function node would have to move inside away from its flow, and both links would need
// cutting at the border.
TEST(PressReleaseFrontEnd, AFlowWhoseBowTieAloneLiesInTheBoxIsLeftWholeOutsideTheNewSubmodel) {
    // The influence is aimed at the flow by letting FindObj answer arc00004 and releasing at (263,
    // 103), a point within the bow tie. The box is dragged from its lower right corner (330, 150)
    // to its upper left (200, 50), the reverse of the other box tests, so the corners have to be
    // put in order before they are stored. The bow tie is printed first, so that a change in where
    // it is drawn shows up here and not as a puzzling change in the saved text.
    const FrontEndRun run = run_front_end(prelude + link_tools + R"TCL(
        fe::stub CanvasDefBG white
        add compartment 100 100
        add compartment 400 100
        add variable 260 250
        fe::call {tk_menu_select(flow, from_box)}
        fe::call "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        set under node00003
        fe::call {tk_drag(400, 100)}
        fe::call {tk_unclick(0, 0)}
        # The variable's influence ends at the flow's function node, whose
        # bow tie alone lies inside the box dragged out below.
        fe::call {tk_menu_select(influence, from_box)}
        fe::call "tk_click_obj('$win', click, 260, 250, node00005, 0)"
        set under arc00004
        fe::call {tk_drag(263, 103)}
        fe::call {tk_unclick(0, 0)}
        fe::call {get_bowtie(arc00004, B)}
        puts "bow tie [lindex $fe::bindings 1]"
        fe::call {tk_menu_select(submodel, from_box)}
        set under ""
        fe::call "tk_click('$win', 330, 150, 0)"
        fe::call {tk_drag(200, 50)}
        shows {tk_unclick(0, 0)}
        fe::call "ryn_save('models/bowtie.pl', $top, d, no, yes)"
        puts -nonewline [bytes bowtie.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The bow tie spans x 256.75 to 269.25 and y 90.96 to 115.96, well within the stored box
    // [200,50,330,150]. The compartments at x 100 and 400 and the variable at y 250 are outside
    // it. So node00008 has an empty list of children, there is no links entry and no border node,
    // arc00004 still has node00007 attached, and arc00005 runs from the variable straight to
    // node00007.
    EXPECT_EQ(run.output,
              "bow tie [ 256.75, 90.961538461538, 269.25, 115.96153846154]\n"
              "tk_unclick(0, 0): exit\n"
              "  W delete unfinished_line\n"
              "  GoEdit W node00008\n"
              "  SelectText W node00008\n"
              "  AlterModel M\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002,node00003,node00004,node00005,node00006,node00008]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[400,100]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "node(node00005,variable,[],[complete=true,name=variable1],[caption_offset=[0,0],centre=[260,250]]).\n"
              "node(node00006,function,[],[complete=false,name=function3],[]).\n"
              "node(node00008,submodel,[],[complete=true,fill_colour=white,name=submodel1],[bounding_box=[200,50,330,150],caption_offset=[0,0],internal_extent=[0,0,130,100]]).\n"
              "node(node00007,function,[],[complete=false,name=function4,units=1/day],[along=550]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n"
              "arc(arc00004,node00001,node00003,flow,[attached=[node00007],complete=true,name=flow1],[caption_offset=[0,0],curve=[550,1000]]).\n"
              "arc(arc00003,node00006,node00005,influence,[attached=[],name=influence3],[]).\n"
              "arc(arc00005,node00005,node00007,influence,[attached=[],complete=false,name=influence4],[curve=[0,3]]).\n");
}

// A quick drag and ghosts end to end, the drag through tk_drag. `moves
// goal` prints, with the gesture's own lines, the canvas shifts and the
// /moving/ tags.
const std::string move_tools = R"TCL(
    proc moves {goal} {
        set fe::calls {}
        puts "$goal: [fe::call $goal]"
        foreach call $fe::calls {
            set name [lindex $call 0]
            if {$name in {Query AlterModel MoveObj}} {
                puts "  [string map [list $::win W $::top M] $call]"
            } elseif {[lindex $call 1] in {addtag dtag}} {
                puts "  [string map [list $::win W] $call]"
            }
        }
    }
)TCL";

// With quickDrag on, the motions only shift the canvas items and are not checked for overlap. The
// release takes the items back to where they started, tests the whole move, and then either shifts
// them to the new place or leaves them at the old one with a warning. A drag that ends where it
// began sends no warning and takes no undo step. The MoveObj lines therefore have to add up to the
// distance really moved.
TEST(PressReleaseFrontEnd, AQuickDragIsPutDownWithItsCheckAtTheRelease) {
    // quickDrag is set before the first press, ahead of anything that could move. The three drags
    // cover a refused move, a move of nothing and an accepted one, and the first two must leave
    // node00001 at (100, 100), because each later press is aimed there. The final query collects
    // the ghostly_move facts; its list is at index 5 of the recorded bindings, after the names and
    // values of X and Y and the name L.
    const FrontEndRun run = run_front_end(prelude + link_tools + move_tools + R"TCL(
        set pref(quickDrag) 1
        add compartment 100 100
        add compartment 300 100
        fe::call {tk_mode_select(select)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        moves {tk_drag(200, 100)}
        moves {tk_drag(290, 100)}
        moves {tk_unclick(0, 0)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        moves {tk_drag(150, 150)}
        moves {tk_drag(100, 100)}
        moves {tk_unclick(0, 0)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        moves {tk_drag(100, 250)}
        moves {tk_unclick(0, 0)}
        step
        fe::call {findall(X-Y, ghostly_move(X, Y), L)}
        puts "marks [lindex $fe::bindings 5]"
        fe::call "ryn_save('models/moved.pl', $top, d, no, yes)"
        puts -nonewline [bytes moved.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The first drag shifts by 100 and then 90, and the release undoes the sum, -190. At x 290 the
    // compartment would overlap the one at 300, so the warning follows, nothing is shifted forward
    // again and the step stays at 3. In the second drag 50 and -50 cancel out, leaving a shift of
    // 0.0. In the third the items go back by -150 and then forward by 150, the step becomes 4 and
    // the saved centre is [100,250]. The empty marks list shows that no move is left pending.
    EXPECT_EQ(run.output,
              "step 3\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "  MoveObj W node00001 { 0.0  0.0}\n"
              "  W addtag /moving/ withtag node00001\n"
              "tk_drag(200, 100): exit\n"
              "  MoveObj W /moving/ { 100.0  0.0}\n"
              "tk_drag(290, 100): exit\n"
              "  MoveObj W /moving/ { 90.0  0.0}\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  W addtag /moving/ withtag node00001\n"
              "  MoveObj W /moving/ { -190.0  0.0}\n"
              "  Query {overlap drag selection} warning top {} ok\n"
              "  W dtag /moving/\n"
              "step 3\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "  MoveObj W node00001 { 0.0  0.0}\n"
              "  W addtag /moving/ withtag node00001\n"
              "tk_drag(150, 150): exit\n"
              "  MoveObj W /moving/ { 50.0  50.0}\n"
              "tk_drag(100, 100): exit\n"
              "  MoveObj W /moving/ { -50.0  -50.0}\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  W addtag /moving/ withtag node00001\n"
              "  MoveObj W /moving/ { 0.0  0.0}\n"
              "  W dtag /moving/\n"
              "step 3\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "  MoveObj W node00001 { 0.0  0.0}\n"
              "  W addtag /moving/ withtag node00001\n"
              "tk_drag(100, 250): exit\n"
              "  MoveObj W /moving/ { 0.0  150.0}\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  W addtag /moving/ withtag node00001\n"
              "  MoveObj W /moving/ { 0.0  -150.0}\n"
              "  MoveObj W /moving/ { 0.0  150.0}\n"
              "  W dtag /moving/\n"
              "step 4\n"
              "marks []\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002,node00003,node00004]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,250]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00003,compartment,[],[complete=true,name=compartment2],[caption_offset=[0,0],centre=[300,100]]).\n"
              "node(node00004,function,[],[complete=false,name=function2,units=1],[]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n");
}

// What a ghost becomes depends on where it is released. On empty canvas with room it makes a new
// compartment, with a function node and an influence from the original. On another compartment it
// adds only the influence. Where a compartment has no room, a warning is sent and a cloud takes
// its place, still linked to the original. Over a variable it is refused with bad_ghost and
// nothing is added. The first three make one undo step each, the last makes none.
TEST(PressReleaseFrontEnd, AGhostIsDroppedOnATargetOnEmptyCanvasAsACloudOrNowhere) {
    // Every ghost starts from the same compartment, node00001, so only the release point and the
    // object under it vary. under is emptied again before the third drag; otherwise that release
    // would count as another drop on node00003 and not as one on empty canvas. The phase is asked
    // after the refused drop because that drag answered fail, and the gesture must still have
    // ended before the next press can begin.
    const FrontEndRun run = run_front_end(prelude + link_tools + move_tools + R"TCL(
        set under ""
        proc FindObj {args} { return $::under }
        add compartment 100 100
        add compartment 400 100
        add variable 250 300
        fe::call {tk_mode_select(ghost)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        moves {tk_drag(150, 250)}
        moves {tk_unclick(0, 0)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        set under node00003
        moves {tk_drag(400, 100)}
        moves {tk_unclick(0, 0)}
        step
        set under ""
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        moves {tk_drag(250, 280)}
        moves {tk_unclick(0, 0)}
        step
        moves "tk_click_obj('$win', click, 100, 100, node00001, 0)"
        set under node00005
        moves {tk_drag(250, 300)}
        moves {tk_unclick(0, 0)}
        fe::call {get_phase(P)}
        puts "phase [lindex $fe::bindings 1]"
        step
        fe::call "ryn_save('models/ghosts.pl', $top, d, no, yes)"
        puts -nonewline [bytes ghosts.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    // The release at (250, 280) is too close to the variable at (250, 300) for a compartment, so
    // node00009 is a cloud at that very point, and the step still goes from 6 to 7. The drop on
    // node00003 leaves arc00006 as its only new element, but it also removes the completeness
    // marks from node00003 and its function node node00004: both are saved without complete, while
    // the untouched node00001 keeps complete=true. The last drag fails over the variable, and its
    // release returns the phase to peruse.
    EXPECT_EQ(run.output,
              "step 4\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "tk_drag(150, 250): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  AlterModel M\n"
              "step 5\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "tk_drag(400, 100): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  AlterModel M\n"
              "step 6\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "tk_drag(250, 280): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  Query {overlap add compartment} warning top {} ok\n"
              "  AlterModel M\n"
              "step 7\n"
              "tk_click_obj('.mswindow00001', click, 100, 100, node00001, 0): exit\n"
              "tk_drag(250, 300): fail\n"
              "tk_unclick(0, 0): exit\n"
              "  W dtag /moving/\n"
              "  Query bad_ghost error top {} ok\n"
              "phase peruse\n"
              "step 7\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([node00001,node00002,node00003,node00004,node00005,node00006,node00007,node00008,node00009]).\n"
              "\n"
              "properties([fill_colour-'',name-desktop1]).\n"
              "\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "node(node00003,compartment,[],[name=compartment2],[caption_offset=[0,0],centre=[400,100]]).\n"
              "node(node00004,function,[],[name=function2,units=1],[]).\n"
              "node(node00005,variable,[],[complete=true,name=variable1],[caption_offset=[0,0],centre=[250,300]]).\n"
              "node(node00006,function,[],[complete=false,name=function3],[]).\n"
              "node(node00007,compartment,[],[name=compartment3],[caption_offset=[0,0],centre=[150,250]]).\n"
              "node(node00008,function,[],[name=function4,units=1],[]).\n"
              "node(node00009,cloud,[],[name=cloud1],[caption_offset=[0,0],centre=[250,280]]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "arc(arc00002,node00004,node00003,influence,[attached=[],name=influence2],[]).\n"
              "arc(arc00006,node00001,node00003,influence,[attached=[],name=influence6],[curve=[0,0]]).\n"
              "arc(arc00003,node00006,node00005,influence,[attached=[],name=influence3],[]).\n"
              "arc(arc00004,node00008,node00007,influence,[attached=[],name=influence4],[]).\n"
              "arc(arc00005,node00001,node00007,influence,[attached=[],name=influence5],[curve=[0,0]]).\n"
              "arc(arc00007,node00001,node00009,influence,[attached=[],name=influence7],[curve=[0,0]]).\n");
}

// The compartment is selected by its press, dragged by (20, 40) in three
// motions (the canvas items tagged /moving/ shifted by each step) and
// released: the move is one undo step of flag 0, so the model is not
// reported altered.
TEST(PressReleaseFrontEnd, DraggingASelectedCompartmentMovesItAsOneUndoStep) {
    // The motions are run by hand because gesture does not print MoveObj. The step is read after
    // the press and again after the release, to show that neither selecting nor the motions record
    // anything by themselves. After the undo only one line of the saved text is printed: lsearch
    // returns the first line matching node(node00001,* and the roots line, which also names the
    // node, can't match because it starts differently.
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
    // Each shift is measured from the previous pointer position, not from the press: (5, 10), (7,
    // 15) and (8, 15) add up to (20, 40), which takes the centre from [100,100] to [120,140]. The
    // function node has no position of its own and is saved unchanged. The release makes step 3
    // and the undo returns to step 2, with the centre back at [100,100] and Redo turned on. Undo
    // stays on too, as the addition of the compartment can still be undone.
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
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[120,140]]).\n"
              "node(node00002,function,[],[complete=false,name=function1,units=1],[]).\n"
              "\n"
              "arc(arc00001,node00002,node00001,influence,[attached=[],name=influence1],[]).\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  UpdateAbility W save file Save 1\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "step 2\n"
              "node(node00001,compartment,[],[complete=true,name=compartment1],[caption_offset=[0,0],centre=[100,100]]).\n");
}

}  // namespace
}  // namespace eng::testing
