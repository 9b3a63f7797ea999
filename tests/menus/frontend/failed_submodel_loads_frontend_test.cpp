// File > open, import and run_session in a submodel's window, of a file
// that cannot be read, played by the modeller at the screen on real
// canvases (tests/frontend/modeller.tcl).  The command empties the
// submodel before it loads, cutting the flow that crosses its border and
// leaving a cloud outside; the load fails, and the model is left as it was
// before the command, drawn so in both windows, with nothing of the
// command pending.  A resize of the top-level window made before the
// command still waits, and the next move records it once.  (A session
// file chosen there is replayed in a new top-level window instead:
// sessions_in_submodels_frontend_test.cpp.)
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"

namespace eng::testing {
namespace {

struct FailedLoad {
    const char* name;
    const char* item;  // the File menu's item
    const char* file;  // a file of the run's folder that is not there
    bool resized;      // the top-level window resized before the command
};

void PrintTo(const FailedLoad& k, std::ostream* out) { *out << k.name; }

class FailedLoadInASubmodelsWindow : public ::testing::TestWithParam<FailedLoad> {};

// A compartment at (150, 200) with a flow to a compartment at (450, 400)
// and a variable at (300, 300); the second compartment wrapped into the
// submodel S, whose window a double click opens.  After the command the
// person reads back the model text, what is pending and both canvases;
// then adds a variable, and reads what its undo step and the autosave log
// hold of S's emptying and of the resize; then undoes it.
TEST_P(FailedLoadInASubmodelsWindow, LeavesTheModelAsItWasAndWhatWaitedForTheNextMove) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FailedLoad& k = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_checks + "set item " + k.item + "\nset file " + k.file + "\nset resized " + (k.resized ? "1" : "0") +
            R"TCL(
        proc area {} { return [binding "get_shape($::m, bounding_box, B)"] }
        )TCL" + flow_across_a_submodel + submodels_window + R"TCL(
        set unresized [model_text]
        if {$resized} { person::send "tk_resize_top_win('$c', 1000, 700)" }
        set waited [pending]
        set before [model_text]
        puts "waiting: step [step], pending $waited [answers]"
        set person::files [list [file join $models $file]]
        set person::warnings {}
        person::menu $w file $item
        puts "refused: warnings $person::warnings, step [step], pending as it waited [expr {[pending] eq $waited}],\
              the model text as before [expr {[model_text] eq $before}], [checked top] and [checked S $w $s] [answers]"
        person::tool variable
        person::click $c 300 100
        set slot [expr {[step] - 1}]
        puts "next move: step [step], pending [pending], the step's emptying [in_step $slot "remove(subsystem($s, X))"],\
              resize [in_step $slot "add(graphical_info($m, bounding_box, X))"] [answers]"
        puts "logged: emptying [logged "remove\\(subsystem\\($s,"],\
              resize [logged "add\\(graphical_info\\($m,bounding_box,"]"
        person::undo $c
        puts "undone: step [step], area [area], the model text before the wait [expr {[model_text] eq $unresized}],\
              [checked undone] [answers]"
        fe::finish
    )TCL",
        true);
    EXPECT_EQ(run.status, 0);
    const std::string resize = k.resized ? "[[0,0,1000,700]]" : "[]";
    EXPECT_EQ(run.output,
              std::string("waiting: step 6, pending ") +
                  (k.resized ? "[remove(graphical_info(node00000,bounding_box,[0,0,800,480])),"
                               "add(graphical_info(node00000,bounding_box,[0,0,1000,700]))]"
                             : "[]") +
                  " exit\n"
                  "refused: warnings bad_access, step 6, pending as it waited 1, the model text as before 1, "
                  "as drawn and as drawn exit\n"
                  "next move: step 7, pending [], the step's emptying [], resize " +
                  resize +
                  " exit\n"
                  "logged: emptying 0, resize " +
                  (k.resized ? "1" : "0") +
                  "\n"
                  "undone: step 6, area [0,0,800,480], the model text before the wait 1, as drawn exit\n");
}

INSTANTIATE_TEST_SUITE_P(
    FileMenu, FailedLoadInASubmodelsWindow,
    ::testing::Values(FailedLoad{"OpenWithNothingWaiting", "open", "missing.vrl", false},
                      FailedLoad{"OpenWithAResizeWaiting", "open", "missing.vrl", true},
                      FailedLoad{"ImportWithNothingWaiting", "import", "missing.vrl", false},
                      FailedLoad{"ImportWithAResizeWaiting", "import", "missing.vrl", true},
                      FailedLoad{"RunSessionWithNothingWaiting", "run_session", "missing.vrl", false},
                      FailedLoad{"RunSessionWithAResizeWaiting", "run_session", "missing.vrl", true}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
