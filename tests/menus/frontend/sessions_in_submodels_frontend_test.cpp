// A session file chosen in a submodel's window, at File > run_session,
// open or import, played by the modeller at the screen on real canvases
// (tests/frontend/modeller.tcl).  A session's moves become steps of a
// top-level model's ring and log, which a submodel has not: the session is
// replayed in a new top-level window, and the submodel is left as it was.
// A resize of the top-level window made before the command still waits,
// and the next move there records it once.  After a kill, each model
// comes back from its log in an engine of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

struct Chosen {
    const char* name;
    const char* item;  // the File menu's item
    bool resized;      // the top-level window resized before the command
};

void PrintTo(const Chosen& k, std::ostream* out) { *out << k.name; }

class SessionInASubmodelsWindow : public ::testing::TestWithParam<Chosen> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

// One engine exports a session of three variables; the next builds the
// scene: a compartment at (150, 200) with a flow to a compartment at
// (450, 400), wrapped into the submodel S, and a variable at (300, 300);
// S's window opened by a double click.  After the command the person
// reads back every window against its model, the top-level model's text
// and what is pending, what S has of its own and whose each log in the
// preferences folder is; replays the session to its end; adds a variable
// in the top-level window and reads what its step and log hold of the
// resize.  Then each model's log, named at start, restores it in an
// engine of its own.
TEST_P(SessionInASubmodelsWindow, IsReplayedInANewTopLevelWindowAndTheSubmodelKeepsWhatItHad) {
    const Chosen& k = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_engines + "set item " + k.item + "\nset resized " + (k.resized ? "1" : "0") + R"TCL(
        proc model_text {model} {
            set file [file join $::models text.pl]
            fe::call "ryn_save('$file', $model, d, no, yes)"
            return [read_file $file]
        }
        proc checked {w model what} {
            person::check $w $model $what
            return [answers]
        }
        proc pending {} { return [binding {pending_changes(L)}] }
        proc step {} { return [binding "saved_state($::m, current, C)"] }
        proc in_step {slot pattern} { return [binding "findall(X, saved_state($::m, $slot, $pattern), L)"] }
        proc logged {pattern} {
            set log [string trim [binding "autosave_file_is($::m, F)"] ']
            return [llength [regexp -all -inline $pattern [read_file $log]]]
        }
        proc owner {log} {
            foreach {name model} [list top $::m new $::m2 S $::s] {
                if {[fe::call "autosave_file_is($model, '$log')"] eq "exit"} { return $name }
            }
            return none
        }
        export_session 0
        engine
        )TCL" + flow_across_a_submodel + R"TCL(
        set s [lindex [$c gettags [fe::item_at $c 405 355]] 0]
        person::double_click $c 450 400
        set w [string trim [binding "shows_model(W, $s)"] ']
        if {$resized} { person::send "tk_resize_top_win('$c', 1000, 700)" }
        set waited [pending]
        set before [model_text $m]
        set top $person::desktop
        set person::files [list [file join $models a.ssn]]
        person::menu $w file $item
        lassign $person::desktop m2 c2
        puts "a new top-level window: [expr {$person::desktop ne $top}], the top-level model as it was\
              [expr {[model_text $m] eq $before}], pending as it waited [expr {[pending] eq $waited}]"
        puts "drawn: [checked $c $m top], [checked $w $s S], [checked $c2 $m2 new] [answers]"
        puts "S's own: ring [fe::call "saved_state($s, current, _)"],\
              session [fe::call "running_session($s, _, _)"], log [fe::call "autosave_file_is($s, _)"]"
        puts "logs: [lmap log [lsort [glob -directory $fe::prefsdir *.vrx]] { owner $log }]"
        while {[fe::call "running_session($m2, _, _)"] eq "exit"} { person::redo $c2 }
        puts "replayed: [llength [regexp -all -inline {name=variable} [text_of $m2]]] variables,\
              [checked $c2 $m2 replayed]"
        person::tool variable
        person::click $c 300 100
        set slot [expr {[step] - 1}]
        puts "next move: pending [pending], resize [in_step $slot "add(graphical_info($m, bounding_box, X))"],\
              logged [logged "add\\(graphical_info\\($m,bounding_box,"] [answers]"
        foreach {model window} [list $m $c $m2 $c2] {
            set text [text_of $model]
            set log [file tail [string trim [binding "autosave_file_is($model, F)"] ']]
            lappend logs $log $text
        }
        foreach {log text} $logs {
            engine $log
            puts "restored: the model as it was [expr {[text_of $m] eq $text}], [checked $c $m restored],\
                  told $person::warnings"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("a new top-level window: 1, the top-level model as it was 1, pending as it waited 1\n"
                                      "drawn: exit, exit, exit exit\n"
                                      "S's own: ring fail, session fail, log fail\n"
                                      "logs: top none new\n"
                                      "replayed: 3 variables, exit\n"
                                      "next move: pending [], resize ") +
                              (k.resized ? "[[0,0,1000,700]], logged 1" : "[], logged 0") +
                              " exit\n"
                              "restored: the model as it was 1, exit, told offer_restore\n"
                              "restored: the model as it was 1, exit, told offer_restore\n");
}

INSTANTIATE_TEST_SUITE_P(
    FileMenu, SessionInASubmodelsWindow,
    ::testing::Values(Chosen{"RunSessionWithNothingWaiting", "run_session", false},
                      Chosen{"RunSessionWithAResizeWaiting", "run_session", true},
                      Chosen{"OpenWithNothingWaiting", "open", false},
                      Chosen{"OpenWithAResizeWaiting", "open", true},
                      Chosen{"ImportWithNothingWaiting", "import", false},
                      Chosen{"ImportWithAResizeWaiting", "import", true}),
    [](const ::testing::TestParamInfo<Chosen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
