// What Undo and Redo write into a replayed session's steps comes back
// when that session is exported and replayed again, played by the
// modeller at the screen on real canvases (tests/frontend/modeller.tcl).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

// `same_model A B` compares two model texts of one engine, each element
// without a caption named by the order in which the text first names it.
const std::string model_comparison = R"TCL(
    proc canonical {text} {
        set names {}
        foreach id [regexp -all -inline {(?:node|arc)[0-9]+} $text] {
            if {![dict exists $names $id]} { dict set names $id <[dict size $names]> }
        }
        regsub -all {(properties\(\[(?:[^]]*,)?)name-[^],]+} [string map $names $text] {\1name-TOP} text
        return $text
    }
    proc same_model {a b} { return [expr {[canonical $a] eq [canonical $b]}] }
    # The model shown in window W saved as File, then opened into the
    # first window of a fresh engine: the lines it prints.
    proc saved_and_reopened {w file shown} {
        set person::warnings {}
        set person::files [list $file]
        person::menu $w file save_as
        puts "saved: told {$person::warnings} [answers]"
        engine
        set person::warnings {}
        set person::files [list $file]
        person::menu $::c file open
        set opened [lindex [binding "shows_model('$::c', M)"] 0]
        puts "reopened: told {$person::warnings}, the model shown [same_model [text_of $opened] $shown] [answers]"
    }
)TCL";

// Engine fresh: a variable placed in W and the session exported; in a new
// top-level window W2 that session run, Undo and Redo, a cloud placed and
// W2's session exported; in a third window W3 that session run and Redo
// to its end: W3 holds W2's model, which File > save_as writes.
struct Export {
    const char* name;
    const char* makes;  // Tcl: the lines of the replayed file from ::lines, those exported from W2
    const char* redos;  // what the Redos of W3's replay answered
    const char* undos;  // how many Undos then take W3 back to its first slot
};

void PrintTo(const Export& e, std::ostream* out) { *out << e.name; }

class ExportAfterUndoAndRedoOfAReplayedStep : public ::testing::TestWithParam<Export> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(ExportAfterUndoAndRedoOfAReplayedStep, ReplaysToTheModelExportedWhichCanBeSaved) {
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + R"TCL(
        engine
        person::tool variable
        person::click $c 100 100
        set person::files [list [file join $models s.ssn]]
        person::menu $c file export_session
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set person::files [list [file join $models s.ssn]]
        person::menu $c2 file run_session
        person::undo $c2
        person::redo $c2
        person::tool cloud
        person::click $c2 300 200
        set exported [text_of $m2]
        set person::files [list [file join $models t.ssn]]
        person::menu $c2 file export_session
        set lines [split [string trimright [read_file [file join $models t.ssn]] \n] \n]
        )TCL" + GetParam().makes + R"TCL(
        write_file [file join $models t.ssn] [join $lines \n]\n
        puts "exported: [answers]"
        person::menu $c2 file new_toplevel
        lassign $person::desktop m3 c3
        set empty [text_of $m3]
        set person::files [list [file join $models t.ssn]]
        person::menu $c3 file run_session
        set redos {}
        while {[llength $redos] < 9 && [fe::call "running_session($m3, _, _)"] eq "exit"} {
            lappend redos [fe::call "tk_redo(0, \['$c3'\])"]
        }
        set text [text_of $m3]
        puts "replayed: Redo answered {$redos}, the model exported [same_model $text $exported],\
              [person::check $c3 $m3 replayed; answers]"
        set person::warnings {}
        set person::files [list [file join $models t.vrl]]
        person::menu $c3 file save_as
        puts "saved: told {$person::warnings}, the file written [file exists [file join $models t.vrl]] [answers]"
        set undos 0
        while {[binding "saved_state($m3, current, X)"] ne [binding "saved_state($m3, first, X)"]} {
            person::undo $c3
            incr undos
        }
        set undone [same_model [text_of $m3] $empty]
        while {[binding "saved_state($m3, current, X)"] ne [binding "saved_state($m3, last, X)"]} {
            person::redo $c3
        }
        puts "$undos Undos to an empty model $undone,\
              Redo to the model exported [same_model [text_of $m3] $exported],\
              [person::check $c3 $m3 redone; answers]"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("exported: exit\nreplayed: Redo answered {") + GetParam().redos +
                              "}, the model exported 1, exit\n"
                              "saved: told {}, the file written 1 exit\n" +
                              GetParam().undos + " Undos to an empty model 1, Redo to the model exported 1, exit\n");
}

INSTANTIATE_TEST_SUITE_P(
    RunSession, ExportAfterUndoAndRedoOfAReplayedStep,
    ::testing::Values(Export{"AsExported", "", "exit", "2"},
                      Export{"WithAPauseAfterEachRecord", R"TCL(
                          set paused {}
                          foreach line $lines {
                              if {$line eq "pause."} continue
                              lappend paused $line
                              if {[string index $line 0] eq "\["} { lappend paused pause. }
                          }
                          set lines $paused
                      )TCL",
                             "exit exit exit exit", "5"}),
    [](const ::testing::TestParamInfo<Export>& info) { return std::string(info.param.name); });

// A session written as the engine writes one, its model file saved with
// a drawing area scrolled out to [-26,-21,1218,1069], its one step taking
// the area from there to [0,0,970,785]; run from a window with
// components, so in a new top-level window W2, whose model keeps the area
// it had through the load (as a session with no step yet shows), not the
// one the step's record names.  Redo to the end, then Undo back over the
// step: W2 stays open and its model gets back the area it had before the
// step, and Redo gives the step's area again.
TEST(UndoOverAReplayedStepThatChangedTheDrawingArea, GivesTheAreaBackAndKeepsTheWindow) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        engine
        person::tool variable
        person::click $c 100 100
        person::send "tk_visible('$c', -26, -21, 1218, 1069)"
        person::tool variable
        person::click $c 200 100
        set person::files [list [file join $models m.vrl]]
        person::menu $c file save_as
        puts "saved: $m, area [binding "get_shape($m, internal_extent, E)"] [answers]"
        write_file [file join $models s0.ssn] "start_with('m.vrl').\npause.\n"
        set person::files [list [file join $models s0.ssn]]
        person::menu $c file run_session
        lassign $person::desktop m0 c0
        puts "loaded by a session that has no step yet: area [binding "get_shape($m0, internal_extent, E)"] [answers]"
        write_file [file join $models s.ssn] [join [list "start_with('m.vrl')." \
            "\[top_level_is(node00000),add(graphical_info(node00000,internal_extent,\[0,0,970,785\])),remove(graphical_info(node00000,internal_extent,\[-26,-21,1218,1069\]))\]." \
            pause.] \n]\n
        set person::files [list [file join $models s.ssn]]
        person::menu $c file run_session
        lassign $person::desktop m2 c2
        while {[fe::call "running_session($m2, _, _)"] eq "exit"} { person::redo $c2 }
        proc state {what} {
            set zapped [llength [lsearch -all -index 0 [lrange $fe::calls $::calls end] ZapWindow]]
            set shown [expr {[fe::call "shows_model('$::c2', $::m2)"] eq "exit"}]
            set drawn [expr {[winfo exists $::c2] ? [person::check $::c2 $::m2 $what; answers] : "no canvas"}]
            puts "$what: area [binding "get_shape($::m2, internal_extent, E)"], W2 shows the model $shown,\
                  closed $zapped times, $drawn"
        }
        set calls [llength $fe::calls]
        state replayed
        person::undo $c2
        person::undo $c2
        state "undone twice"
        person::redo $c2
        person::redo $c2
        state "redone twice"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "saved: node00000, area [-26,-21,1218,1069] exit\n"
              "loaded by a session that has no step yet: area [0,0,800,480] exit\n"
              "replayed: area [0,0,970,785], W2 shows the model 1, closed 0 times, exit\n"
              "undone twice: area [0,0,800,480], W2 shows the model 1, closed 0 times, exit\n"
              "redone twice: area [0,0,970,785], W2 shows the model 1, closed 0 times, exit\n");
}

// File > new in the window of a model into which a session has put
// nothing yet (paused after its header), run from a window with
// components, so in a new window W2: the session ends, and W2's Redo entry
// is greyed at once, the ring standing at its last slot.
TEST(FileNewBeforeAReplayedSessionPutAnything, GreysRedoAtTheRingsLastSlot) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        export_session 0
        write_file [file join $models a.ssn] [join [concat $head pause. $records] \n]\n
        engine
        person::tool variable
        person::click $c 100 100
        set person::files [list [file join $models a.ssn]]
        person::menu $c file run_session
        lassign $person::desktop m2 c2
        proc redo_entry {} {
            set shown ""
            foreach call $fe::calls {
                if {[lrange $call 0 4] eq [list UpdateAbility $::c2 redo edit Redo]} { set shown [lindex $call 5] }
            }
            return $shown
        }
        puts "replaying: Redo [redo_entry], sessions in [string map [list $m2 W2] [binding "findall(M, running_session(M, _, _), L)"]] [answers]"
        person::menu $c2 file new
        puts "File > new: Redo [redo_entry], sessions in [string map [list $m2 W2] [binding "findall(M, running_session(M, _, _), L)"]] [answers]"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "replaying: Redo 1, sessions in [W2] exit\n"
              "File > new: Redo 0, sessions in [] exit\n");
}

// A session whose first step places a variable and whose later steps
// name it and move it, a pause after each, run in a new top-level window
// W2 to its first step; then the variable is taken out of W2's model by
// the person, and Redo replays the rest.  Their records name an element
// W2's model no longer has: they are passed over, and the model holds
// nothing of it, is empty as it is drawn, and File > save_as writes it.
struct LostElement {
    const char* name;
    const char* loses;  // Tcl: the variable the first step placed taken out of W2's model
};

void PrintTo(const LostElement& l, std::ostream* out) { *out << l.name; }

class RedoOfAStepWhoseElementIsGone : public ::testing::TestWithParam<LostElement> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(RedoOfAStepWhoseElementIsGone, PassesOverItsRecordsAndTheModelCanBeSaved) {
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + R"TCL(
        engine
        person::tool variable
        person::click $c 100 100
        person::type $c v
        person::mode select
        person::drag_from $c 100 97 250 160
        set person::files [list [file join $models s.ssn]]
        person::menu $c file export_session
        set steps {}
        foreach line [split [string trimright [read_file [file join $models s.ssn]] \n] \n] {
            lappend steps $line
            if {[string index $line 0] eq "\["} { lappend steps pause. }
        }
        write_file [file join $models s.ssn] [join $steps \n]\n
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set empty [text_of $m2]
        set person::files [list [file join $models s.ssn]]
        person::menu $c2 file run_session
        set v [lindex [person::list_of [binding "findall(N, query_model(node_class(N, variable)), L)"]] end]
        puts "first step: the model empty [same_model [text_of $m2] $empty] [answers]"
        )TCL" + GetParam().loses + R"TCL(
        puts "lost: the model empty [same_model [text_of $m2] $empty] [answers]"
        set person::warnings {}
        set redos {}
        while {[llength $redos] < 9 && [fe::call "running_session($m2, _, _)"] eq "exit"} {
            lappend redos [fe::call "tk_redo(0, \['$c2'\])"]
        }
        set facts {}
        foreach fact [list "node_class($v, C)" "graphical_info($v, K, V)" "node_refinement($v, K, V)" "subsystem(P, $v)"] {
            append facts [binding "findall(F, (F = $fact, query_model(F)), L)"]
        }
        puts "redone: Redo answered {$redos}, facts of the variable {$facts},\
              the model empty [same_model [text_of $m2] $empty], [person::check $c2 $m2 redone; answers]"
        set person::files [list [file join $models t.vrl]]
        person::menu $c2 file save_as
        puts "saved: told {$person::warnings}, the file written [file exists [file join $models t.vrl]] [answers]"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "first step: the model empty 0 exit\n"
              "lost: the model empty 1 exit\n"
              "redone: Redo answered {exit exit exit}, facts of the variable {[][][][]}, the model empty 1, exit\n"
              "saved: told {}, the file written 1 exit\n");
}

INSTANTIATE_TEST_SUITE_P(RunSession, RedoOfAStepWhoseElementIsGone,
                         ::testing::Values(LostElement{"DeletedByHand", R"TCL(
                                               person::mode select
                                               person::click $c2 100 97
                                               person::menu $c2 edit delete
                                           )TCL"},
                                           LostElement{"UndoneAndANewMoveMade", R"TCL(
                                               person::undo $c2
                                               person::tool cloud
                                               person::click $c2 400 300
                                               person::mode select
                                               person::click $c2 400 300
                                               person::menu $c2 edit delete
                                           )TCL"}),
                         [](const ::testing::TestParamInfo<LostElement>& info) { return std::string(info.param.name); });

// `dangling M` lists the lines of model M whose ends are no node record of
// its text; `variables_and_lines M` counts its variables and lines (a
// variable's function node has one); `ring_walk` walks a ring.
const std::string line_checks = R"TCL(
        proc raw_text {model} {
            set file [file join $::models raw.pl]
            fe::call "ryn_save('[string map {' ''} $file]', $model, d, no, yes)"
            return [read_file $file]
        }
        # The lines of a model whose ends are no node record of its text.
        proc dangling {model} {
            set text [raw_text $model]
            set nodes [regexp -all -inline -line {^node\((?:node|arc)[0-9]+} $text]
            set out {}
            foreach {- arc from to} [regexp -all -inline -line {^arc\((arc[0-9]+),((?:node|arc)[0-9]+),((?:node|arc)[0-9]+)} $text] {
                foreach end [list $from $to] {
                    if {"node($end" ni $nodes} { lappend out "$arc to $end" }
                }
            }
            return $out
        }
        # Undo from model M's last slot, shown in W as SHOWN, to its first,
        # then Redo back: whether Redo meets the model Undo met, slot by slot.
        proc ring_walk {m w shown} {
            set at_slots [list $shown]
            while {[binding "saved_state($m, current, X)"] ne [binding "saved_state($m, first, X)"]} {
                person::undo $w
                lappend at_slots [text_of $m]
            }
            set met {}
            for {set n [expr {[llength $at_slots] - 2}]} {$n >= 0} {incr n -1} {
                person::redo $w
                lappend met [same_model [text_of $m] [lindex $at_slots $n]]
            }
            return $met
        }
        proc variables_and_lines {model} {
            set text [raw_text $model]
            return "[llength [regexp -all -inline -line {^node\([^,]+,variable,} $text]] variable(s),\
                    [llength [regexp -all -inline -line {^arc\(} $text]] line(s)"
        }
)TCL";

// A stock at (150,150) and a submodel drawn round it, exported with a
// pause after each record; replayed in a fresh engine, where the person
// draws a submodel of their own round the stock after the first step and
// then Redo takes the rest.  The stock ends in one submodel; Undo gives
// back the model before the last step and Redo the model shown; the file
// File > save_as writes opens in a fresh engine as the model shown, its
// log left by the engine killed offered and restored on the way.
TEST(ARedoAfterAHandMoveTouchingWhatItTouches, LeavesAModelWhoseSavedFileReopensAsShown) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + line_checks + R"TCL(
        proc containers_of_stocks {} {
            return [binding "findall(P, (query_model(node_class(N, compartment)), query_model(subsystem(P, N))), L)"]
        }
        engine
        person::tool compartment
        person::click $c 150 150
        person::tool submodel
        person::drag_from $c 100 100 200 200
        exported_with_pauses $c [file join $models s.ssn]
        engine
        set person::files [list [file join $models s.ssn]]
        person::menu $c file run_session
        set m [lindex [binding "shows_model('$c', M)"] 0]
        person::tool submodel
        person::drag_from $c 120 120 180 180
        while {[fe::call "running_session($m, _, _)"] eq "exit"} {
            set before [text_of $m]
            person::redo $c
        }
        set shown [text_of $m]
        puts "replayed: the stock in [llength [person::list_of [containers_of_stocks]]] container(s) [answers]"
        person::undo $c
        set undone [same_model [text_of $m] $before]
        person::redo $c
        puts "Undo gives back the model before the last step $undone, Redo the model shown\
              [same_model [text_of $m] $shown] [answers]"
        saved_and_reopened $c [file join $models r.vrl] $shown
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "replayed: the stock in 1 container(s) exit\n"
              "Undo gives back the model before the last step 1, Redo the model shown 1 exit\n"
              "saved: told {} exit\n"
              "reopened: told {offer_restore}, the model shown 1 exit\n");
}

// Variables X and Y, an influence from X to Y, a submodel drawn round X
// and the outer section of the influence deleted alone, exported with a
// pause after each record.  In a fresh engine's new top-level window the
// session runs; after Y's steps the person deletes X, Redo replays the
// influence and the wrap, an Undo takes the wrap back, the person places a
// variable, and Redo replays the deletion, which an Undo takes back.  At
// each turn no line names an end that is no node of the model; the ring
// then gives back each slot's model, and the file File > save_as writes
// opens in a fresh engine as the model shown.
TEST(AReplayedDeletionAfterItsLinksStartWasDeletedByHand, LeavesNoLineNamingANodeThatIsGone) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + line_checks + R"TCL(
        engine
        foreach {name x} {X 100 Y 300} {
            person::tool variable
            person::click $c $x 100
            person::type $c $name
        }
        person::tool influence
        person::drag_from $c 100 97 300 97
        person::tool submodel
        person::drag_from $c 50 50 150 150
        person::mode select
        person::click $c 240 97
        person::menu $c edit delete
        set written [text_of $m]
        set steps [exported_with_pauses $c [file join $models s.ssn]]
        puts "written: [llength [lsearch -all -exact $steps pause.]] steps, [variables_and_lines $m],\
              lines with a lost end {[dangling $m]} [answers]"
        engine
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set person::files [list [file join $models s.ssn]]
        person::menu $c2 file run_session
        # X's caption, Y and its caption.
        foreach step {1 2 3} { person::redo $c2 }
        puts "X and Y replayed: [variables_and_lines $m2] [answers]"
        person::mode select
        person::click $c2 100 100
        person::menu $c2 edit delete
        puts "X deleted by hand: [variables_and_lines $m2] [answers]"
        foreach turn {influence wrap undo variable deletion undo} {
            switch $turn {
                undo { person::undo $c2 }
                variable {
                    person::tool variable
                    person::click $c2 200 250
                    person::type $c2 Z
                }
                default { person::redo $c2 }
            }
            lappend turns "$turn {[dangling $m2]}"
        }
        puts "replayed: [join $turns ", "] [answers]"
        set shown [text_of $m2]
        puts "ring: Redo meets the model Undo met at each slot {[ring_walk $m2 $c2 $shown]} [answers]"
        saved_and_reopened $c2 [file join $models r.vrl] $shown
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "written: 7 steps, 2 variable(s), 3 line(s), lines with a lost end {} exit\n"
              "X and Y replayed: 2 variable(s), 2 line(s) exit\n"
              "X deleted by hand: 1 variable(s), 1 line(s) exit\n"
              "replayed: influence {}, wrap {}, undo {}, variable {}, deletion {}, undo {} exit\n"
              "ring: Redo meets the model Undo met at each slot {1 1 1 1 1 1 1} exit\n"
              "saved: told {} exit\n"
              "reopened: told {offer_restore}, the model shown 1 exit\n");
}

// var1 at (100,100) and var2 at (300,100), var1 then deleted, exported
// with a pause after each record.  In a fresh engine's first window the
// session runs to var2's step, the person draws an influence from var1
// to var2, and Redo replays the deletion, which takes the influence along;
// Undo gives it back, Redo takes it again, and the file File > save_as
// writes opens in a fresh engine as the model shown, nothing lost.
TEST(AReplayedDeletionOfAnElementThePersonLinkedByHand, TakesTheLinkAlongAndTheSavedFileReopensAsShown) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + line_checks + R"TCL(
        engine
        foreach x {100 300} {
            person::tool variable
            person::click $c $x 100
        }
        person::mode select
        person::click $c 100 100
        person::menu $c edit delete
        set steps [exported_with_pauses $c [file join $models s.ssn]]
        engine
        set person::files [list [file join $models s.ssn]]
        person::menu $c file run_session
        set m [lindex [binding "shows_model('$c', M)"] 0]
        while {[llength [regexp -all -inline -line {^node\([^,]+,variable,} [raw_text $m]]] < 2} { person::redo $c }
        person::tool influence
        person::drag_from $c 100 97 300 97
        set linked [text_of $m]
        puts "linked by hand: [variables_and_lines $m] [answers]"
        person::redo $c
        set shown [text_of $m]
        puts "deletion replayed: [variables_and_lines $m], lines with a lost end {[dangling $m]} [answers]"
        person::undo $c
        set undone [same_model [text_of $m] $linked]
        person::redo $c
        puts "Undo gives the link back $undone, Redo the model shown [same_model [text_of $m] $shown] [answers]"
        saved_and_reopened $c [file join $models r.vrl] $shown
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "linked by hand: 2 variable(s), 3 line(s) exit\n"
              "deletion replayed: 1 variable(s), 1 line(s), lines with a lost end {} exit\n"
              "Undo gives the link back 1, Redo the model shown 1 exit\n"
              "saved: told {} exit\n"
              "reopened: told {offer_restore}, the model shown 1 exit\n");
}

// A at (200,200) and B at (400,200), an influence from A to B, a submodel
// drawn round B and then deleted, exported with a pause after each record.
// In a fresh engine's new top-level window the session runs to A's step,
// the person deletes A, and Redo replays B, the influence (passed over),
// the wrap (its inner section and border node alone) and the deletion of
// the submodel, which takes them along: at no turn does a line name an end
// that is no node of the model, Undo and Redo meet one model at every
// slot, and the file File > save_as writes opens as the model shown.
TEST(AReplayedWrapAndDissolveOfALinksEndAfterItsStartWasDeletedByHand, LeaveNoLineNamingANodeThatIsGone) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + line_checks + R"TCL(
        engine
        foreach x {200 400} {
            person::tool variable
            person::click $c $x 200
        }
        person::tool influence
        person::drag_from $c 200 197 400 197
        person::tool submodel
        person::drag_from $c 360 160 440 240
        person::mode select
        person::click $c 370 170
        person::menu $c edit delete
        set steps [exported_with_pauses $c [file join $models s.ssn]]
        puts "written: [llength [lsearch -all -exact $steps pause.]] steps, [variables_and_lines $m] [answers]"
        engine
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set person::files [list [file join $models s.ssn]]
        person::menu $c2 file run_session
        person::redo $c2
        person::mode select
        person::click $c2 200 200
        person::menu $c2 edit delete
        puts "A deleted by hand: [variables_and_lines $m2] [answers]"
        set turns {}
        foreach turn {B influence wrap dissolve} {
            person::redo $c2
            lappend turns "$turn {[dangling $m2]}"
        }
        puts "replayed: [join $turns ", "], [variables_and_lines $m2] [answers]"
        set shown [text_of $m2]
        puts "ring: Redo meets the model Undo met at each slot {[ring_walk $m2 $c2 $shown]} [answers]"
        saved_and_reopened $c2 [file join $models r.vrl] $shown
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "written: 5 steps, 2 variable(s), 2 line(s) exit\n"
              "A deleted by hand: 1 variable(s), 1 line(s) exit\n"
              "replayed: B {}, influence {}, wrap {}, dissolve {}, 1 variable(s), 1 line(s) exit\n"
              "ring: Redo meets the model Undo met at each slot {1 1 1 1 1 1 1} exit\n"
              "saved: told {} exit\n"
              "reopened: told {offer_restore}, the model shown 1 exit\n");
}

// A stock at (150,300), a flow from it to empty canvas (a cloud at
// (450,300)) and the cloud made a stock with the compartment tool,
// exported with a pause after each record.  In a fresh engine the session
// runs to the flow, the person draws a submodel round the cloud, and Redo
// replays the conversion: the new stock gets its function node beside it
// in the submodel, as the compartment tool gives one now; Undo and Redo
// meet one model at every slot, and the file File > save_as writes opens
// as the model shown.
TEST(AReplayedConversionOfACloudThePersonWrappedInASubmodel, MakesTheFunctionNodeBesideTheStock) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_engines + model_comparison + line_checks + R"TCL(
        # The submodel whose parts in TEXT name ID, or top.
        proc container_in {text id} {
            foreach {- s parts} [regexp -all -inline -line {^node\(([^,]+),submodel,\[([^]]*)\]} $text] {
                if {$id in [split $parts ,]} { return $s }
            }
            return top
        }
        # The stocks of model M, and how many have a function node in the
        # container they lie in, read off its text.
        proc stocks_and_their_function_nodes {m} {
            set text [raw_text $m]
            set stocks [lmap {- id} [regexp -all -inline -line {^node\(([^,]+),compartment,} $text] { set id }]
            set functions [lmap {- id} [regexp -all -inline -line {^node\(([^,]+),function,} $text] { set id }]
            set beside 0
            foreach {- from to} [regexp -all -inline -line {^arc\([^,]+,([^,]+),([^,]+),influence,} $text] {
                if {$from in $functions && $to in $stocks &&
                    [container_in $text $from] eq [container_in $text $to]} { incr beside }
            }
            return "[llength $stocks] stock(s), $beside with a function node beside it"
        }
        engine
        person::tool compartment
        person::click $c 150 300
        person::tool flow
        person::drag_from $c 150 300 450 300
        person::tool compartment
        person::click $c 450 300
        exported_with_pauses $c [file join $models s.ssn]
        puts "written: [stocks_and_their_function_nodes $m] [answers]"
        engine
        set person::files [list [file join $models s.ssn]]
        person::menu $c file run_session
        set m [lindex [binding "shows_model('$c', M)"] 0]
        while {![regexp -line {^node\([^,]+,cloud,} [raw_text $m]]} { person::redo $c }
        person::tool submodel
        person::drag_from $c 420 270 480 330
        while {[fe::call "running_session($m, _, _)"] eq "exit"} { person::redo $c }
        set shown [text_of $m]
        puts "replayed: [stocks_and_their_function_nodes $m], lines with a lost end {[dangling $m]} [answers]"
        puts "ring: Redo meets the model Undo met at each slot {[ring_walk $m $c $shown]} [answers]"
        saved_and_reopened $c [file join $models r.vrl] $shown
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "written: 2 stock(s), 2 with a function node beside it exit\n"
              "replayed: 2 stock(s), 2 with a function node beside it, lines with a lost end {} exit\n"
              "ring: Redo meets the model Undo met at each slot {1 1 1 1 1} exit\n"
              "saved: told {} exit\n"
              "reopened: told {offer_restore}, the model shown 1 exit\n");
}

// A cloud placed near the left edge of a new top-level window W2 and made
// a stock with the compartment tool, then a variable placed; W2's session
// exported and replayed to its end in another new top-level window W3:
// W3's model has the drawing area W2's model has, near the edge as away
// from it.
class ReplayOfACloudMadeAStock : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(ReplayOfACloudMadeAStock, GivesTheDrawingAreaOfTheModelWritten) {
    const FrontEndRun run = run_visual_front_end(modeller_engines + R"TCL(
        engine
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        person::tool cloud
        person::click $c2 )TCL" + std::to_string(GetParam()) + R"TCL( 238
        person::tool compartment
        person::click $c2 )TCL" + std::to_string(GetParam()) + R"TCL( 238
        person::tool variable
        person::click $c2 300 100
        set written [binding "get_shape($m2, internal_extent, E)"]
        set person::files [list [file join $models s.ssn]]
        person::menu $c2 file export_session
        person::menu $c2 file new_toplevel
        lassign $person::desktop m3 c3
        set person::files [list [file join $models s.ssn]]
        person::menu $c3 file run_session
        while {[fe::call "running_session($m3, _, _)"] eq "exit"} { person::redo $c3 }
        puts "written $written, replayed [binding "get_shape($m3, internal_extent, E)"] [answers]"
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "written [0,0,800,480], replayed [0,0,800,480] exit\n");
}

INSTANTIATE_TEST_SUITE_P(RunSession, ReplayOfACloudMadeAStock, ::testing::Values(19, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return (info.param < 50 ? "NearTheLeftEdge" : "AwayFromTheEdge");
                         });

}  // namespace
}  // namespace eng::testing
