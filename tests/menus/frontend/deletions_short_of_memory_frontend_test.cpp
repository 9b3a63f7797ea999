// Edit > cut, Edit > delete and File > new of a model of three variables
// and 3,000 inserted ones (each with its function and the influence between
// them), played by the modeller at the screen on real canvases
// (tests/frontend/modeller.tcl), under a limit of the engine's memory set
// a margin above what it holds before the command: from margins where the
// command runs short early to margins where it stands.  Whatever runs
// short, the model stays whole and can be written, the canvas draws what
// the model holds, and model, ring and log agree: the command stands with
// its step, or is taken back whole with its error answered; and the log,
// after a kill, gives back the model shown, unless no_autosave said that
// the model's log stopped.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "frontend_fixture.h"
#include "session/frontend/memory_sweeps.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

// material.vrl holds the model text of the 3,000 variables
// (large_models.tcl).  `limited GOAL` sends a goal while the engine may
// take no more than ::limit bytes.  `scene` starts a fresh engine: three variables placed,
// the 3,000 inserted, everything selected; ::before is the model text then
// and ::from the ring's state.  `outcome ANSWER` tells how the command
// left the model and the ring: `stood` when the ring moved by one and the
// model holds no inserted variable, `taken back` when the ring and the
// model are as they were and the command answered an error, `pending`
// when the model holds no inserted variable, the ring is as it was and the
// command answered an error (its move waits for the next move end),
// `autosave stopped` when no_autosave was shown, else what disagrees.  `whole`
// tells whether the model text can be written and every node in it has
// its class, its place and its caption.  `restored` kills the engine and
// starts one that restores the model's log, and tells whether it gives
// back the model shown.
const std::string prelude = modeller_engines + R"TCL(
    source [file join [file dirname $fe::home] session frontend large_models.tcl]
    write_file [file join $::models material.vrl] [large_model_text 3000 inserted]
    proc limited {goal} {
        memory $::limit
        set answer [fe::call $goal]
        memory unlimited
        return $answer
    }
    proc ring {} { return [binding "saved_state($::m, current, C)"] }
    proc scene {margin} {
        # Started under a limit, the engine takes no more than it needs.
        set fe::launcher [list sh -c {ulimit -S -v 400000; exec "$0"}]
        engine
        foreach x {100 200 300} {
            person::tool variable
            person::click $::c $x 150
        }
        set person::files [list [file join $::models material.vrl]]
        person::menu $::c model insert
        person::mode select
        person::menu $::c edit selall
        set ::before [text_of $::m]
        set ::from [ring]
        set person::warnings {}
        set taken [lindex [exec grep VmSize /proc/[pid $fe::chan]/status] 1]
        set ::limit [expr {($taken + $margin) * 1024}]
    }
    proc outcome {answer} {
        if {"no_autosave" in $person::warnings} { return "autosave stopped" }
        set now [ring]
        set text [text_of $::m]
        set left [regexp -all {name=inserted[0-9]+[],]} $text]
        if {$now == $::from + 1 && $left == 0} { return stood }
        if {$now == $::from && $text eq $::before && $answer ne "exit"} { return "taken back" }
        if {$now == $::from && $left == 0 && $answer ne "exit"} { return "pending" }
        return "ring moved [expr {$now - $::from}], $left inserted variables left, answered $answer"
    }
    proc whole {} {
        set text [text_of $::m]
        if {$text eq ""} { return "cannot be written" }
        foreach {- class rest} [regexp -all -inline {\nnode\([^,]+,([^,]*),\[[^]]*\],\[([^\n]*)\n} $text] {
            if {$class eq "" || ![string match *name=* $rest]} { return "a node without its facts: $class $rest" }
        }
        return whole
    }
    proc drawn {} {
        person::check $::c $::m drawn
        return [expr {[answers] eq "exit" ? "as drawn" : "not as drawn"}]
    }
    proc restored {} {
        set shown [text_of $::m]
        set stopped [expr {"no_autosave" in $person::warnings}]
        set log [file tail [string trim [binding "autosave_file_is($::m, F)"] ']]
        if {$stopped} { return "autosave stopped" }
        engine $log
        return [expr {[text_of $::m] eq $shown ? "as shown" : "not as shown"}]
    }
)TCL";

// The lines a sweep prints, "  MARGIN kB: ...", each checked against the
// sound ones; the margins must reach from one where the command runs
// short to one where it stands.
void expect_sound(const std::string& out, const std::string& margins, const std::set<std::string>& sound) {
    const SweptMargins swept = swept_margins(out, "kB");
    std::set<bool> stood;
    for (std::size_t i = 0; i < swept.outcomes.size(); ++i) {
        EXPECT_TRUE(sound.count(swept.outcomes[i])) << swept.lines[i];
        stood.insert(swept.outcomes[i].find("stood") != std::string::npos);
    }
    EXPECT_EQ(swept.margins, margins) << out;
    EXPECT_EQ(stood, (std::set<bool>{false, true})) << out;
}

const std::string margins = "512 8192 65536";

struct Item {
    const char* name;
    const char* item;
};

void PrintTo(const Item& k, std::ostream* out) { *out << k.name; }

class ADeletionShortOfMemory : public ::testing::TestWithParam<Item> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(ADeletionShortOfMemory, LeavesTheModelWholeAndDrawnAndItsLogGivesItBack) {
    const FrontEndRun run = run_visual_front_end(prelude + "set item " + GetParam().item + "\nset margins {" +
                                                 margins + "}\n" + R"TCL(
        foreach margin $margins {
            scene $margin
            set answer [limited "tk_menu('$c', edit, $item)"]
            puts "  $margin kB: [outcome $answer], [whole], [drawn], restored [restored]"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    std::set<std::string> sound;
    for (const char* how : {"stood", "taken back"})
        sound.insert(std::string(how) + ", whole, as drawn, restored as shown");
    sound.insert("autosave stopped, whole, as drawn, restored autosave stopped");
    expect_sound(run.output, margins, sound);
}

INSTANTIATE_TEST_SUITE_P(EditMenu, ADeletionShortOfMemory,
                         ::testing::Values(Item{"Cut", "cut"}, Item{"Delete", "delete"}),
                         [](const ::testing::TestParamInfo<Item>& info) { return std::string(info.param.name); });

// File > new, the save question answered abandon, under the limit; then
// an Undo, a Redo or nothing, a variable placed and a kill.  File > new
// stands or is taken back whole (or its autosave stops), and whatever it
// left, the window draws it and the restore gives back the model shown.
struct After {
    const char* name;
    const char* goal;  // sent after File > new, with W for the window
};

void PrintTo(const After& k, std::ostream* out) { *out << k.name; }

class FileNewShortOfMemory : public ::testing::TestWithParam<After> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(FileNewShortOfMemory, LeavesALogThatGivesBackTheModelShownWhateverFollows) {
    const FrontEndRun run = run_visual_front_end(prelude + "set after {" + GetParam().goal + "}\nset margins {" +
                                                 margins + "}\n" + R"TCL(
        set fe::query_answer(abandon) abandon
        foreach margin $margins {
            scene $margin
            set answer [limited "tk_menu('$c', file, new)"]
            set emptied [expr {[regexp -all {name=inserted[0-9]+[],]} [text_of $m]] == 0 ? "emptied" : "kept"}]
            set how [outcome $answer]
            if {$after ne ""} { fe::call [string map [list W $c] $after] }
            person::tool variable
            person::click $c 400 300
            puts "  $margin kB: [expr {$how eq "stood" ? "stood" : "$how, the model $emptied"}], [whole],\
                  [drawn], restored [restored]"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    std::set<std::string> sound;
    for (const char* how : {"stood", "taken back, the model kept"})
        sound.insert(std::string(how) + ", whole, as drawn, restored as shown");
    sound.insert("autosave stopped, the model emptied, whole, as drawn, restored autosave stopped");
    sound.insert("autosave stopped, the model kept, whole, as drawn, restored autosave stopped");
    expect_sound(run.output, margins, sound);
}

INSTANTIATE_TEST_SUITE_P(Afterwards, FileNewShortOfMemory,
                         ::testing::Values(After{"Undo", "tk_undo(0, ['W'])"}, After{"Redo", "tk_redo(0, ['W'])"},
                                           After{"Nothing", ""}),
                         [](const ::testing::TestParamInfo<After>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
