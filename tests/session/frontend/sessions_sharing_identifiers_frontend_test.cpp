// A session replayed into a model whose identifier is one of the
// session's own (its elements numbered from node00001 in the engine that
// wrote it), played by the modeller at the screen on real canvases
// (tests/frontend/modeller.tcl), each engine a process of its own on the
// same folders.  Whatever identifiers the receiving model and the session
// share, the session replays whole into that model: every step, Undo and
// Redo over all of them, and two restores of its log in a row give the
// model back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

// Where the person gives the command, and which.  The scene is Tcl that
// sets ::w, the window of the command; the session's model is the model
// made last (person::desktop) once the command is done.
struct Receiver {
    const char* name;
    const char* scene;
    const char* item;  // the File menu's item
};

// The session file, ::lines from ::head and ::records of export_session;
// what the replay's Redos answered; the variables after each Undo back to
// the ring's first slot, and after each Redo forward to its last.
struct Session {
    const char* name;
    const char* makes;
    const char* redos;
    const char* undone;
    const char* redone;
};

void PrintTo(const Receiver& r, std::ostream* out) { *out << r.name; }
void PrintTo(const Session& s, std::ostream* out) { *out << s.name; }

// A variable in the first window: the session goes to a new top-level
// window whose model is node00003, the session's second variable.
const char* const a_variable = R"TCL(
        person::tool variable
        person::click $c 300 300
        set w $c
)TCL";

// A variable at (150, 150) wrapped into a submodel, whose window a double
// click opens: the session goes to a new top-level window.
const char* const a_submodels_window = R"TCL(
        person::tool variable
        person::click $c 150 150
        person::tool submodel
        person::drag_from $c 100 100 200 200
        person::mode select
        set s [lindex [$c gettags [fe::item_at $c 105 105]] 0]
        person::double_click $c 150 150
        set w [string trim [binding "shows_model(W, $s)"] ']
)TCL";

// A variable in the first window, then File > new_toplevel: its empty
// window, node00003, takes the session in place.
const char* const new_toplevels_window = R"TCL(
        person::tool variable
        person::click $c 300 300
        person::menu $c file new_toplevel
        set w [lindex $person::desktop 1]
)TCL";

class SessionSharingIdentifiers : public ::testing::TestWithParam<std::tuple<Receiver, Session>> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(SessionSharingIdentifiers, ReplaysWholeIntoTheModelThatReceivesIt) {
    const auto& [r, s] = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_engines + "export_session 0\n" + s.makes + "set item " + r.item + R"TCL(
        write_file [file join $models a.ssn] [join $lines \n]\n
        proc variables {model} { return [llength [regexp -all -inline {name=variable} [text_of $model]]] }
        proc ring {marker} { return [binding "saved_state($::m2, $marker, S)"] }
        proc drawn {w model what} {
            if {![winfo exists $w]} { return "$what: no window" }
            person::check $w $model $what
            return [answers]
        }
        engine
        )TCL" + r.scene + R"TCL(
        set fe::calls {}
        set person::files [list [file join $models a.ssn]]
        person::menu $w file $item
        lassign $person::desktop m2 c2
        set redos {}
        while {[llength $redos] < 9 && [fe::call "running_session($m2, _, _)"] eq "exit"} {
            lappend redos [fe::call "tk_redo(0, \['$c2'\])"]
        }
        puts "replayed: [variables $m2] variables, Redo answered {$redos},\
              a top-level model of its own [expr {$m2 ne $m && [fe::call "is_part_of($m2, root)"] eq "exit"}],\
              windows zapped {[lsearch -all -inline -index 0 $fe::calls ZapWindow]}\
              [drawn $c2 $m2 replayed]"
        set undone {}
        while {[llength $undone] < 9 && [ring current] ne [ring first]} {
            person::undo $c2
            lappend undone [variables $m2]
        }
        set redone {}
        while {[llength $redone] < 9 && [ring current] ne [ring last]} {
            person::redo $c2
            lappend redone [variables $m2]
        }
        puts "undone: {$undone}, redone: {$redone} [drawn $c2 $m2 walked]"
        set text [text_of $m2]
        set log [file tail [string trim [binding "autosave_file_is($m2, F)"] ']]
        foreach restore {first second} {
            engine $log
            puts "$restore restore: the model as replayed [expr {[text_of $m] eq $text}],\
                  [drawn $c $m $restore], told $person::warnings"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("replayed: 3 variables, Redo answered {") + s.redos +
                              "}, a top-level model of its own 1, windows zapped {} exit\n"
                              "undone: {" +
                              s.undone + "}, redone: {" + s.redone +
                              "} exit\n"
                              "first restore: the model as replayed 1, exit, told offer_restore\n"
                              "second restore: the model as replayed 1, exit, told offer_restore\n");
}

INSTANTIATE_TEST_SUITE_P(
    FileMenu, SessionSharingIdentifiers,
    ::testing::Combine(
        ::testing::Values(Receiver{"RunSessionInAWindowWithAVariable", a_variable, "run_session"},
                          Receiver{"RunSessionInASubmodelsWindow", a_submodels_window, "run_session"},
                          Receiver{"OpenInASubmodelsWindow", a_submodels_window, "open"},
                          Receiver{"ImportInASubmodelsWindow", a_submodels_window, "import"},
                          Receiver{"RunSessionInNewToplevelsWindow", new_toplevels_window, "run_session"},
                          Receiver{"OpenInNewToplevelsWindow", new_toplevels_window, "open"},
                          Receiver{"ImportInNewToplevelsWindow", new_toplevels_window, "import"}),
        ::testing::Values(
            // Made by hand, a pause after each move: one step per Redo, and
            // the Redo that meets the file's end makes an empty step.
            Session{"PausedAfterEachMove", "set lines $head\nforeach r $records { lappend lines $r pause. }\n",
                    "exit exit exit", "3 2 1 0", "1 2 3 3"},
            // The export of a model never saved: a copy of its log, one step.
            Session{"ExportOfANeverSavedModel", "set lines [concat $head $records]\n", "", "0", "3"})),
    [](const ::testing::TestParamInfo<std::tuple<Receiver, Session>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace eng::testing
