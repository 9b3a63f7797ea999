// File > run_session of a one-step session of 6,000 variables, each with
// its function and the influence between them, into a fresh engine's empty
// model, under a limit of the engine's memory a margin above what it takes
// before the command: from margins too small to read the step to margins
// where it is replayed whole.  Whatever runs short, the step is replayed
// whole, or left out whole with the person told that the session stopped
// for want of memory; the replay has ended either way, and the model's log
// gives back the model shown.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine_runs.h"
#include "session/frontend/memory_sweeps.h"

namespace eng::testing {
namespace {

// The material is the model text of 6,000 variables (large_models.tcl);
// the first engine inserts it and exports its session, big.ssn.  `replay MARGIN` starts a
// fresh engine and runs the session under the limit, then kills it and
// restores its log in another: it prints what the command answered, how
// many variables were replayed, whether a session still runs, what the
// person was told (a memory error as `memory`) and whether the restore
// gives back the model shown.
const std::string prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend large_models.tcl]
    proc Query {message icon parent extra buttons} {
        if {[lindex $message 0] eq "offer_restore"} { return apply }
        set told [lindex $message 0]
        if {[string match *resource_error(memory)* $message]} { append told " memory" }
        lappend ::told $told
        return [lindex $buttons 0]
    }
    proc variables {} { return [regexp -all {,name=replayed[0-9]+[],]} [text_of $::M]] }
    start
    set f [open [prefs material.pl] wb]
    puts -nonewline $f [large_model_text 6000 replayed]
    close $f
    choose material.pl
    fe::call "tk_menu('$::W', model, insert)"
    choose big.ssn
    fe::call "tk_menu('$::W', file, export_session)"
    fe::kill
    file delete {*}[glob -nocomplain -directory $fe::prefsdir *.vrx]
    proc replay {margin} {
        set ::told {}
        # Started under a limit, the engine takes no more than it needs.
        set fe::launcher [list sh -c {ulimit -S -v 400000; exec "$0"}]
        start
        set fe::launcher {}
        set taken [lindex [exec grep VmSize /proc/[pid $fe::chan]/status] 1]
        choose big.ssn
        memory [expr {($taken + $margin * 1024) * 1024}]
        set answer [fe::call "tk_menu('$::W', file, run_session)"]
        memory unlimited
        set session [fe::call "running_session($::M, _, _)"]
        set replayed [variables]
        set shown [text_of $::M]
        set log [file tail [log_of $::M]]
        fe::kill
        set ::startfile $log
        start
        set restored [expr {[text_of $::M] eq $shown ? "as shown" : "not as shown"}]
        fe::kill
        file delete {*}[glob -nocomplain -directory $fe::prefsdir *.vrx]
        puts "  $margin MB: answered $answer, $replayed variables, session $session, told {$::told}, restored $restored"
    }
)TCL";

TEST(ASessionReplayedShortOfMemory, IsReplayedWholeOrLeftOutWholeWithThePersonToldWhy) {
    const std::string margins = "2 8 24 32 40 48 64 96";
    std::string script = prelude;
    for (std::istringstream each(margins); !each.eof();) {
        std::string margin;
        each >> margin;
        script += "replay " + margin + "\n";
    }
    const std::string out = run_engines(script);
    const std::set<std::string> sound{
        "answered exit, 6000 variables, session fail, told {}, restored as shown",
        "answered exit, 0 variables, session fail, told {{session_stopped memory}}, restored as shown"};
    const SweptMargins swept = swept_margins(out, "MB");
    for (std::size_t i = 0; i < swept.outcomes.size(); ++i)
        EXPECT_TRUE(sound.count(swept.outcomes[i])) << swept.lines[i];
    EXPECT_EQ(swept.margins, margins) << out;
    const std::set<std::string> seen(swept.outcomes.begin(), swept.outcomes.end());
    // The margins reach from one where the step runs short to one where it
    // is replayed.
    EXPECT_EQ(seen, sound) << out;
}

}  // namespace
}  // namespace eng::testing
