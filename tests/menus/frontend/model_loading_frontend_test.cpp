// Loading a file into a window end to end: the probe, started by the test
// front end, loads into the first model and window its start made.  The
// test front end's LoadFile unpacks a ".vrl" file (here simply model text,
// with a canvas description in a ".cnv" file beside it) into the model
// folder and answers "yes"; any other file is answered with $::reply, so
// that the engine reads it itself.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `start` starts the engine in fresh folders and keeps the first model
// and window in ::M and ::W.  `steps` prints and forgets the commands of
// interest sent since the last `steps`, with the first window as W, the
// first model as M, the scratch folder as S and the temporary folder as
// TMP (a progress key without its time).  `text_of MODEL` is the model text ryn_save/5 writes.  `model
// NAME VERSION BODY` writes S/NAME as model text with that header
// version.  Questions are answered with their first button.
const std::string prelude = R"TCL(
    set fe::keep_start_model 1
    set S [fe::run_folder load-X\u00e9]
    proc names {text} {
        return [string map [list $::W W $::M M] [fe::name_paths $text $::S S $fe::tmpdir TMP $fe::prefsdir PREFS]]
    }
    proc show {goal} { fe::show $goal names }
    proc call {goal} { return [fe::call [regsub -all {\s*\n\s*} $goal " "]] }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
    proc model {name version body} {
        write_file [file join $::S $name] "source(program='RYN',version= $version,date='d').\n$body"
    }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} { return [lindex $buttons 0] }
    set reply ""
    proc LoadFile {model folder file} {
        if {[file extension $file] ne ".vrl"} { return $::reply }
        file mkdir $folder
        file copy -force $file [file join $folder model.pl]
        if {[file exists $file.cnv]} { file copy -force $file.cnv [file join $folder model.cnv] }
        return yes
    }
    proc Relate {session relative} { return [file join [file dirname $session] $relative] }
    rename unknown fe::tcl_unknown
    proc unknown {args} { return "" }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        set fe::transcript {}
        set first [fe::start $::ENGINE]
        lassign $::fromProlog ::M ::W
        if {$first ne "exit"} { puts "start answered: $first" }
        set ::seen 0
    }
    proc steps {} {
        set pattern {^> send_tcl_cmd (LoadFile|InjectGraphics|TransCnvNames|OpenProgressBox|CloseProgressBox|Query|RunIfPackage|Relate|file delete|ChangeRegion|wm|raise|FillProgressBox translate_cnv)}
        foreach line [lrange $fe::transcript $::seen end] {
            if {[regexp $pattern $line]} {
                # A progress key without the time the engine took so far.
                puts "  [names [regsub {^(FillProgressBox .*?)\s+[0-9.]+$} [string range $line 15 end] {\1}]]"
            }
        }
        set ::seen [llength $fe::transcript]
    }
    proc text_of {model} {
        set path [file join $::S text.pl]
        if {[fe::call "ryn_save('$path', $model, d, no, yes)"] ne "exit"} { return "" }
        set text [read_file $path]
        file delete $path
        return $text
    }
    # A model text of one top-level variable v at (100, 100): the body,
    # and the whole text of the running version.
    set body "roots(\[node00001\]).\nproperties(\[\]).\nnode(node00001,variable,\[\],\[name=v\],\[centre=\[100,100\]\]).\n"
    set one_variable "source(program='RYN',version= 10.5,date='d').\n$body"
)TCL";

// Runs one case and adds an ending that finishes an engine still open, printing its status as the
// last line. Cases that start and finish an engine in each round of a loop leave fe::chan empty,
// so the ending prints nothing for them and their own indented status lines stand alone. Unlike
// the prelude of the menu cases, this one does not start the engine: a script has to call start
// itself, after setting anything that the start is to see.
std::string run(const std::string& script) {
    // The ending begins with a line break inside its raw string, so it cannot run into the last
    // command of the script. Testing fe::chan first matters, because a second fe::finish after a
    // loop that already finished its engine would add a status line that the expected text does
    // not have. The stubs of the prelude are in place before any script code, and a script may
    // replace them, as several cases do with InjectGraphics or LoadFile.
    const FrontEndRun result = run_front_end(prelude + script + R"TCL(
        if {$fe::chan ne ""} { puts "status [fe::finish]" }
    )TCL", true);
    // This is the status of the front-end run as a whole. The status lines in the expected texts
    // are separate: they hold what fe::finish returned for one engine. The check is non-fatal, as
    // it must be in a function that returns a value, so the output is still handed back and
    // compared.
    EXPECT_EQ(result.status, 0);
    // The text can be compared literally because names has already replaced the folders, the
    // window and the model, which may differ between runs, by S, TMP, PREFS, W and M. Anything a
    // new case prints with such a value in it has to go through names too, or through show and
    // steps, which apply it.
    return result.output;
}

// The file is loaded during the start itself, so no load goal is called. The engine removes
// model.cnv from the folder although no canvas description was unpacked, and RunIfPackage comes
// last, after the box is closed and the window fitted. The model then remembers the path it came
// from, not the unpacked copy. A second opening is recognised by that path with its case
// respected: m.vrl answers exit and raises the window, while M.vrl fails and sends nothing.
TEST(ModelLoadingFrontEnd, AModelFileNamedAtStartIsLoadedIntoTheFirstWindowAndRunIfPackageFollows) {
    // fe::startfile has to be set before start, which launches the engine at once. start also
    // resets ::seen to 0 after the engine is up, so the first steps prints the commands of the
    // loading too. The two check_if_already_open goals are shown before the next steps, hence both
    // answers stand above the wm and raise commands, which come from the first goal alone. The
    // variable keeps its identifier node00001, as the model was empty.
    EXPECT_EQ(run(R"TCL(
        model m.vrl 10.5 $body
        set fe::startfile [file join $S m.vrl]
        start
        steps
        show "(X is_part_of $M, X has_class K)"
        show "get_model_file($M, F)"
        puts "-- the file is open already: its window is raised"
        show "check_if_already_open('[file join $S m.vrl]')"
        show "check_if_already_open('[file join $S M.vrl]')"
        steps
    )TCL"),
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  RunIfPackage\n"
              "exit X node00001 K variable\n"
              "exit F {'S/m.vrl'}\n"
              "-- the file is open already: its window is raised\n"
              "exit\n"
              "fail\n"
              "  wm deiconify [winfo toplevel W]\n"
              "  raise [winfo toplevel W]\n"
              "status 0\n");
}

TEST(ModelLoadingFrontEnd, ACanvasDescriptionIsInjectedOnlyWhenOpeningTextAboveProgramVersion405) {
    // The list is read four values at a time, which makes six rows, each with its own engine and
    // folders. InjectGraphics is defined anew in every row, otherwise the resizing stub of the
    // fifth row would still act in the sixth. There, tk_visible is called back into the engine
    // while it waits for the answer to InjectGraphics. In the filled row ::seen is moved to the
    // end of the transcript, so the preparing load is not printed. resizing_windows(W) has to fail
    // in the end: no window stays listed as being resized.
    EXPECT_EQ(run(R"TCL(
        foreach {version how resized filled} {
            8.0 open_toplevel 0 0  8.1 open_toplevel 0 0  8.05 open_toplevel 0 0  8.1 add 0 0  8.1 open_toplevel 1 0
            8.1 open_toplevel 0 1
        } {
            puts "-- $version $how[expr {$resized ? ", the window resized meanwhile" : ""}][expr {$filled ? ", into a model with components" : ""}]"
            start
            if {$filled} {
                write_file [file join $S one.pl] $one_variable
                call "stick_model_in('$W', $M, '[file join $S one.pl]', add)"
                set ::seen [llength $fe::transcript]
            }
            if {$resized} {
                proc InjectGraphics {window path} { fe::call "tk_visible('$window', 0, 0, 700, 400)" }
            } else {
                proc InjectGraphics {window path} { return "" }
            }
            model m.vrl $version $body
            write_file [file join $S m.vrl.cnv] "canvas"
            show "stick_model_in('$W', $M, '[file join $S m.vrl]', $how)"
            steps
            show "resizing_windows(W)"
            puts "  left in the folder: [glob -nocomplain -tails -directory [file join $fe::tmpdir desktop1] *]"
            puts "  status [fe::finish]"
        }
    )TCL"),
              "-- 8.0 open_toplevel\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n"
              "-- 8.1 open_toplevel\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  InjectGraphics W {TMP/desktop1/model.cnv}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n"
              "-- 8.05 open_toplevel\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  InjectGraphics W {TMP/desktop1/model.cnv}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n"
              "-- 8.1 add\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n"
              "-- 8.1 open_toplevel, the window resized meanwhile\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  InjectGraphics W {TMP/desktop1/model.cnv}\n"
              "  ChangeRegion W 0 0 700 400\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n"
              "-- 8.1 open_toplevel, into a model with components\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  InjectGraphics W {TMP/desktop1/model.cnv}\n"
              "  FillProgressBox translate_cnv {}\n"
              "  TransCnvNames W node00001 node00101\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "fail\n"
              "  left in the folder: \n"
              "  status 0\n");
}

// Each kind of damage is tried twice, once read by the engine itself from bad.txt and once through
// the unpacked copy of bad.vrl, and each attempt yields exactly one Query. Text that breaks the
// syntax is reported as declaration_misparse while the progress box is still open. The random
// bytes and the node/7 record give open_model_failed after the box has closed. That message
// carries the LoadFile answer, yes or none_x, in which the NUL of the reply shows as an
// underscore. The unpacked copies are deleted after a failure as well.
TEST(ModelLoadingFrontEnd, ADamagedFileLeavesTheModelAsItWasWithOneErrorAndTheBoxClosed) {
    // The positions in the messages can be checked by counting in the second line of the text. The
    // head up to name=w has 34 characters. The truncated record has 46, so the end is met at 47.
    // In the unbalanced text the first closing bracket of the record is character 55 and the
    // surplus one 56. With ,value= added, the long integer starts at 42. The first call of pending
    // drains what the good load queued, so that the last one lists only the three entries of the
    // new node00108.
    EXPECT_EQ(run(R"TCL(
        start
        write_file [file join $S good.pl] $one_variable
        show "stick_model_in('$W', $M, '[file join $S good.pl]', add)"
        set before [text_of $M]
        puts "  the model holds v: [string match {*name=v*} $before]"
        steps
        set ::reply "none\0x"
        set head "roots(\[node00002\]).\nnode(node00002,variable,\[\],\[name=w"
        foreach {name text} [list \
            "truncated mid-record" "$head\],\[centre=\[1" \
            "random bytes with NULs" "\x00\x01\xff\x00(garbage\x00" \
            "unbalanced brackets" "$head\],\[centre=\[100,100\]\]))).\n" \
            "a node/7 record" "roots(\[node00002\]).\nnode(node00002,variable,\[\],\[\],\[\],x,y).\n" \
            "an integer of 400 digits" "$head,value=[string repeat 9 400]\],\[centre=\[100,100\]\]).\n" \
        ] {
            foreach file {bad.txt bad.vrl} {
                puts "-- $name in $file"
                write_file [file join $S $file] $text
                show "stick_model_in('$W', $M, '[file join $S $file]', add)"
                steps
                puts "  the same model: [expr {[text_of $M] eq $before}]"
                puts "  left in the folder: [glob -nocomplain -tails -directory [file join $fe::tmpdir desktop1] *]"
            }
        }
        puts "-- with a change pending: that change alone stays pending"
        proc pending {} {
            set entries {}
            while {[fe::call "fetch_update(E)"] eq "exit"} { lappend entries [lindex $fe::bindings 1] }
            puts "  pending: [names [lsort $entries]]"
        }
        pending
        write_file [file join $S bad.txt] "roots(\[node00002\]).\nnode(node00002,variable,\[\],\[\],\[\],x,y).\n"
        show "(N is_new_part_of $M, N has_new_class variable)"
        show "stick_model_in('$W', $M, '[file join $S bad.txt]', add)"
        steps
        pending
    )TCL"),
              "exit\n"
              "  the model holds v: 1\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/good.pl}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "-- truncated mid-record in bad.txt\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  Query {declaration_misparse error(syntax_error(S/bad.txt:2\\ (char:47)\\ unexpected\\ end\\ of\\ file),position(2,47))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- truncated mid-record in bad.vrl\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.vrl}\n"
              "  Query {declaration_misparse error(syntax_error(TMP/desktop1/model.pl:2\\ (char:47)\\ unexpected\\ end\\ of\\ file),position(2,47))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- random bytes with NULs in bad.txt\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  CloseProgressBox\n"
              "  Query {open_model_failed none_x {}} error top {} {ok}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- random bytes with NULs in bad.vrl\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.vrl}\n"
              "  CloseProgressBox\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  Query {open_model_failed yes {}} error top {} {ok}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- unbalanced brackets in bad.txt\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  Query {declaration_misparse error(syntax_error(S/bad.txt:2\\ (char:56)\\ unexpected\\ \\\")\\\"),position(2,56))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- unbalanced brackets in bad.vrl\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.vrl}\n"
              "  Query {declaration_misparse error(syntax_error(TMP/desktop1/model.pl:2\\ (char:56)\\ unexpected\\ \\\")\\\"),position(2,56))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- a node/7 record in bad.txt\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  CloseProgressBox\n"
              "  Query {open_model_failed none_x {}} error top {} {ok}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- a node/7 record in bad.vrl\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.vrl}\n"
              "  CloseProgressBox\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  Query {open_model_failed yes {}} error top {} {ok}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- an integer of 400 digits in bad.txt\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  Query {declaration_misparse error(syntax_error(S/bad.txt:2\\ (char:42)\\ integer\\ too\\ large),position(2,42))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- an integer of 400 digits in bad.vrl\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.vrl}\n"
              "  Query {declaration_misparse error(syntax_error(TMP/desktop1/model.pl:2\\ (char:42)\\ integer\\ too\\ large),position(2,42))} error top {} {abort}\n"
              "  CloseProgressBox\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  the same model: 1\n"
              "  left in the folder: \n"
              "-- with a change pending: that change alone stays pending\n"
              "  pending: {add(graphical_info(node00001,caption_offset,[0,0]))} add(node_refinement(node00001,complete,false))\n"
              "exit N node00108\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/bad.txt}\n"
              "  CloseProgressBox\n"
              "  Query {open_model_failed none_x {}} error top {} {ok}\n"
              "  pending: add(is_node(node00108)) add(node_class(node00108,variable)) add(subsystem(M,node00108))\n"
              "status 0\n");
}

// An inserted variable is moved and renamed where add leaves it alone: v stays at (100,100), the
// first copy becomes v_0 at (10,10) and the second v_1 at (30,10), 20 further right. One go_back
// removes one copy with everything belonging to it. Unlike the add before them, the insertions
// send no ChangeRegion. A refused insertion still answers exit, so the overlap warning and the
// unchanged text are what tell it from a successful one, and anything_done fails because no change
// is left behind.
TEST(ModelLoadingFrontEnd, InsertedTextIsPlacedWithUniqueCaptionsAsOneUndoStepEachOrRefusedWithoutRoom) {
    // parts reads the saved text rather than asking the engine, so it also checks that the change
    // reaches what would be written to disk. Its pattern needs a caption and a centre in the same
    // record, and leaves out variables lacking either. For the refusal, node00090 gets an inner
    // area of only 10 by 10. Its creation queues updates, which are drained before the comparison
    // text is taken; otherwise anything_done at the end could not be put down to the insertion
    // alone. The steps before the refused goal discards older commands.
    EXPECT_EQ(run(R"TCL(
        start
        write_file [file join $S one.pl] $one_variable
        show "stick_model_in('$W', $M, '[file join $S one.pl]', add)"
        steps
        # The variables of the model's saved text: identifier, caption and
        # centre.
        proc parts {} {
            set found {}
            foreach {- id name centre} [regexp -all -inline {node\((node[0-9]+),variable,[^\n]*name=([^],]*)[^\n]*centre=\[([^]]*)\]} [text_of $::M]] {
                lappend found "$id $name ($centre)"
            }
            puts "  [join $found {, }]"
        }
        parts
        foreach round {1 2} {
            puts "-- insertion $round"
            show "stick_model_in('$W', $M, '[file join $S one.pl]', insert(\[0, 0\]))"
            steps
            parts
        }
        puts "-- each insertion is one undo step"
        call "go_back($M)"
        parts
        call "go_back($M)"
        parts
        puts "-- no room: the warning and the model as before"
        show "(node00090 is_new_part_of $M, node00090 has_new_class submodel,
               node00090 has_new_graphical_attribute bounding_box of \[300, 300, 310, 310\],
               node00090 has_new_graphical_attribute internal_extent of \[0, 0, 10, 10\])"
        while {[fe::call "fetch_update(_)"] eq "exit"} {}
        set before [text_of $M]
        steps
        show "stick_model_in('$W', node00090, '[file join $S one.pl]', insert(\[0, 0\]))"
        steps
        puts "  the same model: [expr {[text_of $M] eq $before}]"
        show "anything_done"
    )TCL"),
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/one.pl}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  node00001 v (100,100)\n"
              "-- insertion 1\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/one.pl}\n"
              "  CloseProgressBox\n"
              "  node00001 v (100,100), node00101 v_0 (10,10)\n"
              "-- insertion 2\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/one.pl}\n"
              "  CloseProgressBox\n"
              "  node00001 v (100,100), node00101 v_0 (10,10), node00102 v_1 (30,10)\n"
              "-- each insertion is one undo step\n"
              "  node00001 v (100,100), node00101 v_0 (10,10)\n"
              "  node00001 v (100,100)\n"
              "-- no room: the warning and the model as before\n"
              "exit\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile node00090 {TMP/desktop1/_} {S/one.pl}\n"
              "  CloseProgressBox\n"
              "  Query {overlap insert components} warning top {} {ok}\n"
              "  the same model: 1\n"
              "fail\n"
              "status 0\n");
}

// Only the moves up to pause are replayed by the load; the next waits for a Redo. running_session
// therefore succeeds after the load and fails once go_forward has used the last move. The
// identifiers in the session are not kept: node00005 becomes node00001 in an empty model, but
// node00101 when m.vrl has already supplied node00001. A model file that cannot be loaded gives a
// warning, yet the replay goes on and the goal answers exit. The log then lies in the preferences
// folder, whereas with a loaded model it is m.vrx beside m.vrl.
TEST(ModelLoadingFrontEnd, ASessionFileReplaysItsFirstMoveAfterItsModelFileOrFromItsStartWithoutOne) {
    // The prelude's LoadFile is kept under the name unpack and wrapped, because its file copy
    // would raise a Tcl error for gone.vrl. The wrapper answers missing instead, after which the
    // engine tries to open the file itself and reports bad_access. Relate turns the name in
    // start_with into a path in the folder of the session file, which is why m.vrl is found in S.
    // The progress box is opened and closed twice when a model file is named, as the inner load
    // runs within the outer one.
    EXPECT_EQ(run(R"TCL(
        rename LoadFile unpack
        proc LoadFile {model folder file} {
            return [expr {[file exists $file] ? [unpack $model $folder $file] : "missing"}]
        }
        model m.vrl 10.5 $body
        set move "\[add(is_node(node00005)),add(node_class(node00005,variable)),add(subsystem(node00000,node00005))\].\npause.\n"
        append move "\[add(is_node(node00006)),add(node_class(node00006,stock)),add(subsystem(node00000,node00006))\].\n"
        foreach {name text} [list \
            "without start_with" "$move" \
            "naming a file that cannot be loaded" "start_with('gone.vrl').\n$move" \
            "naming a model file" "start_with('m.vrl').\n$move" \
        ] {
            puts "-- $name"
            start
            write_file [file join $S s.ssn] $text
            show "stick_model_in('$W', $M, '[file join $S s.ssn]', open_toplevel)"
            steps
            puts "  nodes: [regexp -all -inline {node\(node[0-9]+,[a-z]+} [text_of $M]]"
            show "get_model_file($M, F)"
            show "findall(F, autosave_file_is($M, F), Logs)"
            show "running_session($M, _, _)"
            call "go_forward($M)"
            puts "  after a Redo: [regexp -all -inline {node\(node[0-9]+,[a-z]+} [text_of $M]]"
            show "running_session($M, _, _)"
            puts "  status [fe::finish]"
        }
    )TCL"),
              "-- without start_with\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/s.ssn}\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  CloseProgressBox\n"
              "  nodes: node(node00001,variable\n"
              "fail\n"
              "exit F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit\n"
              "  after a Redo: node(node00001,variable node(node00002,stock\n"
              "fail\n"
              "  status 0\n"
              "-- naming a file that cannot be loaded\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/s.ssn}\n"
              "  Relate {S/s.ssn} {gone.vrl}\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/gone.vrl}\n"
              "  Query {bad_access error(existence_error(source_sink,S/gone.vrl),context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  CloseProgressBox\n"
              "  nodes: node(node00001,variable\n"
              "fail\n"
              "exit F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit\n"
              "  after a Redo: node(node00001,variable node(node00002,stock\n"
              "fail\n"
              "  status 0\n"
              "-- naming a model file\n"
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/s.ssn}\n"
              "  Relate {S/s.ssn} {m.vrl}\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/m.vrl}\n"
              "  file delete -force {TMP/desktop1/model.pl}\n"
              "  file delete -force {TMP/desktop1/model.cnv}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  CloseProgressBox\n"
              "  nodes: node(node00001,variable node(node00101,variable\n"
              "exit F {'S/m.vrl'}\n"
              "exit F _ Logs {['S/m.vrx']}\n"
              "exit\n"
              "  after a Redo: node(node00001,variable node(node00101,variable node(node00102,stock\n"
              "fail\n"
              "  status 0\n");
}

// A session's moves become steps of a top-level model's ring and log: a
// session file loaded into a submodel is refused, and the submodel gets
// no ring, session or log of its own.
TEST(ModelLoadingFrontEnd, ASessionFileIsNeverReplayedIntoASubmodel) {
    // Both ways of opening are tried, and neither may leave a trace. The set-up creates node00090
    // with call, so its answer is not printed, then drains the queued updates and discards the
    // commands sent so far. Afterwards a failing fetch_update proves that the refusal queued
    // nothing, and the other four goals fail because no ring, session, log or file is recorded for
    // the submodel. The refusal comes after LoadFile has been asked, so the progress box is opened
    // and has to be closed again. No question is put to the user.
    EXPECT_EQ(run(R"TCL(
        start
        write_file [file join $S s.ssn] "\[add(is_node(node00005)),add(node_class(node00005,variable)),add(subsystem(node00000,node00005))\].\n"
        call "(node00090 is_new_part_of $M, node00090 has_new_class submodel,
              node00090 has_new_graphical_attribute bounding_box of \[300, 300, 310, 310\],
              node00090 has_new_graphical_attribute internal_extent of \[0, 0, 10, 10\])"
        while {[fe::call "fetch_update(_)"] eq "exit"} {}
        set before [text_of $M]
        steps
        foreach how {open_toplevel add} {
            show "stick_model_in('$W', node00090, '[file join $S s.ssn]', $how)"
            steps
            puts "  the same model: [expr {[text_of $M] eq $before}], pending: [fe::call "fetch_update(_)"],\
                  ring: [fe::call "saved_state(node00090, current, _)"],\
                  session: [fe::call "running_session(node00090, _, _)"],\
                  log: [fe::call "autosave_file_is(node00090, _)"], file: [fe::call "get_model_file(node00090, _)"]"
        }
    )TCL"),
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile node00090 {TMP/desktop1/_} {S/s.ssn}\n"
              "  CloseProgressBox\n"
              "  the same model: 1, pending: fail, ring: fail, session: fail, log: fail, file: fail\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile node00090 {TMP/desktop1/_} {S/s.ssn}\n"
              "  CloseProgressBox\n"
              "  the same model: 1, pending: fail, ring: fail, session: fail, log: fail, file: fail\n"
              "status 0\n");
}

// The first load of 50000 variables fits; the same text again would bring the model to 100000 of
// them, and this is refused. Through stick_model_in the store_full warning comes while the
// progress box is open, and the box is closed after it. Calling ryn_merge directly gives the same
// warning without a box, so the check belongs to the merge and not to the window handling around
// it. Both goals fail, and comparing the saved text shows that no part of the second copy was left
// in the model.
TEST(ModelLoadingFrontEnd, AMergeThatWouldPassTheStoreBoundIsRefusedAndChangesNothing) {
    // The records are generated with distinct identifiers and captions, from node00001 with v1 to
    // node50000 with v50000, so the first load meets no clash. All of them are listed in roots,
    // and they have no centre. Counting the records that begin a line in the saved text confirms
    // that 50000 really arrived, without which the refusal that follows would prove nothing. The
    // comparison text is taken after the first load and used once, after both attempts, so it
    // covers the two together.
    EXPECT_EQ(run(R"TCL(
        set ids {}
        set nodes {}
        for {set i 1} {$i <= 50000} {incr i} {
            set id [format node%05d $i]
            lappend ids $id
            append nodes "node($id,variable,\[\],\[name=v$i\],\[\]).\n"
        }
        write_file [file join $S big.pl] "source(program='RYN',version= 10.5,date='d').\nroots(\[[join $ids ,]\]).\nproperties(\[\]).\n$nodes"
        start
        show "stick_model_in('$W', $M, '[file join $S big.pl]', add)"
        steps
        set before [text_of $M]
        puts "  nodes saved: [regexp -all {\nnode\(} $before]"
        puts "-- the same text again"
        show "stick_model_in('$W', $M, '[file join $S big.pl]', add)"
        steps
        show "ryn_merge($M, '[file join $S big.pl]', V, no, Mapping)"
        steps
        puts "  the same model: [expr {[text_of $M] eq $before}]"
    )TCL"),
              "exit\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/big.pl}\n"
              "  CloseProgressBox\n"
              "  ChangeRegion W 0 0 800 480\n"
              "  nodes saved: 50000\n"
              "-- the same text again\n"
              "fail\n"
              "  OpenProgressBox W\n"
              "  LoadFile M {TMP/desktop1} {S/big.pl}\n"
              "  Query {store_full 100001 0} warning top {} {ok}\n"
              "  CloseProgressBox\n"
              "fail\n"
              "  Query {store_full 100001 0} warning top {} {ok}\n"
              "  the same model: 1\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
