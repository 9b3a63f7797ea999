// A leftover log whose restore needs more than the memory an engine may
// take, met in each way an engine meets a leftover: named at start as a
// new model's log, named at start as a saved file's log, and offered at
// File > open.  The engine answers, the modeller is told what stopped the
// restore, the leftover is kept as that message says, and the model's
// next move reaches a log.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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


// A sound record of about 20 megabytes, the one Model > Insert writes for
// a model of 32,000 variables (each with its function and the influence
// between them), restored under limits from 120 to 300 megabytes: the
// memory runs out at another point of the restore under each, in reading
// the record under some, in mapping its identifiers under others.
// However it ends, the engine answers, the
// modeller is told, the leftover stays for an engine with more memory
// unless the restore applied it, and the model's next move reaches a log
// unless no_autosave said it would not.
//
// `insert_record N` makes the record.  `summary LIMIT` prints how a run
// ended: what the modeller was told, whether the leftover is as it was,
// whether a copy of it was made as of a damaged log, which log the model
// writes and whether its last record adds the next move's variable, the
// answers of the goals and the engine's status.
const std::string record_restores_prelude = R"TCL(
    proc insert_record {n} {
        set kinds {is_arc is_node arc_type node_class subsystem arc_info connection graphical_info node_refinement}
        foreach kind $kinds { set entries($kind) {} }
        for {set i 1} {$i <= $n} {incr i} {
            set v [format node%05d [expr {2 * $i - 1}]]
            set f [format node%05d [expr {2 * $i}]]
            set a [format arc%05d $i]
            set x [expr {10 + 100 * ($i % 100)}]
            set y [expr {10 + 100 * ($i / 100)}]
            lappend entries(is_arc) "add(is_arc($a))"
            lappend entries(is_node) "add(is_node($v))" "add(is_node($f))"
            lappend entries(arc_type) "add(arc_type($a,influence))"
            lappend entries(node_class) "add(node_class($v,variable))" "add(node_class($f,function))"
            lappend entries(subsystem) "add(subsystem(node00000,$v))" "add(subsystem(node00000,$f))"
            lappend entries(arc_info) "add(arc_info($a,name,influence$i))"
            lappend entries(connection) "add(connection($v,$f,$a))"
            lappend entries(graphical_info) "add(graphical_info($v,caption_offset,\[0,0\]))" \
                "add(graphical_info($v,centre,\[$x,$y\]))"
            lappend entries(node_refinement) "add(node_refinement($v,complete,true))" \
                "add(node_refinement($v,name,variable$i))" "add(node_refinement($f,complete,false))" \
                "add(node_refinement($f,name,function$i))"
        }
        set record {top_level_is(node00000)}
        foreach kind $kinds { lappend record {*}$entries($kind) }
        return "\[[join $record ,]\].\n"
    }
    proc Query {message icon parent extra buttons} {
        if {[lindex $message 0] eq "offer_restore"} { return apply }
        lappend ::told [names [join $message]]
        return [lindex $buttons 0]
    }
    proc ask {goal} { lappend ::answers [fe::call $goal] }
    proc last_line {path} {
        set f [open $path rb]
        seek $f [expr {max(0, [file size $path] - 65536)}]
        set lines [split [string trimright [read $f] \n] \n]
        close $f
        return [lindex $lines end]
    }
    proc written_log {} {
        set fe::bindings {}
        if {[fe::call "autosave_file_is($::M, F)"] ne "exit"} { return none }
        return [names [string trim [lindex $fe::bindings 1] ']]
    }
    proc summary {limit log before} {
        set writes [written_log]
        set logged 0
        if {$writes ne "none"} { set logged [string match *,name,variable* [last_line [prefs [file tail $writes]]]] }
        ask true
        puts "  at $limit MB: told \[[join $::told {; }]\], $log as it was: [expr {[signature $log] eq $before}],\
              bad copy: [file exists [prefs $log.bad]], writes: $writes,\
              next move logged: $logged, answers: $::answers, status [fe::finish]"
    }
    set record [file join [fe::run_folder records] insert.txt]
    set f [open $record wb]
    puts -nonewline $f [insert_record 32000]
    close $f
    puts "record: [expr {[file size $record] / 100000 / 10.0}] MB"
)TCL";

struct RecordRestore {
    const char* name;
    const char* log;
    const char* leaves;    // Tcl: makes the leftover LOG from the record
    const char* restores;  // Tcl: the limited engine meets the leftover
    const char* answers;   // of the goals that restores sends
};

const RecordRestore record_restores[] = {
    {"NewModelsLogNamedAtStart", "desktop1.vrx",
     "fe::prepare_folders $ENGINE\nleave desktop1.vrx continues(new_model). [read_file $record]\n",
     "set startfile desktop1.vrx\nstart\n", ""},
    {"SavedFilesLogAtFileOpen", "m0.vrx", "saved_model\nleave m0.vrx [first_line m0.vrx] [read_file $record]\n",
     "start\nchoose m0.vrl\nask \"tk_menu('$W', file, open)\"\n", "exit "},
};

void PrintTo(const RecordRestore& way, std::ostream* out) { *out << way.name; }

const int memory_limits[] = {120, 140, 150, 160, 200, 300};  // megabytes

class TwentyMegabyteRecord : public ::testing::TestWithParam<RecordRestore> {};

TEST_P(TwentyMegabyteRecord, RestoredUnderAnyLimitEndsAsDesignedNeverWithTheEngine) {
    const RecordRestore& way = GetParam();
    const std::string log = way.log;
    const std::string stem = log.substr(0, log.size() - 4);
    std::string script = record_restores_prelude;
    for (const int limit : memory_limits) {
        // Each run in folders of its own, the leftover made by an engine
        // without a limit.
        script += "set fe::tmpdir {}\nset fe::launcher {}\nset ::told {}\nset ::answers {}\n" + std::string(way.leaves) +
                  "set before [signature " + log + "]\n" +
                  "set fe::launcher [list sh -c {ulimit -v " + std::to_string(limit * 1000) + "; exec \"$0\"}]\n" +
                  "if {[catch {\n" + way.restores +
                  "ask \"tk_menu_select(variable, from_box)\"\nask \"tk_click('$W', 200, 200, 0)\"\n"
                  "ask \"tk_unclick(0, 0)\"\nsummary " + std::to_string(limit) + " " + log + " $before\n"
                  "} failure]} { puts \"  at " + std::to_string(limit) +
                  " MB: the engine ended ([lindex [split $failure \\n] 0]), status [fe::reap]\" }\n";
    }
    const std::string out = run_engines(prelude + script);
    const std::string kept = "told [autosave_kept PREFS/" + log + " record(2,resource_error(memory))], " + log +
                             " as it was: 1, bad copy: 0, writes: PREFS/" + stem + "-2.vrx, next move logged: 1, ";
    const std::string unlogged = "told [no_autosave PREFS/" + log + " resource_error(memory)], " + log +
                                 " as it was: 1, bad copy: 0, writes: none, next move logged: 0, ";
    const std::string applied =
        "told [], " + log + " as it was: 0, bad copy: 0, writes: PREFS/" + log + ", next move logged: 1, ";
    const std::string answers = std::string("answers: ") + way.answers + "exit exit exit exit, status 0";
    const std::vector<std::string> sound = {kept + answers, unlogged + answers, applied + answers};
    EXPECT_NE(out.find("record: 20.3 MB\n"), std::string::npos) << out;
    std::istringstream lines(out);
    std::vector<int> ended;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  at ", 0) != 0) continue;
        const std::size_t mb = line.find(" MB: ");
        ended.push_back(std::stoi(line.substr(5, mb - 5)));
        const std::string how = line.substr(mb + 5);
        EXPECT_NE(std::find(sound.begin(), sound.end(), how), sound.end()) << line;
    }
    EXPECT_EQ(ended, std::vector<int>(std::begin(memory_limits), std::end(memory_limits))) << out;
}

INSTANTIATE_TEST_SUITE_P(Ways, TwentyMegabyteRecord, ::testing::ValuesIn(record_restores),
                         [](const ::testing::TestParamInfo<RecordRestore>& info) { return info.param.name; });

}  // namespace
}  // namespace eng::testing
