// Several top-level models in one session, end to end: the probe, driven
// by the test front end as the graphical front end drives the engine,
// plays gestures and menu commands in the first window W and a second one
// W2.  An element cut or copied from one model and pasted into the other
// while the first model's undo ring still names it never becomes part of
// both; and a model emptied by File > new keeps an autosave log, so that a
// killed session gives its later moves back, and the properties File > new
// kept, when a fresh engine restores the log into its new first model.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `g GOAL` sends a goal and prints it, with W and W2 for the windows, and
// its answer.  `models` prints the components each window's model draws
// and those drawn in both.  `text_of MODEL` is the model text ryn_save/5
// writes, its identifiers replaced by <caption> for nodes, by <from-to>
// for arcs and by TOP for the model's own name, `uncached TEXT` that text
// without completeness marks.  Questions are answered
// with their first button (abandon to the save question), offer_restore
// with apply; the date of a cut or copy is fixed.
const std::string prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend model_session_stubs.tcl]
    proc Query {message icon parent extra buttons} {
        if {[lindex $message 0] eq "offer_restore"} { puts "  asked: offer_restore"; return apply }
        return [lindex $buttons 0]
    }
    proc names {text} {
        set map [list $fe::prefsdir PREFS]
        foreach {var name} {::W2 W2 ::W W} { if {[info exists $var]} { lappend map [set $var] $name } }
        return [string map $map $text]
    }
    proc g {goal} { puts "[names $goal]: [fe::call $goal]" }
    proc parts {m} {
        fe::call "findall(E, find_all_comps($m, E), L)"
        return [lsort [split [string trim [lindex $fe::bindings 3] {[]}] ,]]
    }
    proc models {} {
        set a [parts $::M]
        set b [parts $::M2]
        puts "  W draws {$a}, W2 draws {$b}, both draw {[lmap e $a { if {$e in $b} { set e } else continue }]}"
    }
    proc edit {window item} {
        fe::call "tk_bar_edit_menu('$window')"
        g "tk_menu('$window', edit, $item)"
    }
    proc start {} {
        fe::start $::ENGINE
        lassign $::fromProlog ::M ::W
    }
    proc log_of {model} {
        fe::call "autosave_file_is($model, F)"
        return [string trim [lindex $fe::bindings 1] ']
    }
    # Model text without the drawing's caches (completeness marks), which
    # a move leaves for the next one to record.
    proc uncached {text} { return [regsub -all {complete=(true|false),?} $text {}] }
)TCL";

std::string run(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// W2's compartment is cut and pasted into W, then W2's Undo puts the cut
// back under its own identifiers: the pasted copy has identifiers of its
// own, and each model's Undo and Redo touch only that model.
TEST(SeveralModelsFrontEnd, ACutPastedIntoAnotherModelThenUndoneLeavesNoElementInBoth) {
    EXPECT_EQ(run(R"TCL(
        start
        new_window
        add compartment $W2 200 200
        edit $W2 selall
        edit $W2 cut
        edit $W paste
        g "tk_undo(0, \['$W2'\])"
        models
        puts "  the same text: [expr {[uncached [text_of $M]] eq [uncached [text_of $M2]]}]"
        g "tk_undo(0, \['$W'\])"
        models
        g "tk_redo(0, \['$W'\])"
        g "tk_undo(0, \['$W2'\])"
        models
    )TCL"),
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W2', edit, selall): exit\n"
              "tk_menu('W2', edit, cut): exit\n"
              "tk_menu('W', edit, paste): exit\n"
              "tk_undo(0, ['W2']): exit\n"
              "  W draws {arc00002 node00004 node00005}, W2 draws {arc00001 node00002 node00003}, both draw {}\n"
              "  the same text: 1\n"
              "tk_undo(0, ['W']): exit\n"
              "  W draws {}, W2 draws {arc00001 node00002 node00003}, both draw {}\n"
              "tk_redo(0, ['W']): exit\n"
              "tk_undo(0, ['W2']): exit\n"
              "  W draws {arc00002 node00004 node00005}, W2 draws {}, both draw {}\n"
              "status 0\n");
}

// W's variable is copied, its addition undone, the copy pasted into W2
// and the addition redone in W: the variable W's Redo puts back and the
// one pasted into W2 are two elements.
TEST(SeveralModelsFrontEnd, ACopyPastedIntoAnotherModelThenRedoneLeavesNoElementInBoth) {
    EXPECT_EQ(run(R"TCL(
        start
        add variable $W 200 200
        new_window
        edit $W selall
        edit $W copy
        g "tk_undo(0, \['$W'\])"
        edit $W2 paste
        g "tk_redo(0, \['$W'\])"
        models
        g "tk_undo(0, \['$W2'\])"
        models
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu('W', edit, selall): exit\n"
              "tk_menu('W', edit, copy): exit\n"
              "tk_undo(0, ['W']): exit\n"
              "tk_menu('W2', edit, paste): exit\n"
              "tk_redo(0, ['W']): exit\n"
              "  W draws {arc00001 node00001 node00002}, W2 draws {arc00002 node00004 node00005}, both draw {}\n"
              "tk_undo(0, ['W2']): exit\n"
              "  W draws {arc00001 node00001 node00002}, W2 draws {}, both draw {}\n"
              "status 0\n");
}

// File > new empties W and its log starts afresh: its header carries what
// W keeps and a new model lacks (here its program number), its first
// record the emptying.  A compartment is added and the engine killed.  A fresh engine named the
// log at start restores it: the model text of the last move comes back,
// and Undo steps back through the compartment and the emptying to the
// variable.
TEST(SeveralModelsFrontEnd, AModelEmptiedByFileNewLosesNoMoveToACrash) {
    EXPECT_EQ(run(R"TCL(
        start
        add variable $W 200 200
        set before_new [text_of $M]
        g "tk_menu('$W', file, new)"
        fe::call "autosave_file_is($M, F)"
        set log [string trim [lindex $fe::bindings 1] ']
        puts "  log: [names $log], there: [file exists $log]"
        add compartment $W 300 300
        set records [split [string trim [read_file $log]] \n]
        puts "  [llength $records] records: [lindex $records 0] and [string range [lindex $records 1] 0 42]"
        set text [text_of $M]
        puts $text
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        puts "the same text: [expr {[text_of $M] eq $text}]"
        g "tk_undo(0, \['$W'\])"
        g "tk_undo(0, \['$W'\])"
        puts "the text before File > new: [expr {[text_of $M] eq $before_new}]"
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, new): exit\n"
              "  log: PREFS/desktop1.vrx, there: 1\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  3 records: continues(new_model,[add(node_attribute(node00000,c_new,0)),"
              "remove(node_attribute(node00000,c_new,0))]). and [top_level_is(node00000),remove(is_arc(arc0\n"
              "source(program='RYN',version= 10.8,date=d).\n\n"
              "roots([<compartment1>,<function2>]).\n\n"
              "properties([fill_colour-'#e0e0e0',name-TOP]).\n\n"
              "node(<compartment1>,compartment,[],[complete=true,name=compartment1],"
              "[caption_offset=[0,0],centre=[300,300]]).\n"
              "node(<function2>,function,[],[complete=false,name=function2,units=1],[]).\n\n"
              "arc(<<function2>-<compartment1>>,<function2>,<compartment1>,influence,[attached=[],name=influence2],[]).\n\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "the same text: 1\n"
              "tk_undo(0, ['W']): exit\n"
              "tk_undo(0, ['W']): exit\n"
              "the text before File > new: 1\n"
              "status 0\n");
}

// File > new of a model already emptied changes nothing: the log the
// first File > new began goes on, its header, the emptying and the next
// move, and is restored whole.
TEST(SeveralModelsFrontEnd, AFileNewOfAnEmptiedModelKeepsItsLogForTheNextMoveAndARestore) {
    EXPECT_EQ(run(R"TCL(
        start
        add variable $W 200 200
        g "tk_menu('$W', file, new)"
        g "tk_menu('$W', file, new)"
        add compartment $W 300 300
        fe::call "autosave_file_is($M, F)"
        set log [string trim [lindex $fe::bindings 1] ']
        set records [split [string trim [read_file $log]] \n]
        puts "  [llength $records] records, the last: [string range [lindex $records end] 0 28]"
        set text [text_of $M]
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        puts "the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  3 records, the last: [add(is_arc(arc00002)),add(is\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "the same text: 1\n"
              "status 0\n");
}

// The model's property dialog sets a fill colour and properties that
// File > new keeps; File > new clears the colour and the dialog sets
// another.  Restored into the fresh engine's first model, whose fill
// colour is the canvas colour, the model has one fill colour and the kept
// properties, and its Undo steps back to the emptied model.
TEST(SeveralModelsFrontEnd, ARestoreOfALogBegunByFileNewGivesEachPropertyOneValueAndLosesNoneKept) {
    EXPECT_EQ(run(R"TCL(
        proc Disaggregate {args} { return $::reply }
        proc properties {model} { regexp {properties\(\[([^\n]*)\]\)\.} [text_of $model] -> p; return $p }
        start
        set reply {red none none generated none 1.0 {} Default note {} Default 0 1 none none {} {}}
        g "tk_doubleclick('$W', 500, 400, 0)"
        add variable $W 200 200
        set before_new [text_of $M]
        g "tk_menu('$W', file, new)"
        set emptied [text_of $M]
        puts "  emptied: [properties $M]"
        set reply {blue none none generated none 1.0 {} Default other {} Default 0 1 none none {} {}}
        g "tk_mode_select(select)"
        g "tk_doubleclick('$W', 500, 400, 0)"
        set text [text_of $M]
        puts "  killed: [properties $M]"
        fe::call "autosave_file_is($M, F)"
        set log [string trim [lindex $fe::bindings 1] ']
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        puts "  restored: [properties $M]"
        puts "the same text: [expr {[text_of $M] eq $text}]"
        g "tk_undo(0, \['$W'\])"
        puts "the emptied text: [expr {[text_of $M] eq $emptied}]"
        g "tk_undo(0, \['$W'\])"
        puts "  before File > new: [properties $M]"
        puts "the text before File > new: [expr {[text_of $M] eq $before_new}]"
    )TCL"),
              "tk_doubleclick('W', 500, 400, 0): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, new): exit\n"
              "  emptied: external_code-[procedure=none,include=none,libraries=[]],fill_colour-'#e0e0e0',image_posn-none,name-TOP,separate-1\n"
              "tk_mode_select(select): exit\n"
              "tk_doubleclick('W', 500, 400, 0): exit\n"
              "  killed: description-other,enum_types-[],external_code-[procedure=none,include=none,libraries=[]],fill_colour-blue,"
              "image_posn-none,multiplication_spec-[count=[]],name-TOP,separate-1\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  restored: description-other,enum_types-[],external_code-[procedure=none,include=none,libraries=[]],fill_colour-blue,"
              "image_posn-none,multiplication_spec-[count=[]],name-TOP,separate-1\n"
              "the same text: 1\n"
              "tk_undo(0, ['W']): exit\n"
              "the emptied text: 1\n"
              "tk_undo(0, ['W']): exit\n"
              "  before File > new: description-note,enum_types-[],external_code-[procedure=none,include=none,"
              "libraries=[]],fill_colour-red,image_posn-none,multiplication_spec-[count=[]],name-TOP,separate-1\n"
              "the text before File > new: 1\n"
              "status 0\n");
}

// The model's property dialog gives the empty model properties of its
// own that File > new keeps; File > new, File > save_as and File > new
// again make no move, so the last log begins with no record.  Its header
// carries the kept properties at once: killed then, or after a move whose
// record carries them no more, the restore gives the model back with
// each of them once.
TEST(SeveralModelsFrontEnd, TheLogOfFileNewCarriesTheKeptPropertiesWhetherOrNotAMoveFollows) {
    struct After {
        const char* name;
        const char* moves;   // after the second File > new
        const char* played;  // what they print
    };
    const After afters[] = {
        {"no move", "", ""},
        {"a move", "add variable $W 200 200\n",
         "tk_menu_select(variable, from_box): exit\n"
         "tk_click('W', 200, 200, 0): exit\n"
         "tk_unclick(0, 0): exit\n"},
    };
    const std::string header =
        "continues(new_model,[add(node_attribute(node00000,c_new,0)),add(node_refinement(node00000,external_code,"
        "[procedure=step_all,include='extra.h',libraries=[m]])),add(node_refinement(node00000,image_posn,tiled)),"
        "add(node_refinement(node00000,separate,0)),remove(node_attribute(node00000,c_new,0)),"
        "remove(node_refinement(node00000,external_code,[procedure=step_all,include='extra.h',libraries=[m]])),"
        "remove(node_refinement(node00000,image_posn,tiled)),remove(node_refinement(node00000,separate,0))]).";
    for (const After& after : afters) {
        SCOPED_TRACE(after.name);
        EXPECT_EQ(run(std::string(R"TCL(
            proc Disaggregate {args} { return $::reply }
            proc properties {model} { regexp {properties\(\[([^\n]*)\]\)\.} [text_of $model] -> p; return $p }
            start
            set reply {#e0e0e0 none tiled generated none 1.0 {} Default {} {} Default 0 0 step_all extra.h m {}}
            g "tk_doubleclick('$W', 500, 400, 0)"
            g "tk_menu('$W', file, new)"
            set ::choice [file join $fe::prefsdir n.vrl]
            g "tk_menu('$W', file, save_as)"
            g "tk_menu('$W', file, new)"
            )TCL") + after.moves + R"TCL(
            set log [log_of $M]
            set records [split [string trim [read_file $log]] \n]
            puts "  [names $log]: [lindex $records 0]"
            puts "  records after it: [llength [lrange $records 1 end]],\
                  carrying external_code: [llength [lsearch -all [lrange $records 1 end] *external_code*]]"
            set text [text_of $M]
            puts "  killed: [properties $M]"
            puts "run 1: [fe::kill]"
            set fe::startfile $log
            start
            puts "  restored: [properties $M]"
            puts "the same text: [expr {[text_of $M] eq $text}]"
        )TCL"),
                  std::string("tk_doubleclick('W', 500, 400, 0): exit\n"
                              "tk_menu('W', file, new): exit\n"
                              "tk_menu('W', file, save_as): exit\n"
                              "tk_menu('W', file, new): exit\n") +
                      after.played + "  PREFS/desktop1.vrx: " + header + "\n" +
                      "  records after it: " + (*after.moves ? "1" : "0") +
                      ", carrying external_code: 0\n"
                      "  killed: external_code-[procedure=step_all,include='extra.h',libraries=[m]],"
                      "fill_colour-'#e0e0e0',image_posn-tiled,name-TOP,separate-0\n"
                      "run 1: killed SIGKILL\n"
                      "  asked: offer_restore\n"
                      "  restored: external_code-[procedure=step_all,include='extra.h',libraries=[m]],"
                      "fill_colour-'#e0e0e0',image_posn-tiled,name-TOP,separate-0\n"
                      "the same text: 1\n"
                      "status 0\n");
    }
}

// File > open into the empty first model deletes its log before the
// load; a load that fails leaves the model with a fresh log, and a move
// made after it comes back when the killed session is restored.
TEST(SeveralModelsFrontEnd, AModelWhoseLoadFailedLosesNoMoveToACrash) {
    EXPECT_EQ(run(R"TCL(
        proc LoadFile {args} { return none }
        proc ChooseFile {args} { return $::damaged }
        start
        set damaged [file join $fe::prefsdir damaged.vrl]
        set f [open $damaged wb]; puts -nonewline $f "roots(\[node00001\]).\nnode(node00001,"; close $f
        g "tk_menu('$W', file, open)"
        fe::call "autosave_file_is($M, F)"
        set log [string trim [lindex $fe::bindings 1] ']
        puts "  log: [names $log]"
        add variable $W 200 200
        set text [text_of $M]
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        puts "the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, open): exit\n"
              "  log: PREFS/desktop1.vrx\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "the same text: 1\n"
              "status 0\n");
}

// A fresh engine restores W2's log, named at start, into its first model;
// the model of a new window is then named as W2 was.  It starts a log of
// its own, and its save, which deletes its own logs, leaves the restored
// model's log whole: a second crash gives back the restored model's move.
TEST(SeveralModelsFrontEnd, ANewModelNeverSharesTheLogOfARestoredModel) {
    EXPECT_EQ(run(R"TCL(
        start
        new_window
        add variable $W2 200 200
        set log [log_of $M2]
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        new_window
        puts "  logs: W [names [log_of $M]], W2 [names [log_of $M2]]"
        set ::choice [file join $fe::prefsdir e.vrl]
        g "tk_menu('$W2', file, save_as)"
        add compartment $W 300 300
        set text [text_of $M]
        puts "run 2: [fe::kill]"
        start
        puts "the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "  logs: W PREFS/desktop2.vrx, W2 PREFS/desktop2-2.vrx\n"
              "tk_menu('W2', file, save_as): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "run 2: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "the same text: 1\n"
              "status 0\n");
}

// W's variable is saved, W emptied by File > new, and the engine killed.
// A fresh engine restores W's log: its File > new step names the
// variable's elements, which no element of the new run has.  A file
// opened into a new window then gives its elements identifiers of their
// own, and W's Undo puts the variable back in W alone.
TEST(SeveralModelsFrontEnd, ALoadAfterARestoreKeepsNoIdentifierTheRestoredRingNames) {
    EXPECT_EQ(run(R"TCL(
        start
        add variable $W 200 200
        set ::choice [file join $fe::prefsdir a.vrl]
        g "tk_menu('$W', file, save_as)"
        g "tk_menu('$W', file, new)"
        set log [log_of $M]
        puts "run 1: [fe::kill]"
        set fe::startfile $log
        start
        new_window
        g "tk_menu('$W2', file, open)"
        models
        g "tk_undo(0, \['$W'\])"
        models
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new): exit\n"
              "run 1: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu('W2', file, open): exit\n"
              "  W draws {}, W2 draws {arc00002 node00004 node00005}, both draw {}\n"
              "tk_undo(0, ['W']): exit\n"
              "  W draws {arc00001 node00001 node00002}, W2 draws {arc00002 node00004 node00005}, both draw {}\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
