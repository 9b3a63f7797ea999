// A model built by File > run_session comes back from its own log, played
// by the modeller at the screen on real canvases (tests/frontend/
// modeller.tcl), each engine a process of its own on the same folders.
// Engine A adds three variables and exports the session; engine B, fresh,
// runs the session in its first window, Redo after Redo until the replay
// ends, adds two variables and is killed; engines C and D, one after the
// other, each restore B's log named at start and read the model and the
// canvas back.  A session that stops short tells the person why, the
// record it stopped at numbered in the file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

struct Session {
    const char* name;
    bool saved;         // the model saved before its moves: the session starts with its file
    const char* makes;  // Tcl: the session file's lines, ::lines, from ::head and ::records
    const char* replay;  // what B's replay gave: its variables, what each Redo answered, what B was told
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
        modeller_engines + "export_session " + (s.saved ? "1" : "0") + "\n" + s.makes + R"TCL(
        write_file [file join $models a.ssn] [join $lines \n]\n
        file delete [file join $models m0.vrl] [file join $models m0.vrx]
        engine
        set person::files [list [file join $models a.ssn]]
        set calls [llength $fe::calls]
        person::menu $c file run_session
        set redos {}
        while {[llength $redos] < 9 && [fe::call "running_session($m, _, _)"] eq "exit"} {
            lappend redos [fe::call "tk_redo(0, \['$c'\])"]
        }
        set variables [llength [regexp -all -inline {name=variable} [text_of $m]]]
        set told {}
        foreach call [lrange $fe::calls $calls end] {
            if {[lindex $call 0] ne "Query"} continue
            set message [lindex $call 1]
            set key [lindex $message 0]
            if {[regexp {^session_stopped .*record\((\d+),(\w+)} $message -> n reason]} {
                set key "$key at $n, $reason"
            }
            lappend told $key
        }
        puts "replayed: $variables variables, Redo answered {$redos}, told {$told} [answers]"
        foreach x {100 200} {
            person::tool variable
            person::click $c $x 300
        }
        set text [text_of $m]
        set log [file tail [string trim [binding "autosave_file_is($m, F)"] ']]
        foreach restore {first second} {
            engine $log
            puts "$restore restore: the model as B left it [expr {[text_of $m] eq $text}],\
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
                "3 variables, Redo answered {}, told {} exit"},
        // A session whose start_with names a model file that is gone: its
        // moves replayed into the empty model.
        Session{"ASessionWhoseModelFileIsGone", true, "set lines [concat $head $records]\n",
                "3 variables, Redo answered {}, told {bad_access} exit"},
        // Made by hand, a pause after each move: one step per Redo.
        Session{"AHandMadeSessionThatPausesAfterEachMove", false,
                "set lines $head\nforeach r $records { lappend lines $r pause. }\n",
                "3 variables, Redo answered {exit exit exit}, told {} exit"},
        // A record no replay obeys ends the replay at the step that holds
        // it, which is left out whole.
        Session{"ASessionFailingAtItsFirstStep", false, "set lines [concat $head undo. $records]\n",
                "0 variables, Redo answered {}, told {{session_stopped at 2, unknown_record}} exit"},
        Session{"ASessionFailingAtItsMiddleStep", false,
                "set lines [concat $head [lindex $records 0] pause. undo. [lrange $records 1 end]]\n",
                "1 variables, Redo answered {fail}, told {{session_stopped at 4, unknown_record}} exit"},
        Session{"ASessionFailingAtItsLastStep", false,
                "set lines [concat $head [lindex $records 0] pause. [lindex $records 1] pause. "
                "[lindex $records 2] undo.]\n",
                "2 variables, Redo answered {exit fail}, told {{session_stopped at 7, unknown_record}} exit"},
        // A record cut short, which the reader cannot read, where no pause
        // comes between: the run_session reads it itself, and its one step
        // is left out whole.
        Session{"ASessionWhoseSecondRecordIsCutShort", false,
                "set lines [concat $head [lindex $records 0] [list [string range [lindex $records 1] 0 end-9]] "
                "[lrange $records 2 end]]\n",
                "0 variables, Redo answered {}, told {{session_stopped at 3, error}} exit"},
        // The same a pause after each move: the Redo that reads it fails.
        Session{"APausedSessionWhoseSecondRecordIsCutShort", false,
                "set lines [concat $head [lindex $records 0] pause. [list [string range [lindex $records 1] 0 end-9]] "
                "pause. [lindex $records 2] pause.]\n",
                "1 variables, Redo answered {fail}, told {{session_stopped at 4, error}} exit"}),
    [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

// A resize of B's window waiting when the session starts is the model's
// own as the replay begins: the log that the replay starts holds it, and
// each restore gives the drawing area back with the model.
TEST(ReplayedSessionAfterAResize, ComesBackWithTheResizedAreaTwiceInARow) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        export_session 0
        engine
        person::send "tk_resize_top_win('$c', 1000, 700)"
        set person::files [list [file join $models a.ssn]]
        person::menu $c file run_session
        person::tool variable
        person::click $c 100 300
        set text [text_of $m]
        set area [binding "get_shape($m, bounding_box, B)"]
        set log [file tail [string trim [binding "autosave_file_is($m, F)"] ']]
        puts "replayed: $area [answers]"
        foreach restore {first second} {
            engine $log
            puts "$restore restore: the model as B left it [expr {[text_of $m] eq $text}],\
                  area [binding "get_shape($m, bounding_box, B)"], [person::check $c $m $restore; answers]"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "replayed: [0,0,1000,700] exit\n"
              "first restore: the model as B left it 1, area [0,0,1000,700], exit\n"
              "second restore: the model as B left it 1, area [0,0,1000,700], exit\n");
}

// Engine A: two variables, File > new (its question answered abandon) and
// Undo, which gives them back; the session exported.  Engine B replays it
// in an empty window and gets the model A exported, which Undo and Redo
// take away and give back; two restores of B's log in a row give it back
// too.
struct EmptyWindow {
    const char* name;
    const char* opens;  // Tcl: ::w, the window of File > run_session
};

void PrintTo(const EmptyWindow& e, std::ostream* out) { *out << e.name; }

class ExportAfterAnUndoneFileNew : public ::testing::TestWithParam<EmptyWindow> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(ExportAfterAnUndoneFileNew, ReplaysToTheModelExported) {
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        engine
        foreach x {100 200} {
            person::tool variable
            person::click $c $x 100
        }
        person::menu $c file new
        person::undo $c
        set exported [text_of $m]
        set person::files [list [file join $models s.ssn]]
        person::menu $c file export_session
        puts "exported: [llength [regexp -all -inline {name=variable} $exported]] variables [answers]"
        engine
        )TCL" + GetParam().opens + R"TCL(
        set person::files [list [file join $models s.ssn]]
        person::menu $w file run_session
        lassign $person::desktop m2 c2
        set text [text_of $m2]
        puts "replayed: the model exported [expr {$text eq $exported}], [person::check $c2 $m2 replayed; answers]"
        person::undo $c2
        set undone [llength [regexp -all -inline {name=variable} [text_of $m2]]]
        person::redo $c2
        puts "undone: $undone variables, redone: the model exported [expr {[text_of $m2] eq $exported}],\
              [person::check $c2 $m2 redone; answers]"
        set log [file tail [string trim [binding "autosave_file_is($m2, F)"] ']]
        foreach restore {first second} {
            engine $log
            puts "$restore restore: the model exported [expr {[text_of $m] eq $exported}],\
                  [person::check $c $m $restore; answers]"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "exported: 2 variables exit\n"
              "replayed: the model exported 1, exit\n"
              "undone: 0 variables, redone: the model exported 1, exit\n"
              "first restore: the model exported 1, exit\n"
              "second restore: the model exported 1, exit\n");
}

INSTANTIATE_TEST_SUITE_P(
    RunSession, ExportAfterAnUndoneFileNew,
    ::testing::Values(EmptyWindow{"InAFreshEnginesWindow", "set w $c\n"},
                      EmptyWindow{"InANewTopLevelWindow", "person::menu $c file new_toplevel\nset w [lindex $person::desktop 1]\n"}),
    [](const ::testing::TestParamInfo<EmptyWindow>& info) { return std::string(info.param.name); });

// A session ends with its model, or when another replaces it, and the
// engine keeps its file open no longer.  The session's first step is
// empty, so that the model it runs in can take a second one: a second
// run_session in the same window, File > new there, and a window closed
// (answered abandon) in the middle of its replay.  After each the person
// reads back which models replay a session and how often the engine holds
// the session file open (/proc/<pid>/fd).
TEST(ReplayedSessionEnds, WithItsModelOrWhenAnotherReplacesItAndItsFileIsClosed) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        export_session 0
        set session [file join $models a.ssn]
        set lines [concat $head pause.]
        foreach r $records { lappend lines $r pause. }
        write_file $session [join $lines \n]\n
        engine
        proc CertainDeathNode {w} {
            fe::record CertainDeathNode $w
            fe::call "tk_certain_death_node('$w')"
            return ""
        }
        proc state {what} {
            set held 0
            foreach fd [glob -nocomplain /proc/[pid $fe::chan]/fd/*] {
                if {![catch {file readlink $fd} target] && $target eq $::session} { incr held }
            }
            set models [binding "findall(M, running_session(M, _, _), L)"]
            set models [string map [list $::m W [expr {[info exists ::m2] ? $::m2 : "-"}] W2] $models]
            puts "$what: sessions in $models, the file open $held times [answers]"
        }
        set person::files [list $session]
        person::menu $c file run_session
        state "a session in W"
        set person::files [list $session]
        person::menu $c file run_session
        state "a second session in W"
        person::menu $c file new
        state "File > new in W"
        person::tool variable
        person::click $c 300 300
        set person::files [list $session]
        person::menu $c file run_session
        lassign $person::desktop m2 c2
        person::redo $c2
        state "a session in a new window W2, a step replayed"
        person::send "tk_off_window('$c2', 0)"
        state "W2 closed"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "a session in W: sessions in [W], the file open 1 times exit\n"
              "a second session in W: sessions in [W], the file open 1 times exit\n"
              "File > new in W: sessions in [], the file open 0 times exit\n"
              "a session in a new window W2, a step replayed: sessions in [W2], the file open 1 times exit\n"
              "W2 closed: sessions in [], the file open 0 times exit\n");
}

}  // namespace
}  // namespace eng::testing
