// The File menu's commands and Model > Insert end to end: the probe,
// started by the test front end, works on the first model and window its
// start made (M shown in W).  LoadFile unpacks a ".vrl" file (here plain
// model text) into the model folder; ChooseFile answers from ::choices and
// Query from ::answers (its first button when none is left); SaveFile packs
// by copying the folder's model.pl.  MakeDesktopNode opens a real window.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `start` starts the engine in fresh folders and keeps the first model
// and window in ::M and ::W.  `steps` prints and forgets the commands of
// interest sent since the last `steps`, with the scratch folder as S, the
// temporary folder as TMP and the preferences folder as PREFS.  `submodel`
// adds the submodel s (node00050) holding the variable x (node00051) to M,
// shown in window w2, with x selected and M unsaved.  `parts MODEL` lists
// the nodes of the model text of MODEL, each with its name.  S/one.vrl
// holds the variable v (node00001), S/two.vrl the variable w.
const std::string prelude = R"TCL(
    set fe::keep_start_model 1
    set S [fe::run_folder filemenu-X\u00e9]
    proc names {text} {
        return [string map [list $::W W $::M M] [fe::name_paths $text $::S S $fe::tmpdir TMP $fe::prefsdir PREFS]]
    }
    proc show {goal} { fe::show $goal names }
    proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc GetSystemName {path} { return "\"$path\"." }
    set answers {}
    proc Query {message icon parent extra buttons} {
        set answer [lindex $::answers 0]
        set ::answers [lrange $::answers 1 end]
        return [expr {$answer eq "" ? [lindex $buttons 0] : $answer}]
    }
    set choices {}
    proc ChooseFile {default title flag model} {
        set choice [lindex $::choices 0]
        set ::choices [lrange $::choices 1 end]
        return $choice
    }
    proc LoadFile {model folder file} {
        file mkdir $folder
        file copy -force $file [file join $folder model.pl]
        return yes
    }
    proc SaveFile {model folder file flag} { file copy -force [file join $folder model.pl] $file; return "" }
    rename clock fe::real_clock
    proc clock {args} {
        if {[lindex $args 0] eq "format"} { return "Mon Dec 14 12:00:00 GMT 2026" }
        fe::real_clock {*}$args
    }
    rename unknown fe::tcl_unknown
    proc unknown {args} { return "" }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        set fe::transcript {}
        set first [fe::start $::ENGINE]
        lassign $::fromProlog ::M ::W
        if {$first ne "exit"} { puts "start answered: $first" }
        set ::seen [llength $fe::transcript]
    }
    proc steps {} {
        set pattern {^> send_tcl_cmd (MakeDesktopNode|ChooseFile|Query|LoadFile|SaveFile|wm|raise|file delete -force \{PREFS)}
        foreach line [lrange $fe::transcript $::seen end] {
            set line [names $line]
            if {[regexp $pattern $line]} { puts "  [string range $line 15 end]" }
        }
        set ::seen [llength $fe::transcript]
    }
    proc submodel {} {
        fe::build [list "is_new_part_of(node00050, $::M)" "has_new_class(node00050, submodel)" \
            "has_new_class_refinement(node00050, name of s)" \
            "has_new_graphical_attribute(node00050, bounding_box of \[200, 100, 380, 280\])" \
            "has_new_graphical_attribute(node00050, internal_extent of \[0, 0, 360, 360\])" \
            "is_new_part_of(node00051, node00050)" "has_new_class(node00051, variable)" \
            "has_new_class_refinement(node00051, name of x)" \
            "has_new_graphical_attribute(node00051, centre of \[50, 50\])" \
            "create_window(w2, node00050)" "select_all_in(node00050, seln)" "set_save_status($::M, risky)"] drained
        set ::seen [llength $fe::transcript]
    }
    # The nodes and their names that the model text of MODEL holds, in the
    # order written: every part at any depth, whatever the enumeration
    # goals give as their first answer.
    proc parts {model} {
        set path [file join $::S parts.pl]
        if {[fe::call "ryn_save('$path', $model, d, no, yes)"] ne "exit"} { return "not written" }
        set f [open $path rb]; set text [read $f]; close $f
        file delete $path
        set found {}
        foreach {record id name} [regexp -all -inline {node\((node[0-9]+),[a-z_]+,[^\n]*?name=([^\],]+)} $text] {
            lappend found $id-$name
        }
        return $found
    }
    proc variable_text {id name} {
        return "source(program='RYN',version= 10.5,date='d').\nroots(\[$id\]).\nproperties(\[\]).\nnode($id,variable,\[\],\[name=$name\],\[centre=\[100,100\]\]).\n"
    }
    write_file [file join $S one.vrl] [variable_text node00001 v]
    write_file [file join $S two.vrl] [variable_text node00001 w]
)TCL";

// Runs one test's Tcl script behind the shared prelude and hands back what it printed, which the
// tests compare whole with their expected text. A script may start the engine several times, but
// each start needs its own fe::finish before the next one; the last engine may be left running, as
// the tail added here closes it.
std::string run(const std::string& script) {
    // The prelude goes first because the script calls its procs and reads S as soon as it runs.
    // The tail asks fe::chan whether an engine is still open: a script that leaves one running
    // gets its "status 0" line from here, while one that ends its last case with fe::finish finds
    // the channel empty and gets no second status line.
    const FrontEndRun result = run_front_end(prelude + script + R"TCL(
        if {$fe::chan ne ""} { puts "status [fe::finish]" }
    )TCL", true);
    // A non-fatal check, because a function that returns a value cannot use the ASSERT macros. The
    // output is returned even when the status is wrong, so the caller's comparison still shows how
    // far the script came.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// With components in a model marked risky, File > new asks before it empties. Abandon leaves no
// parts and the status safe, and a single undo_edit brings back both a and b, which is what makes
// the emptying one step. Cancel leaves both parts and the status risky, and the same undo answers
// fail, as there is no step to take back. An empty model gets no question, so its steps print
// nothing between the two answers.
TEST(FileMenuFrontEnd, NewEmptiesAnUnsavedModelOnAbandonAsOneUndoStepAndCancelKeepsIt) {
    // Each answer has an engine of its own, finished inside the loop, so that the second case does
    // not start from what the first one undid. The seen mark is moved past the building goals,
    // which keeps their commands out of the steps printed for File > new. The third start is left
    // open for the tail of run. An empty list from parts prints as "parts: " with nothing after
    // it.
    EXPECT_EQ(run(R"TCL(
        foreach answer {abandon cancel} {
            puts "-- $answer"
            start
            fe::build [list "is_new_part_of(node00060, $M)" "has_new_class(node00060, variable)" \
                "has_new_class_refinement(node00060, name of a)" "has_new_graphical_attribute(node00060, centre of \[50, 50\])" \
                "is_new_part_of(node00061, $M)" "has_new_class(node00061, variable)" \
                "has_new_class_refinement(node00061, name of b)" "has_new_graphical_attribute(node00061, centre of \[90, 50\])" \
                "set_save_status($M, risky)"] drained
            set ::seen [llength $fe::transcript]
            set ::answers [list $answer]
            show "tk_menu('$W', file, new)"
            steps
            show "get_save_status($M, S)"
            puts "parts: [parts $M]"
            show "undo_edit('$W', \[\])"
            puts "after undo: [parts $M]"
            puts "status [fe::finish]"
        }
        puts "-- an empty model: nothing asked"
        start
        show "tk_menu('$W', file, new)"
        steps
        show "get_save_status($M, S)"
    )TCL"),
              "-- abandon\n"
              "exit\n"
              "  Query {abandon untitled.vrl desktop1} question top {} {abandon cancel save}\n"
              "exit S safe\n"
              "parts: \n"
              "exit\n"
              "after undo: node00060-a node00061-b\n"
              "status 0\n"
              "-- cancel\n"
              "exit\n"
              "  Query {abandon untitled.vrl desktop1} question top {} {abandon cancel save}\n"
              "exit S risky\n"
              "parts: node00060-a node00061-b\n"
              "fail\n"
              "after undo: node00060-a node00061-b\n"
              "status 0\n"
              "-- an empty model: nothing asked\n"
              "exit\n"
              "exit S safe\n"
              "status 0\n");
}

// The chosen file is loaded into the model the window already shows: no MakeDesktopNode is sent,
// LoadFile gets M's own folder TMP/desktop1, and findall still gives the one pair W-M. The file
// becomes the model's file, and its variable keeps the identifier node00001, which nothing else
// holds. An empty answer from ChooseFile ends the command before LoadFile.
TEST(FileMenuFrontEnd, OpenIntoAnEmptyTopLevelModelDeletesItsLogAndLoadsThereACancelDoesNothing) {
    // The cancel is tried first, while the model is still empty; after a load, File > open would
    // take the new-window path instead. The log is written by the script after the start, so its
    // absence at the end is the work of the second open. The steps pattern would print a "file
    // delete -force" sent for the preferences folder, but none is expected here, so the file
    // exists check is what shows the log gone.
    EXPECT_EQ(run(R"TCL(
        start
        set ::choices [list {}]
        show "tk_menu('$W', file, open)"
        steps
        write_file [file join $fe::prefsdir desktop1.vrx] "log"
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu('$W', file, open)"
        steps
        show "findall(W-M, shows_model(W, M), L)"
        show "get_model_file($M, F)"
        puts "parts: [parts $M]"
        puts "log left: [file exists [file join $fe::prefsdir desktop1.vrx]]"
    )TCL"),
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  LoadFile M {TMP/desktop1} {S/one.vrl}\n"
              "exit W _ M _ L {['W'-M]}\n"
              "exit F {'S/one.vrl'}\n"
              "parts: node00001-v\n"
              "log left: 0\n"
              "status 0\n");
}

// Where a load goes depends on the window it is asked from and on the files already open. M is
// empty at first and takes one.vrl itself; once it holds v, two.vrl gets a new window and model. A
// file that another window has open is not loaded again: that window is deiconified and then
// raised, for open and import alike, and an empty window asking for it stays empty. ChooseFile is
// given the model of the asking window, even when the load then goes to another one.
TEST(FileMenuFrontEnd, OpenAndImportFromAModelWithComponentsUseANewWindowOrRaiseTheOneAlreadyOpen) {
    // The numbers in the expected text follow from the order of these commands, so a step put in
    // between shifts the later ones. Both one.vrl and two.vrl name their variable node00001; v has
    // it already, so w becomes node00102, right after its model node00101. The import makes
    // node00103 and node00104, and new_toplevel makes node00105 in .mswindow00004. An imported
    // model has no file, which findall shows as an empty list where the plain goal would have no
    // answer. The seen mark is moved after new_toplevel to leave its window's creation out of the
    // steps.
    EXPECT_EQ(run(R"TCL(
        start
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu('$W', file, open)"
        steps
        puts "-- a new top-level window"
        set ::choices [list [file join $S two.vrl]]
        show "tk_menu('$W', file, open)"
        steps
        show "shows_model('.mswindow00002', Mod)"
        puts "parts: [parts node00101]"
        show "get_model_file(node00101, F)"
        puts "-- open and import of the file open elsewhere"
        foreach item {open import} {
            set ::choices [list [file join $S two.vrl]]
            show "tk_menu('$W', file, $item)"
            steps
        }
        puts "-- import of another file"
        write_file [file join $S three.vrl] [variable_text node00001 u]
        set ::choices [list [file join $S three.vrl]]
        show "tk_menu('$W', file, import)"
        steps
        show "findall(F, get_model_file(node00103, F), L)"
        puts "parts: [parts node00103]"
        puts "-- open from an empty window of a file open elsewhere"
        show "tk_menu('$W', file, new_toplevel)"
        set ::seen [llength $fe::transcript]
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu('.mswindow00004', file, open)"
        steps
        puts "parts: [parts node00105]"
    )TCL"),
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  LoadFile M {TMP/desktop1} {S/one.vrl}\n"
              "-- a new top-level window\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  MakeDesktopNode\n"
              "  LoadFile node00101 {TMP/desktop2} {S/two.vrl}\n"
              "exit Mod node00101\n"
              "parts: node00102-w\n"
              "exit F {'S/two.vrl'}\n"
              "-- open and import of the file open elsewhere\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  wm deiconify [winfo toplevel .mswindow00002]\n"
              "  raise [winfo toplevel .mswindow00002]\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  wm deiconify [winfo toplevel .mswindow00002]\n"
              "  raise [winfo toplevel .mswindow00002]\n"
              "-- import of another file\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  MakeDesktopNode\n"
              "  LoadFile node00103 {TMP/desktop3} {S/three.vrl}\n"
              "exit F _ L {[]}\n"
              "parts: node00104-u\n"
              "-- open from an empty window of a file open elsewhere\n"
              "exit\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00105\n"
              "  wm deiconify [winfo toplevel W]\n"
              "  raise [winfo toplevel W]\n"
              "parts: \n"
              "status 0\n");
}

// A submodel's window is loaded in place, although it holds a component: no new window is made,
// and the folder lies inside its parent's, TMP/desktop1/s. The file is chosen before the save
// question is asked, so a cancel at the question comes after a file was picked, and still keeps x
// and loads nothing. After abandon, v replaces x. Open gives the submodel the file S/one.vrl,
// while import leaves it without one.
TEST(FileMenuFrontEnd, OpenAndImportInASubmodelWindowAskTheSaveQuestionEmptyItAndLoadInTheirMode) {
    // The submodel helper marks M risky, and the question then names s, the submodel to be
    // emptied, rather than desktop1. Each pair of item and answer runs in a fresh engine, because
    // the load replaces x and the next case needs it back. Finishing inside the loop also lets
    // every case use the same window name w2 and the same identifiers.
    EXPECT_EQ(run(R"TCL(
        foreach {item answer} {open abandon import abandon open cancel} {
            puts "-- $item, $answer"
            start
            submodel
            set ::answers [list $answer]
            set ::choices [list [file join $S one.vrl]]
            show "tk_menu(w2, file, $item)"
            steps
            puts "parts: [parts node00050]"
            show "findall(F, get_model_file(node00050, F), L)"
            puts "status [fe::finish]"
        }
    )TCL"),
              "-- open, abandon\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  Query {abandon untitled.vrl s} question top {} {abandon cancel save}\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/one.vrl}\n"
              "parts: node00001-v\n"
              "exit F _ L {['S/one.vrl']}\n"
              "status 0\n"
              "-- import, abandon\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  Query {abandon untitled.vrl s} question top {} {abandon cancel save}\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/one.vrl}\n"
              "parts: node00001-v\n"
              "exit F _ L {[]}\n"
              "status 0\n"
              "-- open, cancel\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  Query {abandon untitled.vrl s} question top {} {abandon cancel save}\n"
              "parts: node00051-x\n"
              "exit F _ L {[]}\n"
              "status 0\n");
}

// A window that shows no model opens into the first window that shows
// one.  With the start model forgotten no window shows any: the hidden
// window has a new top-level model and window made, which take the names
// the start had given (shown as M and W).
TEST(FileMenuFrontEnd, OpenInAWindowWithoutAModelUsesTheFirstWindowShowingOneElseANewWindow) {
    // In the first case .other is a name the script never gave to a window, and both the file
    // dialog and the load get M. For the second case the start model is switched off before start
    // runs again. There the dialog already names the new model, while MakeDesktopNode is sent
    // after the file has been chosen and before LoadFile. The parts are asked of node00000 by its
    // identifier, the one printed as M in the steps.
    EXPECT_EQ(run(R"TCL(
        puts "-- a window without a model"
        start
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu('.other', file, open)"
        steps
        puts "parts: [parts $M]"
        puts "status [fe::finish]"
        puts "-- the hidden window, no model shown"
        set fe::keep_start_model 0
        start
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu('.hi.canvas', file, open)"
        steps
        show "findall(W-M, shows_model(W, M), L)"
        puts "parts: [parts node00000]"
    )TCL"),
              "-- a window without a model\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  LoadFile M {TMP/desktop1} {S/one.vrl}\n"
              "parts: node00001-v\n"
              "status 0\n"
              "-- the hidden window, no model shown\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 M\n"
              "  MakeDesktopNode\n"
              "  LoadFile M {TMP/desktop1} {S/one.vrl}\n"
              "exit W _ M _ L {['W'-M]}\n"
              "parts: node00001-v\n"
              "status 0\n");
}

// The command asks for a session file, with untitled.ssn as the default name and a title of its
// own. The empty answer stops it before any save question: no Query line follows, x is still in
// the submodel, and the model is as unsaved as before.
TEST(FileMenuFrontEnd, RunSessionAsksForASessionFileAndACancelChangesNothing) {
    // The risky status comes from the submodel helper, so reading it back at the end shows that
    // the cancelled command neither saved the model nor marked it safe.
    EXPECT_EQ(run(R"TCL(
        start
        submodel
        set ::choices [list {}]
        show "tk_menu(w2, file, run_session)"
        steps
        puts "parts: [parts node00050]"
        show "get_save_status($M, S)"
    )TCL"),
              "exit\n"
              "  ChooseFile {untitled.ssn} {Import from:} 0 node00050\n"
              "parts: node00051-x\n"
              "exit S risky\n"
              "status 0\n");
}

// Insert adds to what the submodel holds, so x stays beside v and no save question is asked
// although the model is risky. A cancelled dialog leaves x selected, so the deselecting has to
// wait for a chosen file. After the insert the selection is the new node00001 alone, and its
// centre is [10,10] where the file had [100,100].
TEST(FileMenuFrontEnd, InsertDeselectsTheModelAndInsertsAtTheOriginACancelKeepsTheSelection) {
    // The cancel has to come first: a successful insert moves the selection to v, and x being kept
    // could then no longer be seen. The pairs that lit_obj_is gives name the selected object
    // first, so node00051-0 is x and node00001-0 is v.
    EXPECT_EQ(run(R"TCL(
        start
        submodel
        set ::choices [list {}]
        show "tk_menu(w2, model, insert)"
        steps
        show "findall(X-L, lit_obj_is(X, L), A)"
        set ::choices [list [file join $S one.vrl]]
        show "tk_menu(w2, model, insert)"
        steps
        show "findall(X-L, lit_obj_is(X, L), A)"
        puts "parts: [parts node00050]"
        show "node00001 has_graphical_attribute centre of P"
    )TCL"),
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "exit X _ L _ A {[node00051-0]}\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/one.vrl}\n"
              "exit X _ L _ A {[node00001-0]}\n"
              "parts: node00001-v node00051-x\n"
              "exit P {[10,10]}\n"
              "status 0\n");
}

// Every node identifier is held (by a session file being replayed) and
// the counter is moved to the store's last slot (65,534) rather than
// spent.  Paste (of x) and Model > Insert (of a variable whose identifier
// x holds already) need fresh identifiers: with none left, or with one
// left that node65534 has taken already, each is refused as a whole, the
// model and nothing left in the change log to record, and the user is
// told why.  With identifiers free again the same commands place their
// material.
TEST(FileMenuFrontEnd, PasteAndInsertPastTheLastIdentifierChangeNothingAndSayWhy) {
    // The copy and the deselecting are finished, and recorded by finish_move, before the text is
    // taken, so the saved state is 1 going in. Four refusals leave it at 1 with move_to_record
    // failing, and the two commands that succeed bring it to 3. The counter is set again for each
    // item so that one attempt cannot affect the next. At 65533 the next number is 65534, which z
    // holds. Paste reads the clipboard file and leaves ::choices alone, so in the last loop the
    // one choice is still there for Insert. The pasted x becomes x_0 beside the old one.
    EXPECT_EQ(run(R"TCL(
        start
        submodel
        write_file [file join $S taken.vrl] [variable_text node00051 w]
        fe::build [list "is_new_part_of(node65534, $M)" "has_new_class(node65534, variable)" \
            "has_new_class_refinement(node65534, name of z)"] drained
        show "tk_menu(w2, edit, copy)"
        # Insert deselects first: that is done beforehand.
        fe::call "select_all_in(node00050, base)"
        fe::call "finish_move($M, 0)"
        proc model_text {} {
            set path [file join $::S text.pl]
            fe::call "ryn_save('$path', $::M, d, no, yes)"
            set f [open $path rb]; set text [read $f]; close $f
            file delete $path
            return $text
        }
        set before [model_text]
        steps
        proc counter {last} { fe::call "retractall(genint(node, _)), assertz(genint(node, $last))" }
        fe::hold_every_identifier
        foreach last {65534 65533} {
            puts "-- the node counter at $last"
            foreach item {{edit paste} {model insert}} {
                counter $last
                set ::choices [list [file join $S taken.vrl]]
                show "tk_menu(w2, [join $item {, }])"
                steps
                show "move_to_record"
                show "saved_state($M, current, C)"
                puts "  the same model: [expr {[model_text] eq $before}]"
            }
        }
        puts "-- identifiers again"
        fe::call "retractall(running_session(elsewhere, _, _))"
        counter 100
        set ::choices [list [file join $S taken.vrl]]
        foreach item {{edit paste} {model insert}} {
            show "tk_menu(w2, [join $item {, }])"
            steps
        }
        show "saved_state($M, current, C)"
        puts "parts: [parts node00050]"
    )TCL"),
              "exit\n"
              "-- the node counter at 65534\n"
              "exit\n"
              "  LoadFile node00050 {TMP/desktop1/s} {PREFS/clipboard.pl}\n"
              "  Query {identifiers_used_up node} warning top {} {ok}\n"
              "fail\n"
              "exit C 1\n"
              "  the same model: 1\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/taken.vrl}\n"
              "  Query {identifiers_used_up node} warning top {} {ok}\n"
              "fail\n"
              "exit C 1\n"
              "  the same model: 1\n"
              "-- the node counter at 65533\n"
              "exit\n"
              "  LoadFile node00050 {TMP/desktop1/s} {PREFS/clipboard.pl}\n"
              "  Query {identifiers_used_up node} warning top {} {ok}\n"
              "fail\n"
              "exit C 1\n"
              "  the same model: 1\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/taken.vrl}\n"
              "  Query {identifiers_used_up node} warning top {} {ok}\n"
              "fail\n"
              "exit C 1\n"
              "  the same model: 1\n"
              "-- identifiers again\n"
              "exit\n"
              "  LoadFile node00050 {TMP/desktop1/s} {PREFS/clipboard.pl}\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Open file:} 0 node00050\n"
              "  LoadFile node00050 {TMP/desktop1/s} {S/taken.vrl}\n"
              "exit C 3\n"
              "parts: node00001-x_0 node00002-w node00051-x\n"
              "status 0\n");
}

// The first save has no file to go to and asks for one; the second writes a.vrl again without
// asking. Save as asks although a file is known, and makes b.vrl the model's file. Saving the
// selection also asks, but passes yes as SaveFile's last argument and leaves the model with b.vrl.
// The dialog offers untitled.vrl each time, even once the model has a file.
TEST(FileMenuFrontEnd, SaveAsksOnlyWithoutAFileSaveAsAlwaysAndSelectionSavesKeepTheModelFile) {
    // The four commands share one engine because each builds on the file the one before it left.
    // The second save is paired with an empty name, which is never used, as no dialog opens; the
    // next turn replaces the list. The prelude's SaveFile copies model.pl out of the model folder,
    // so the engine must have written that text before it sends the command. The status was risky
    // after the submodel helper and is safe at the end.
    EXPECT_EQ(run(R"TCL(
        start
        submodel
        foreach {item file} {save a.vrl save {} save_as b.vrl save_seln_as c.vrl} {
            puts "-- $item"
            set ::choices [list [file join $S $file]]
            show "tk_menu('$W', file, $item)"
            steps
        }
        show "get_model_file($M, F), get_save_status($M, S)"
    )TCL"),
              "-- save\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Save as:} 1 M\n"
              "  SaveFile M {TMP/desktop1} {S/a.vrl} no\n"
              "-- save\n"
              "exit\n"
              "  SaveFile M {TMP/desktop1} {S/a.vrl} no\n"
              "-- save_as\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Save as:} 1 M\n"
              "  SaveFile M {TMP/desktop1} {S/b.vrl} no\n"
              "-- save_seln_as\n"
              "exit\n"
              "  ChooseFile {untitled.vrl} {Save as:} 1 M\n"
              "  SaveFile M {TMP/desktop1} {S/c.vrl} yes\n"
              "exit F {'S/b.vrl'} S safe\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
