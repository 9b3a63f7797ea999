// The session start end to end: the probe, started by the test front end,
// works on the first model and window its start made.  The start's
// commands in order; each kind of file named at start; and a killed
// session brought back by naming its log at the next start.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `call GOAL` sends the goal, its line breaks joined; `show GOAL` prints
// the answer and its bindings.  `start` starts the engine in fresh folders
// (`restart` in those of the run killed before) and keeps the first model
// and window its MakeDesktopNode reply named in ::M and ::W.  `steps`
// prints the start's commands after that reply, up to its end: the load,
// RunIfPackage, FixSize, the questions, the log's existence and the
// window cleared for a redraw, with the first window as W, the first model
// as M and the scratch folder as S.  `sent` prints and forgets the
// questions, Save, Undo and Redo abilities and cleared windows recorded.
// `text_of MODEL` is the model text ryn_save/5 writes, its identifiers
// replaced by <caption> for nodes, by <from-to> for arcs and by TOP for
// the model's own name; `drawn_text` is that text once the first window
// is drawn again, which gives components the drawing's defaults.  Drawing
// commands are answered empty.  Questions answer $::answer to
// offer_restore and ok to the rest.
const std::string prelude = R"TCL(
    set fe::keep_start_model 1
    set S [fe::run_folder start-X\u00e9]
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc names {text} { return [string map [list $::W W $::M M] [fe::name_paths $text $::S S $fe::prefsdir PREFS]] }
    proc show {goal} { fe::show $goal names }
    proc call {goal} { return [fe::call [regsub -all {\s*\n\s*} $goal " "]] }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} {
        lappend fe::calls [list Query $message $icon $buttons]
        if {[lindex $message 0] eq "offer_restore"} { return $::answer }
        return ok
    }
    set answer apply
    fe::stub UpdateAbility ""
    fe::stub ClearWindow ""
    fe::stub AlterModel ""
    fe::stub FillProgressBox ""
    rename unknown fe::tcl_unknown
    proc unknown {args} { return "" }
    proc begin {} {
        set fe::calls {}
        set fe::transcript {}
        set first [fe::start $::ENGINE]
        lassign $::fromProlog ::M ::W
        if {$first ne "exit"} { puts "start answered: $first" }
    }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        begin
    }
    proc restart {} { begin }
    proc steps {} {
        set from [lsearch -exact $fe::transcript "< result:$::fromProlog"]
        foreach line [lrange $fe::transcript $from+1 end] {
            if {[regexp {^> send_tcl_cmd (RunIfPackage|FixSize|Query|ClearWindow|StickModelIn|file exists)} $line]} {
                puts "  [names [string range $line 15 end]]"
            }
        }
    }
    proc sent {} {
        foreach c $fe::calls {
            if {[lindex $c 0] in {Query UpdateAbility ClearWindow}} { puts "  > [names $c]" }
        }
        set fe::calls {}
    }
    proc text_of {model} { return [fe::text_by_captions $model [file join $::S text.pl]] }
    proc drawn_text {} {
        call "redraw_window('$::W')"
        return [text_of $::M]
    }
)TCL";

std::string run(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(SessionStartFrontEnd, HandshakeFunctionListFirstModelAndWindowThenFixSizeInSelectAndPeruse) {
    EXPECT_EQ(run(R"TCL(
        start
        foreach line $fe::transcript {
            if {[regexp {^> send_tcl_cmd (ControlDraw|set|glob|MakeDesktopNode|FixSize)|^< call:} $line]} {
                puts "  [fe::name_paths [names $line] $fe::prefsdir PREFS $::VORELA_PATH INSTALL]"
            }
        }
        puts "model and window: [names $::fromProlog]"
        show "(get_mode(Mode), get_phase(Phase), shows_model(W, M))"
        puts "-- the function list: the built-in ones, the libraries being empty"
        set defs $::equation(fnDefs)
        puts "  first: [lindex $defs 0]"
        unset ::equation(fnDefs)
        call {pass_functions([])}
        puts "  as pass_functions(\[\]) gives: [expr {$::equation(fnDefs) eq $defs}]"
    )TCL"),
              "  > send_tcl_cmd ControlDraw {engine 1.0}\n"
              "  > send_tcl_cmd set ::VORELA_PATH\n"
              "  > send_tcl_cmd glob -nocomplain {INSTALL/Functions//*}\n"
              "  > send_tcl_cmd glob -nocomplain {PREFS/Functions//*}\n"
              "  > send_tcl_cmd MakeDesktopNode\n"
              "  < call:tk_make_desktop_node(0)\n"
              "  > send_tcl_cmd FixSize W\n"
              "model and window: M W\n"
              "exit Mode select Phase peruse W 'W' M M\n"
              "-- the function list: the built-in ones, the libraries being empty\n"
              "  first: {Built-in {Arithmetic}} internal abs (int) returns int\n"
              "  as pass_functions([]) gives: 1\n"
              "status 0\n");
}

// Each case names a file at start, makes the files it needs in the scratch
// folder S, and may have the front end ask for a hidden first window.  A
// log holds one record for the model that wrote it (node00099), setting a
// key `first` on it.
TEST(SessionStartFrontEnd, EachKindOfStartFileIsLoadedOrCheckedForALogAndTheEngineGoesOn) {
    EXPECT_EQ(run(R"TCL(
        set record "\[top_level_is(node00099),add(node_refinement(node00099,first,1))\].\n"
        set cases [list \
            "no start file" {} {} apply \
            "a model file: the loader fails" m.vrl {} apply \
            "upper-case .VRX is a model file" a.VRX {a.vrx a.VRX} apply \
            "a log that is not there" x.vrx {} apply \
            "a log, applied" x.vrx x.vrx apply \
            "a log, ignored" x.vrx x.vrx ignore \
            "a folder at the log's name" x.vrx {} apply \
            "a hidden first window and a log, applied" x.vrx x.vrx apply \
        ]
        foreach {name file logs answer} $cases {
            puts "-- $name"
            file delete -force {*}[glob -nocomplain [file join $S *]]
            foreach log $logs { write_file [file join $S $log] $record }
            if {$name eq "a folder at the log's name"} { file mkdir [file join $S x.vrx] }
            if {[string match "a hidden*" $name]} {
                proc MakeDesktopNode {} { fe::quietly { fe::call "tk_make_desktop_node(1)" }; return $::fromProlog }
            }
            set fe::startfile [expr {$file eq "" ? "" : [file join $S $file]}]
            start
            steps
            puts "  window: [string match dummy* $W]"
            show "(findall(K-V, get_av_pair(M, 0, K, V), Pairs), findall(F, autosave_file_is(M, F), Logs))"
            show "(get_mode(Mode), get_phase(Phase))"
            foreach log $logs { puts "  $log there: [file exists [file join $S $log]]" }
            puts "  status [fe::finish]"
        }
    )TCL"),
              "-- no start file\n"
              "  FixSize W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  status 0\n"
              "-- a model file: the loader fails\n"
              "  Query {bad_access error(existence_error(source_sink,S/m.vrl),context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}\n"
              "  FixSize W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  status 0\n"
              "-- upper-case .VRX is a model file\n"
              "  Query {open_model_failed {} {}} error top {} {ok}\n"
              "  FixSize W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  a.vrx there: 1\n"
              "  a.VRX there: 1\n"
              "  status 0\n"
              "-- a log that is not there\n"
              "  FixSize W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  status 0\n"
              "-- a log, applied\n"
              "  FixSize W\n"
              "  Query {offer_restore} question top {} {ignore apply}\n"
              "  ClearWindow W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0',first-1]} F _ Logs {['S/x.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  x.vrx there: 1\n"
              "  status 0\n"
              "-- a log, ignored\n"
              "  FixSize W\n"
              "  Query {offer_restore} question top {} {ignore apply}\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  x.vrx there: 0\n"
              "  status 0\n"
              "-- a folder at the log's name\n"
              "  FixSize W\n"
              "  window: 0\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0']} F _ Logs {['PREFS/desktop1.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  status 0\n"
              "-- a hidden first window and a log, applied\n"
              "  Query {offer_restore} question top {} {ignore apply}\n"
              "  window: 1\n"
              "exit K _ V _ M _ Pairs {[name-desktop1,fill_colour-'#e0e0e0',first-1]} F _ Logs {['S/x.vrx']}\n"
              "exit Mode select Phase peruse\n"
              "  x.vrx there: 1\n"
              "  status 0\n");
}

// The front end plays the loader (a probe tool) and the session start is
// run again for each file: a file that loads is followed by RunIfPackage,
// one that fails is passed over; either way FixSize comes last.
TEST(SessionStartFrontEnd, TheLoaderGetsTheFirstWindowAndModelAndRunIfPackageFollowsALoad) {
    EXPECT_EQ(run(R"TCL(
        start
        call load_start_files_through_front_end
        proc StickModelIn {window model file how} { return $::loads }
        foreach {file loads} {a.VRX 1 m.vrl 0 a.vrx 1} {
            puts "-- $file, loading: $loads"
            set fe::startfile [file join $S $file]
            set fe::transcript {}
            puts "  [call {kickoff('engine 1.0')}]"
            lassign $::fromProlog ::M ::W
            steps
        }
    )TCL"),
              "-- a.VRX, loading: 1\n"
              "  exit\n"
              "  StickModelIn W M {S/a.VRX} open_toplevel\n"
              "  RunIfPackage\n"
              "  FixSize W\n"
              "-- m.vrl, loading: 0\n"
              "  exit\n"
              "  StickModelIn W M {S/m.vrl} open_toplevel\n"
              "  FixSize W\n"
              "-- a.vrx, loading: 1\n"
              "  exit\n"
              "  FixSize W\n"
              "status 0\n");
}

// Run 1 works on its first model: three moves and one Undo, its text kept,
// and the engine killed.  Run 2 names run 1's log at start and restores
// it; Undo then takes back the last restored record, run 1's Undo.  Run 3
// ignores the log, and run 4 is asked nothing.
TEST(SessionStartFrontEnd, AKilledSessionComesBackThroughItsLogNamedAtStartAndCanBeSteppedBack) {
    EXPECT_EQ(run(R"TCL(
        start
        set fe::bindings {}
        call "autosave_file_is($M, F)"
        set log [lindex $fe::bindings 1]
        call "(make_node($M, variable, A), A has_new_graphical_attribute centre of \[10, 10\],
               make_node($M, variable, B), B has_new_graphical_attribute centre of \[60, 10\],
               finish_move($M, 1))"
        call "(A has_class_refinement name of variable1, B has_class_refinement name of variable2,
               L is_new_connector from A to B, L has_new_type influence, finish_move($M, 1))"
        call "(A has_class_refinement name of variable1,
               A has_changed_graphical_attribute centre to \[30, 40\],
               A has_changed_class_refinement name of moved, finish_move($M, 1))"
        set before_undo [drawn_text]
        puts "undo: [call "go_back($M)"]"
        set text1 [drawn_text]
        puts "undo changed the text: [expr {$text1 ne $before_undo}]"
        puts $text1
        puts "run 1: [fe::kill]"
        puts "-- run 2: the log named at start, applied"
        set fe::startfile [string trim $log ']
        restart
        sent
        puts "same text: [expr {[text_of $M] eq $text1}]"
        show "get_save_status($M, S)"
        show "go_back($M)"
        puts "text before the last record: [expr {[drawn_text] eq $before_undo}]"
        puts "run 2: [fe::kill]"
        puts "-- run 3: ignored"
        set answer ignore
        restart
        sent
        puts "log there: [file exists $fe::startfile]"
        puts "run 3: [fe::kill]"
        puts "-- run 4"
        restart
        sent
    )TCL"),
              "undo: exit\n"
              "undo changed the text: 1\n"
              "source(program='RYN',version= 10.8,date=d).\n"
              "\n"
              "roots([<variable1>,<variable2>]).\n"
              "\n"
              "properties([fill_colour-'#e0e0e0',name-TOP]).\n"
              "\n"
              "node(<variable1>,variable,[],[complete=false,name=variable1],[caption_offset=[0,0],centre=[10,10]]).\n"
              "node(<variable2>,variable,[],[name=variable2],[caption_offset=[0,0],centre=[60,10]]).\n"
              "\n"
              "arc(<<variable1>-<variable2>>,<variable1>,<variable2>,influence,[attached=[]],[]).\n"
              "\n"
              "run 1: killed SIGKILL\n"
              "-- run 2: the log named at start, applied\n"
              "  > UpdateAbility W undo edit Undo 0\n"
              "  > UpdateAbility W redo edit Redo 0\n"
              "  > UpdateAbility W save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "  > UpdateAbility W save file Save 1\n"
              "  > UpdateAbility W undo edit Undo 1\n"
              "  > UpdateAbility W redo edit Redo 0\n"
              "  > ClearWindow W\n"
              "same text: 1\n"
              "exit S risky\n"
              "exit\n"
              "text before the last record: 1\n"
              "run 2: killed SIGKILL\n"
              "-- run 3: ignored\n"
              "  > UpdateAbility W undo edit Undo 0\n"
              "  > UpdateAbility W redo edit Redo 0\n"
              "  > UpdateAbility W save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "log there: 0\n"
              "run 3: killed SIGKILL\n"
              "-- run 4\n"
              "  > UpdateAbility W undo edit Undo 0\n"
              "  > UpdateAbility W redo edit Redo 0\n"
              "  > UpdateAbility W save file Save 0\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
