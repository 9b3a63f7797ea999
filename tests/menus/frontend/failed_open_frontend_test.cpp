// A File > open that fails or is refused, end to end: the model keeps the
// file it had before (none after File > new), its window's title says so,
// and File > save then asks for a name, so that what the failed load left
// behind never replaces the file it could not open.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `start` starts the engine (M shown in W), `g GOAL` sends a goal and
// prints it with its answer, `add CLASS X Y` adds a component to W.
// `steps` prints the front-end commands of interest sent since the last
// call, paths under the scratch folder as S.  ::choices answers ChooseFile
// (an empty answer cancels); Query answers its first button.
const std::string prelude = R"TCL(
    set fe::keep_start_model 1
    set S [fe::run_folder failedopen-X\u00e9]
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0 flowRouting 0 infRouting 0 roleRouting 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc ExpandMessage {key} { return $key }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc GetText {w element} { return /no_caption/ }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} {
        lappend ::queries [lindex $message 0]
        return [lindex $buttons 0]
    }
    set choices {}
    proc ChooseFile {args} {
        lappend ::queries ChooseFile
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
    proc names {text} { return [string map [list $::W W $::M M $::S S] $text] }
    proc g {goal} { puts "[names $goal]: [fe::call $goal]" }
    proc add {class x y} {
        fe::call "tk_menu_select($class, from_box)"
        fe::call "tk_click('$::W', $x, $y, 0)"
        fe::call "tk_unclick(0, 0)"
    }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        set fe::transcript {}
        fe::start $::ENGINE
        lassign $::fromProlog ::M ::W
        set ::seen [llength $fe::transcript]
        set ::queries {}
    }
    proc steps {} {
        foreach line [lrange $fe::transcript $::seen end] {
            if {[regexp {^> send_tcl_cmd (ChangeParentTitle .*)} [names $line] -> command]} { puts "  $command" }
        }
        set ::seen [llength $fe::transcript]
        if {$::queries ne ""} { puts "  asked: $::queries" }
        set ::queries {}
    }
    proc bytes {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc file_of {model} {
        if {[fe::call "get_model_file($model, F)"] ne "exit"} { return none }
        return [names [string trim [lindex $fe::bindings 1] ']]
    }
    proc counters {n} {
        foreach kind {node arc} { fe::call "retractall(genint($kind, _)), assertz(genint($kind, $n))" }
    }
)TCL";

std::string run(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The good file is saved and emptied by File > new, then File > open of a
// file that fails is tried in W: a packed file whose model text does not
// read, or the good file itself with no identifier left for a merge beside
// a second model.  The model is left with no file and its title says
// "unsaved"; a compartment and File > save then ask for a name, and the
// good file keeps its bytes.
TEST(FailedOpenFrontEnd, AFailedOpenLeavesTheFileTheModelHadAndSaveAsksForAName) {
    EXPECT_EQ(run(R"TCL(
        proc case {how} {
            puts "-- $how"
            start
            add compartment 100 100
            add variable 300 300
            set good [file join $::S good.vrl]
            set ::choices [list $good]
            fe::call "tk_menu('$::W', file, save_as)"
            set kept [bytes $good]
            set ::seen [llength $fe::transcript]
            set ::queries {}
            g "tk_menu('$::W', file, new)"
            steps
            if {$how eq "no identifier left"} {
                fe::call "tk_menu('$::W', file, new_toplevel)"
                lassign $::fromProlog m2 w2
                fe::call "tk_menu_select(variable, from_box)"
                fe::call "tk_click('$w2', 100, 100, 0)"
                fe::call "tk_unclick(0, 0)"
                fe::hold_every_identifier
                counters 65534
                set ::choices [list $good]
            } else {
                set bad [file join $::S bad.vrl]
                set f [open $bad wb]; puts $f "this is no model text ((("; close $f
                set ::choices [list $bad]
            }
            set ::seen [llength $fe::transcript]
            set ::queries {}
            g "tk_menu('$::W', file, open)"
            puts "  file: [file_of $::M]"
            steps
            fe::call "retractall(running_session(elsewhere, _, _))"
            add compartment 200 200
            set ::choices {{}}
            g "tk_menu('$::W', file, save)"
            steps
            puts "  the good file unchanged: [expr {[bytes $good] eq $kept}]"
            fe::finish
        }
        foreach how {"model text that does not read" "no identifier left"} { case $how }
    )TCL"),
              "-- model text that does not read\n"
              "tk_menu('W', file, new): exit\n"
              "  ChangeParentTitle W {desktop1 (model: unsaved)} {{#e0e0e0}}\n"
              "tk_menu('W', file, open): exit\n"
              "  file: none\n"
              "  ChangeParentTitle W {desktop1 (model: unsaved)} {{#e0e0e0}}\n"
              "  asked: ChooseFile open_model_failed\n"
              "tk_menu('W', file, save): exit\n"
              "  asked: ChooseFile\n"
              "  the good file unchanged: 1\n"
              "-- no identifier left\n"
              "tk_menu('W', file, new): exit\n"
              "  ChangeParentTitle W {desktop1 (model: unsaved)} {{#e0e0e0}}\n"
              "tk_menu('W', file, open): exit\n"
              "  file: none\n"
              "  ChangeParentTitle W {desktop1 (model: unsaved)} {{#e0e0e0}}\n"
              "  asked: ChooseFile identifiers_used_up\n"
              "tk_menu('W', file, save): exit\n"
              "  asked: ChooseFile\n"
              "  the good file unchanged: 1\n");
}

}  // namespace
}  // namespace eng::testing
