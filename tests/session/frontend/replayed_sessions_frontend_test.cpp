// A model built by File > run_session comes back from its own log, played
// by the modeller at the screen on real canvases (tests/frontend/
// modeller.tcl), each engine a process of its own on the same folders.
// Engine A adds three variables and exports the session; engine B, fresh,
// runs the session in its first window, Redo after Redo until the replay
// ends, adds two variables and is killed; engines C and D, one after the
// other, each restore B's log named at start and read the model and the
// canvas back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `engine ?LOG?` kills the engine running, if any, and starts a fresh one
// on the same folders, LOG (a file of the preferences folder) named at
// start; its first model and window are ::m and ::c.  `answers` prints
// the person's gestures that answered anything but exit.  `text_of` is the
// model text ryn_save/5 writes, each node named by its caption, each arc
// by its ends and the model's own name as TOP.  `export_session SAVED`
// is engine A: the model saved to m0.vrl first when SAVED, three
// variables, the session exported to a.ssn; ::head and ::records are then
// the session's lines before its first change record and its change
// records.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    set fe::query_answer(offer_restore) apply
    set models [fe::run_folder replayed-X\u00e9]
    proc Relativize {from to} { return [file tail $to] }
    proc Relate {from relative} { return [file join [file dirname $from] $relative] }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
    proc binding {goal} { return [lindex [person::ask $goal] end] }
    proc answers {} {
        set faults $person::faults
        set person::faults {}
        return [expr {$faults eq {} ? "exit" : [join $faults "; "]}]
    }
    proc engine {{log ""}} {
        if {$fe::chan ne ""} { fe::kill }
        foreach w [winfo children .] { destroy $w }
        set fe::startfile [expr {$log eq "" ? "" : [file join $fe::prefsdir $log]}]
        set person::warnings {}
        fe::start $::ENGINE
        lassign $person::desktop ::m ::c
    }
    proc text_of {} {
        set path [file join $::models text.pl]
        fe::call "ryn_save('$path', $::m, d, no, yes)"
        set text [read_file $path]
        set map {}
        foreach {- id name} [regexp -all -inline {node\((node[0-9]+),[a-z_]+,\[[^]]*\],\[(?:[^]]*,)?name=([^],]+)} $text] {
            lappend map $id <$name>
        }
        set text [string map $map $text]
        set map {}
        foreach {- id from to} [regexp -all -inline {arc\((arc[0-9]+),([^,]+),([^,]+),} $text] {
            lappend map $id <$from-$to>
        }
        regsub {name-desktop[0-9]*} [string map $map $text] {name-TOP} text
        return $text
    }
    proc export_session {saved} {
        engine
        if {$saved} {
            set person::files [list [file join $::models m0.vrl]]
            person::menu $::c file save_as
        }
        foreach x {100 200 300} {
            person::tool variable
            person::click $::c $x 100
        }
        set person::files [list [file join $::models a.ssn]]
        person::menu $::c file export_session
        set ::head {}
        set ::records {}
        foreach line [split [string trimright [read_file [file join $::models a.ssn]] \n] \n] {
            if {[string index $line 0] eq "\["} { lappend ::records $line } else { lappend ::head $line }
        }
    }
)TCL";

struct Session {
    const char* name;
    bool saved;         // the model saved before its moves: the session starts with its file
    const char* makes;  // Tcl: the session file's lines, ::lines, from ::head and ::records
    const char* replay;  // what B's replay gave: the variables, and the Redos that failed
};

void PrintTo(const Session& s, std::ostream* out) { *out << s.name; }

class ReplayedSession : public ::testing::TestWithParam<Session> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(ReplayedSession, ComesBackWholeFromItsLogTwiceInARow) {
    const Session& s = GetParam();
    const FrontEndRun run = run_visual_front_end(
        prelude + "export_session " + (s.saved ? "1" : "0") + "\n" + s.makes + R"TCL(
        write_file [file join $models a.ssn] [join $lines \n]\n
        file delete [file join $models m0.vrl] [file join $models m0.vrx]
        engine
        set person::files [list [file join $models a.ssn]]
        person::menu $c file run_session
        set redos {}
        while {[llength $redos] < 9 && [fe::call "running_session($m, _, _)"] eq "exit"} {
            lappend redos [fe::call "tk_redo(0, \['$c'\])"]
        }
        set variables [llength [regexp -all -inline {name=variable} [text_of]]]
        puts "replayed: $variables variables, Redo answered {$redos} [answers]"
        foreach x {100 200} {
            person::tool variable
            person::click $c $x 300
        }
        set text [text_of]
        set log [file tail [string trim [binding "autosave_file_is($m, F)"] ']]
        foreach restore {first second} {
            engine $log
            puts "$restore restore: the model as B left it [expr {[text_of] eq $text}],\
                  [person::check $c $m $restore; answers], told $person::warnings"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("replayed: ") + s.replay +
                              "\n"
                              "first restore: the model as B left it 1, exit, told offer_restore\n"
                              "second restore: the model as B left it 1, exit, told offer_restore\n");
}

INSTANTIATE_TEST_SUITE_P(
    RunSession, ReplayedSession,
    ::testing::Values(
        // The export of a model never saved: a copy of its log, one step.
        Session{"ANeverSavedModelsExport", false, "set lines [concat $head $records]\n",
                "3 variables, Redo answered {} exit"},
        // A session whose start_with names a model file that is gone: its
        // moves replayed into the empty model.
        Session{"ASessionWhoseModelFileIsGone", true, "set lines [concat $head $records]\n",
                "3 variables, Redo answered {} exit"},
        // Made by hand, a pause after each move: one step per Redo.
        Session{"AHandMadeSessionThatPausesAfterEachMove", false,
                "set lines $head\nforeach r $records { lappend lines $r pause. }\n",
                "3 variables, Redo answered {exit exit exit} exit"},
        // A record no replay obeys ends the replay at the step that holds
        // it, which is left out whole.
        Session{"ASessionFailingAtItsFirstStep", false, "set lines [concat $head undo. $records]\n",
                "0 variables, Redo answered {} exit"},
        Session{"ASessionFailingAtItsMiddleStep", false,
                "set lines [concat $head [lindex $records 0] pause. undo. [lrange $records 1 end]]\n",
                "1 variables, Redo answered {fail} exit"},
        Session{"ASessionFailingAtItsLastStep", false,
                "set lines [concat $head [lindex $records 0] pause. [lindex $records 1] pause. "
                "[lindex $records 2] undo.]\n",
                "2 variables, Redo answered {exit fail} exit"}),
    [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
