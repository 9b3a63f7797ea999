// A leftover log whose restore needs more than the memory an engine may
// take, met in each way an engine meets a leftover: named at start as a
// new model's log, named at start as a saved file's log, and offered at
// File > open.  The engine answers, the modeller is told what stopped the
// restore, the leftover is kept as that message says, and the model's
// next move reaches a log.
#include <gtest/gtest.h>

#include <string>

#include "engine_runs.h"
#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `leave NAME HEAD TAIL` makes the leftover NAME: the line HEAD, then
// TAIL, or when TAIL is empty a hole up to three gigabytes, which takes
// no disk.  `first_line NAME` is a file's first line, `signature NAME` its
// size, first and last bytes.  `lines NAME` prints a log's lines: `header`
// for its header, the start of a record and whether it adds variable1
// (for a file of more than a megabyte, its size).
// `saved_model` leaves m0.vrl saved from a fresh engine, and m0.vrx, its
// log, holding only its header.
const std::string prelude = R"TCL(
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc first_line {name} { set f [open [prefs $name] rb]; gets $f line; close $f; return $line }
    proc leave {name head tail} {
        set f [open [prefs $name] wb]; puts -nonewline $f "$head\n$tail"; close $f
        if {$tail eq ""} { exec truncate -s 3G [prefs $name] }
    }
    proc signature {name} {
        if {![file exists [prefs $name]]} { return none }
        set f [open [prefs $name] rb]; set head [read $f 256]; seek $f -64 end; set tail [read $f]; close $f
        return [list [file size [prefs $name]] $head $tail]
    }
    proc lines {name} {
        if {[file size [prefs $name]] > 1000000} { puts "  $name: [file size [prefs $name]] bytes"; return }
        foreach line [split [string trimright [read_file [prefs $name]] \n] \n] {
            if {[string match continues(* $line]} { puts "  $name | header"; continue }
            puts "  $name | [string range $line 0 45] ... variable1: [string match *,name,variable1)* $line]"
        }
    }
    proc saved_model {} {
        start
        choose m0.vrl
        g "tk_menu('$::W', file, save_as)"
        kill
    }
)TCL";

struct Leftover {
    const char* name;
    const char* limit;  // of the engine's memory, in kilobytes
    const char* tail;   // what follows the header line; a hole when empty
    const char* told;   // with LOG for the leftover's name
    const char* writes;  // the log the model writes afterwards
    const char* kept;    // whether the leftover stays as it was, whether a copy keeps it
    const char* record;  // how the model's next record begins
};

const Leftover leftovers[] = {
    // A hole of three gigabytes under the limit of one: a damaged record
    // at its first byte.  The log is kept whole, and sparse, in a copy
    // beside it and cut back to its header, and the model goes on in it.
    {"a hole", "1000000", "",
     "  told: bad_autosave PREFS/LOG record(2,error(syntax_error(PREFS/LOG:2 (char:1) illegal character),"
     "position(2,1)))\n",
     "LOG", "  LOG as it was: 0, LOG.bad as LOG was: 1\n",
     "[top_level_is(node00000),translated([node00000 ..."},
    // A sound record of three million list elements, more than two
    // hundred megabytes as a term: the leftover stays as it was, for an
    // engine with more memory, and the model goes on in a log of its own
    // at the next free name.
    {"a record larger than the memory", "200000", "[add(node_attribute(node00000,k,[BIG]))].\n",
     "  told: autosave_kept PREFS/LOG record(2,resource_error(memory))\n", "STEM-2.vrx",
     "  LOG as it was: 1, LOG.bad as LOG was: 0\n", "[top_level_is(node00000),add(is_arc(arc00001)) ..."},
};

struct Way {
    const char* name;
    const char* log;
    const char* leaves;    // Tcl: makes the leftover from $tail
    const char* restores;  // Tcl: the limited engine meets the leftover
    const char* before;    // what leaving it prints
    const char* after;     // what meeting it prints after the warning
};

const Way ways[] = {
    {"a new model's log named at start", "desktop1.vrx",
     "fe::prepare_folders $ENGINE\nleave desktop1.vrx continues(new_model). $tail\n",
     "set startfile desktop1.vrx\nstart\n", "", ""},
    {"a saved file's log named at start", "m0.vrx", "saved_model\nleave m0.vrx [first_line m0.vrx] $tail\n",
     "set startfile m0.vrx\nstart\n", "tk_menu('W', file, save_as): exit\nkilled: killed SIGKILL\n", ""},
    {"a saved file's log at File > open", "m0.vrx", "saved_model\nleave m0.vrx [first_line m0.vrx] $tail\n",
     "start\nchoose m0.vrl\ng \"tk_menu('$W', file, open)\"\n",
     "tk_menu('W', file, save_as): exit\nkilled: killed SIGKILL\n", "tk_menu('W', file, open): exit\n"},
};

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += by.size()) text.replace(at, word.size(), by);
    return text;
}

TEST(HugeRestoresFrontEnd, ARestoreBeyondTheMemoryTellsWhatStoppedItKeepsTheLeftoverAndTheNextMoveIsLogged) {
    for (const Leftover& leftover : leftovers) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(leftover.name) + ", " + way.name);
            const std::string log = way.log;
            const std::string stem = log.substr(0, log.size() - 4);
            const auto named = [&](const std::string& text) { return replaced(replaced(text, "LOG", log), "STEM", stem); };
            const std::string writes = named(leftover.writes);
            const std::string script = std::string("set tail {") + leftover.tail + "}\n" +
                                       "set tail [string map [list BIG \"[string repeat 1, 3000000]1\"] $tail]\n" +
                                       way.leaves + "set before [signature " + log + "]\n" +
                                       "set fe::launcher [list sh -c {ulimit -v " + leftover.limit +
                                       "; exec \"$0\"}]\n" + way.restores + named(R"TCL(
                add variable $W 200 200
                puts "  writes: [log_of $M]"
                puts "  LOG as it was: [expr {[signature LOG] eq $before}],\
                        LOG.bad as LOG was: [expr {[signature LOG.bad] eq $before}]"
                lines )TCL") + writes + R"TCL(
                puts "  next goal: [fe::call true]"
            )TCL";
            EXPECT_EQ(run_engines(prelude + script),
                      std::string(way.before) + "  asked: offer_restore\n" + named(leftover.told) + way.after +
                          "tk_menu_select(variable, from_box): exit\n"
                          "tk_click('W', 200, 200, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "  writes: PREFS/" + writes + "\n" + named(leftover.kept) +
                          "  " + writes + " | header\n"
                          "  " + writes + " | " + leftover.record + " variable1: 1\n"
                          "  next goal: exit\n"
                          "status 0\n");
        }
    }
}

}  // namespace
}  // namespace eng::testing
