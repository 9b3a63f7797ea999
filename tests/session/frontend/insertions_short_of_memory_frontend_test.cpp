// Model > Insert and Edit > Paste of a model of 3,000 variables, each
// with its function and the influence between them, into a model of
// three, under a limit of the engine's memory a margin above what it
// takes before the command: from margins too small to read the material
// to margins where it stands, through those where the insertion runs
// short in placing it, in making its undo step or in writing its record,
// and those where its Undo or Redo runs short.  Whatever runs short, the
// model, its undo ring and its log agree: the insertion stands with its
// step and its record, or is taken back whole with the error answered;
// the log as it was after the command and the log at the end each give
// back the model then shown (unless no_autosave said that the model's
// log stopped); an Undo or a Redo makes its step whole or answers an
// error and changes nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "engine_runs.h"
#include "session/frontend/memory_sweeps.h"

namespace eng::testing {
namespace {

// `material` is a file of the model text of the 3,000 variables
// (large_models.tcl).  `limited GOAL` sends a goal while the engine may
// take no more than ::limit bytes; between goals it may take any, so that
// the test reads the model back.
// `verdict FROM ANSWER` tells how a step from the ring's state FROM,
// answered ANSWER, left the ring and the model: `made` when the ring moved
// by one and the model is the one the ring's new state had (the first
// time the ring reaches a state, the state is what it holds), `refused`
// when an error left both as they were, else what disagrees.  `restored
// LOG SHOWN` is whether a new engine, LOG named at start, restores the
// model text SHOWN.
const std::string prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend large_models.tcl]
    set material [file join [fe::run_folder material] material.pl]
    set f [open $material wb]
    puts -nonewline $f [large_model_text 3000 inserted]
    close $f
    proc Query {message icon parent extra buttons} {
        if {[lindex $message 0] eq "offer_restore"} { return apply }
        lappend ::told [lindex $message 0]
        return [lindex $buttons 0]
    }
    proc ring {} {
        fe::call "saved_state($::M, current, C)"
        return [lindex $fe::bindings end]
    }
    proc limited {goal} {
        memory $::limit
        set answer [fe::call $goal]
        memory unlimited
        return $answer
    }
    # A step from the ring's state `from`, which answered `answer`.
    proc verdict {from answer} {
        set now [ring]
        set text [text_of $::M]
        if {$now == $from + 1 && ![info exists ::state($now)]} { set ::state($now) $text }
        set known [expr {[info exists ::state($now)] && $text eq $::state($now)}]
        if {abs($now - $from) == 1 && $known} { return made }
        if {$now == $from && $known && $answer ne "exit"} { return refused }
        return "ring moved [expr {$now - $from}], the model [expr {$known ? "is" : "is not"}] its state's,\
                answered $answer"
    }
    # A new engine on the same folders, LOG named at start, is left
    # running when KEEP is set.
    proc restored {log shown {keep 0}} {
        set main [list $::M $::W]
        fe::engine restore
        set fe::launcher {}
        set ::startfile $log
        start
        set same [expr {[text_of $::M] eq $shown}]
        if {!$keep} { fe::kill }
        fe::engine main
        lassign $main ::M ::W
        return [expr {"no_autosave" in $::told ? "autosave stopped" : $same ? "as shown" : "not as shown"}]
    }
    proc sweep {how margins} {
        foreach margin $margins {
            set ::told {}
            array unset ::state
            set fe::tmpdir {}
            # Started under a limit, the engine takes no more than it needs.
            set fe::launcher [list sh -c {ulimit -S -v 400000; exec "$0"}]
            fe::engine main
            start
            memory unlimited
            for {set x 100} {$x <= 300} {incr x 100} {
                foreach goal [list "tk_menu_select(variable, from_box)" "tk_click('$::W', $x, 200, 0)" "tk_unclick(0, 0)"] {
                    fe::call $goal
                }
                set ::state([ring]) [text_of $::M]
            }
            if {$how eq "paste"} {
                file copy -force $::material [prefs clipboard.pl]
                set goal "tk_menu('$::W', edit, paste)"
            } else {
                set ::choice $::material
                set goal "tk_menu('$::W', model, insert)"
            }
            set taken [lindex [exec grep VmSize /proc/[pid $fe::chan]/status] 1]
            set ::limit [expr {($taken + $margin * 1024) * 1024}]
            set from [ring]
            set inserted [verdict $from [limited $goal]]
            set held [regexp -all {,name=inserted[0-9]+[],]} [text_of $::M]]
            if {$inserted eq "made"} {
                set inserted [expr {$held == 3000 ? "stood" : "stood with $held variables"}]
            } elseif {$inserted eq "refused"} {
                set inserted "taken back"
            }
            file copy [prefs [file tail [log_of $::M]]] [prefs after.vrx]
            set after [restored after.vrx [text_of $::M]]
            set from [ring]
            set undo [verdict $from [limited "tk_undo(0, \['$::W'\])"]]
            set from [ring]
            set redo [verdict $from [limited "tk_redo(0, \['$::W'\])"]]
            set log [file tail [log_of $::M]]
            set shown [text_of $::M]
            fe::kill
            puts "  $margin MB: insertion $inserted, restored [set after]; undo $undo, redo $redo;\
                  restored [restored $log $shown 1]"
            fe::engine restore
            fe::finish
        }
    }
)TCL";

struct Way {
    const char* name;
    const char* how;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

class ALargeInsertionShortOfMemory : public ::testing::TestWithParam<Way> {};

TEST_P(ALargeInsertionShortOfMemory, StandsWithItsStepAndRecordOrIsTakenBackAndUndoAndRedoAgreeWithTheRing) {
    const std::string margins = "16 20 24 28 32 36 40";
    const std::string out = run_engines(prelude + "sweep " + GetParam().how + " {" + margins + "}\n");
    std::set<std::string> sound;
    for (const char* insertion : {"stood", "taken back"})
        for (const char* restore : {"as shown", "autosave stopped"})
            for (const char* undo : {"made", "refused"})
                for (const char* redo : {"made", "refused"})
                    sound.insert(std::string("insertion ") + insertion + ", restored " + restore + "; undo " + undo +
                                 ", redo " + redo + "; restored " + restore);
    const SweptMargins swept = swept_margins(out, "MB");
    std::set<bool> stood;
    for (std::size_t i = 0; i < swept.outcomes.size(); ++i) {
        EXPECT_TRUE(sound.count(swept.outcomes[i])) << swept.lines[i];
        stood.insert(swept.outcomes[i].rfind("insertion stood", 0) == 0);
    }
    EXPECT_EQ(swept.margins, margins) << out;
    // The margins reach from one where the insertion runs short to one
    // where it stands: the ways of running short lie between.
    EXPECT_EQ(stood, (std::set<bool>{false, true})) << out;
}

INSTANTIATE_TEST_SUITE_P(Ways, ALargeInsertionShortOfMemory,
                         ::testing::Values(Way{"ModelInsert", "insert"}, Way{"EditPaste", "paste"}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
