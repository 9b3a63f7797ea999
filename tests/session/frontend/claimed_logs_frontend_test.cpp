// A model writes only into a log it has claimed, and nothing but a
// regular file is read as a log.  Engines run as separate processes on
// one preferences folder.  A folder that refuses new files is an engine
// that may write no byte into a file (a full disk) or open no file (no
// descriptor left), until the test lifts its limit while it runs.  What
// lies at a log's name (a killed engine's log, a running engine's, a link
// to a person's file or to nowhere, a named pipe, a device) stays as it
// was: the model logs under the next free name, and a faulty log's copy
// is made as a new file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_runs.h"
#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `refuse files` lets the engine talked to write no byte into a file,
// `refuse descriptors` lets it open no file; `accept` lifts both.  Each
// changes the engine's own limits while it runs, so the engine is started
// through a shell that ignores the signal a write past its file size
// limit sends.  `within_a_minute SCRIPT` kills the engine when it is
// still busy with the script after a minute, and `start_within_a_minute`
// starts one so, so that an engine that would wait for ever fails the
// test instead.  `lying NAME` tells what lies at a name in the
// preferences folder: a file's bytes, where a link leads and what its
// target holds, or the kind of anything else.
const std::string prelude = R"TCL(
    set fe::launcher [list sh -c {trap '' XFSZ; exec "$0"}]
    proc engine_pid {} { return [lindex [pid $fe::chan] 0] }
    proc refuse {what} {
        set p [engine_pid]
        if {$what eq "files"} {
            exec prlimit --pid $p --fsize=0:
            return
        }
        set open [glob -directory /proc/$p/fd -tails *]
        set free 0
        while {$free in $open} { incr free }
        exec prlimit --pid $p --nofile=$free:
    }
    proc accept {} {
        set p [engine_pid]
        foreach limit {fsize nofile} {
            set hard [string trim [exec prlimit --pid $p --$limit --output HARD --noheadings]]
            exec prlimit --pid $p --$limit=$hard:
        }
    }
    # The watchdog keeps none of the front end's pipes open, so that no
    # one waits for it.
    proc watchdog {} {
        return [exec perl -e {use POSIX (); POSIX::close($_) for 3 .. 1023; sleep 60; kill 'KILL', $ARGV[0]} \
                    [engine_pid] </dev/null >/dev/null 2>/dev/null &]
    }
    proc within_a_minute {script} {
        set dog [watchdog]
        try { uplevel 1 $script } finally { exec kill $dog }
    }
    proc start_within_a_minute {} {
        set fe::startfile [expr {$::startfile eq "" ? "" : [file join $fe::prefsdir $::startfile]}]
        fe::prepare_folders $::ENGINE
        fe::launch $::ENGINE
        set dog [watchdog]
        try { fe::serve_start $::ENGINE } finally { exec kill $dog }
        lassign $::fromProlog ::M ::W
        set ::startfile ""
    }
    proc outside {name} { return [file join $fe::made_base $name] }
    proc lying {name} {
        set path [prefs $name]
        switch [file type $path] {
            file { return [read_file $path] }
            link {
                set target [file readlink $path]
                set holds [expr {![file exists $target] ? "nothing" :
                                 [file isfile $target] ? [read_file $target] : [file type $target]}]
                return "link to [file tail $target]: $holds"
            }
            default { return [file type $path] }
        }
    }
    # Ends the engine as a quit does, its folders left to the others.
    proc end_normally {} {
        set base $fe::made_base
        set fe::made_base ""
        set status [fe::finish]
        set fe::made_base $base
        return $status
    }
    proc logs_of {model} {
        if {[fe::call "autosave_file_is($model, F)"] ne "exit"} { return none }
        return [names [string trim [lindex $fe::bindings 1] ']]
    }
)TCL";

std::string run_claims(const std::string& script) { return run_engines(prelude + script); }

struct Refusal {
    const char* what;
    const char* told;  // the warning a failed claim shows
};
const Refusal refusals[] = {
    {"files",
     "  told: bad_access error(io_error(write,PREFS/desktop2.vrx),context(write/2,File too large))\n"},
    {"descriptors",
     "  told: bad_access error(io_error(open,PREFS/desktop2.vrx),context(open/3,Too many open files))\n"},
};

// While the folder refuses new files, a second top-level model cannot
// claim desktop2.vrx, where something lies already; its move waits with
// bad_access told.  Once the folder takes files again its next move claims
// desktop2-2.vrx and writes both moves there: what lies at desktop2.vrx
// is never appended to, followed or made, and each log gives back its
// own model.
TEST(ClaimedLogsFrontEnd, AModelWhoseClaimFailedNeverWritesWhatLiesAtTheName) {
    struct Lying {
        const char* name;
        const char* sets_up;  // before the engine starts
        const char* made;     // what that prints
        const char* between;  // after the refused move, before the folder takes files again
        const char* ended;    // what that prints
        const char* finally;  // after the new engine's moves
        const char* after;    // what that prints
    };
    const Lying cases[] = {
        {"a killed engine's log",
         "start\nnew_window\nadd compartment $W2 300 300\nset old [text_of $M2]\nkill\n",
         "tk_menu('W', file, new_toplevel): exit\n"
         "tk_menu_select(compartment, from_box): exit\n"
         "tk_click('W2', 300, 300, 0): exit\n"
         "tk_unclick(0, 0): exit\n"
         "killed: killed SIGKILL\n",
         "", "", "set startfile desktop2.vrx\nstart\nputs \"  the killed engine's model: [expr {[text_of $M] eq $old}]\"\n",
         "  asked: offer_restore\n"
         "  the killed engine's model: 1\n"},
        {"a running engine's log, the engine ending before the folder takes files again",
         "as b\nstart\nnew_window\nadd compartment $W2 300 300\nas main\n",
         "-- b\n"
         "tk_menu('W', file, new_toplevel): exit\n"
         "tk_menu_select(compartment, from_box): exit\n"
         "tk_click('W2', 300, 300, 0): exit\n"
         "tk_unclick(0, 0): exit\n"
         "-- main\n",
         "as b\nputs \"  b ends: [end_normally]\"\nas main\n", "-- b\n  b ends: 0\n-- main\n", "", ""},
        {"a link to a person's file",
         "fe::prepare_folders $::ENGINE\nset f [open [outside person.txt] w]; puts $f mine; close $f\n"
         "exec ln -s [outside person.txt] [prefs desktop2.vrx]\n",
         "", "", "", "", ""},
        {"a link to nowhere",
         "fe::prepare_folders $::ENGINE\nexec ln -s [outside nowhere.txt] [prefs desktop2.vrx]\n", "", "", "",
         "", ""},
    };
    for (const Refusal& refusal : refusals) {
        for (const Lying& lying : cases) {
            SCOPED_TRACE(std::string(lying.name) + ", refused " + refusal.what);
            EXPECT_EQ(run_claims(std::string(lying.sets_up) + R"TCL(
                set before [lying desktop2.vrx]
                start
                refuse )TCL" + refusal.what + R"TCL(
                new_window
                add variable $W2 200 200
                )TCL" + lying.between + R"TCL(
                accept
                add compartment $W2 300 300
                puts "  W2 writes [logs_of $M2]"
                puts "  desktop2.vrx as it was: [expr {[lying desktop2.vrx] eq $before}]"
                set text [text_of $M2]
                kill
                set startfile desktop2-2.vrx
                start
                puts "  the new engine's model: [expr {[text_of $M] eq $text}]"
                kill
                )TCL" + lying.finally),
                      std::string(lying.made) +
                          "tk_menu('W', file, new_toplevel): exit\n"
                          "tk_menu_select(variable, from_box): exit\n"
                          "tk_click('W2', 200, 200, 0): exit\n" +
                          refusal.told + "tk_unclick(0, 0): exit\n" + lying.ended +
                          "tk_menu_select(compartment, from_box): exit\n"
                          "tk_click('W2', 300, 300, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "  W2 writes PREFS/desktop2-2.vrx\n"
                          "  desktop2.vrx as it was: 1\n"
                          "killed: killed SIGKILL\n"
                          "  asked: offer_restore\n"
                          "  the new engine's model: 1\n"
                          "killed: killed SIGKILL\n" +
                          lying.after + (*lying.finally ? "status 0\n" : ""));
        }
    }
}

// The same engine saves its still empty model while the name its claim
// failed at holds a killed engine's log: the save leaves that log, which
// still gives back the killed engine's model.
TEST(ClaimedLogsFrontEnd, ASaveOfAModelWhoseClaimFailedLeavesTheLeftoverAtThatName) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(run_claims(std::string(R"TCL(
            start
            new_window
            add compartment $W2 300 300
            set old [text_of $M2]
            kill
            set before [lying desktop2.vrx]
            start
            refuse )TCL") + refusal.what + R"TCL(
            new_window
            accept
            choose s.vrl
            g "tk_menu('$W2', file, save_as)"
            puts "  W2 writes [logs_of $M2]"
            puts "  desktop2.vrx as it was: [expr {[lying desktop2.vrx] eq $before}]"
            kill
            set startfile desktop2.vrx
            start
            puts "  the killed engine's model: [expr {[text_of $M] eq $old}]"
        )TCL"),
                  "tk_menu('W', file, new_toplevel): exit\n"
                  "tk_menu_select(compartment, from_box): exit\n"
                  "tk_click('W2', 300, 300, 0): exit\n"
                  "tk_unclick(0, 0): exit\n"
                  "killed: killed SIGKILL\n"
                  "tk_menu('W', file, new_toplevel): exit\n"
                  "tk_menu('W2', file, save_as): exit\n"
                  "  W2 writes PREFS/s.vrx\n"
                  "  desktop2.vrx as it was: 1\n"
                  "killed: killed SIGKILL\n"
                  "  asked: offer_restore\n"
                  "  the killed engine's model: 1\n"
                  "status 0\n");
    }
}

// A named pipe, or a link to a device node the test makes, at a new
// model's log name and at the log name beside a saved file: the engine
// starts, File > save_as, save and open answer, and the model logs under
// the next free name, which a later File > open offers.  A log named at
// start that is no regular file gives nothing to restore.  What lies at
// the names stays.  The engine runs under a memory limit, so that a
// device read without end fails the run instead of the machine.
TEST(ClaimedLogsFrontEnd, ANameThatGivesNoRegularFileIsPassedOverAsANameLyingThere) {
    struct Thing {
        const char* name;
        const char* makes;  // Tcl: makes it at the path in $at
        const char* kind;
    };
    const Thing things[] = {
        {"a named pipe", "exec mkfifo $at", "fifo"},
        // The full device's numbers: it takes no byte and gives zeros
        // without end.
        {"a link to a device", "exec mknod [outside device-[file tail $at]] c 1 7\nexec ln -s [outside device-[file tail $at]] $at",
         "link"},
    };
    for (const Thing& thing : things) {
        SCOPED_TRACE(thing.name);
        const std::string makes = std::string("foreach at [list [prefs desktop1.vrx] [prefs m0.vrx]] {\n") +
                                  thing.makes + "\n}\n";
        const std::string output = run_claims(std::string(R"TCL(
            set fe::launcher [list sh -c {ulimit -v 2000000; trap '' XFSZ; exec "$0"}]
            start
            choose m0.vrl
            g "tk_menu('$W', file, save_as)"
            kill
            file delete [prefs desktop1.vrx] [prefs m0.vrx]
            if {[catch {
            )TCL") + makes + R"TCL(
            }]} { puts "  cannot make them"; return }
            start_within_a_minute
            puts "  W writes [logs_of $M]"
            within_a_minute { g "tk_menu('$W', file, open)" }
            puts "  W writes [logs_of $M]"
            add variable $W 200 200
            within_a_minute { g "tk_menu('$W', file, save)" }
            within_a_minute { g "tk_menu('$W', file, save_as)" }
            add compartment $W 300 300
            puts "  W writes [logs_of $M]"
            set text [text_of $M]
            kill
            set startfile desktop1.vrx
            start_within_a_minute
            within_a_minute { g "tk_menu('$W', file, open)" }
            puts "  the same text: [expr {[text_of $M] eq $text}]"
            puts "  still there: [lying desktop1.vrx] [lying m0.vrx]"
        )TCL");
        if (output.find("  cannot make them\n") != std::string::npos) {
            // No device node can be made here: the named pipe alone.
            EXPECT_EQ(std::string(thing.kind), "link") << output;
            continue;
        }
        const std::string kind = thing.kind;
        EXPECT_EQ(output, "tk_menu('W', file, save_as): exit\n"
                          "killed: killed SIGKILL\n"
                          "  W writes PREFS/desktop1-2.vrx\n"
                          "tk_menu('W', file, open): exit\n"
                          "  W writes PREFS/m0-2.vrx\n"
                          "tk_menu_select(variable, from_box): exit\n"
                          "tk_click('W', 200, 200, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "tk_menu('W', file, save): exit\n"
                          "tk_menu('W', file, save_as): exit\n"
                          "tk_menu_select(compartment, from_box): exit\n"
                          "tk_click('W', 300, 300, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "  W writes PREFS/m0-2.vrx\n"
                          "killed: killed SIGKILL\n"
                          "  asked: offer_restore\n"
                          "tk_menu('W', file, open): exit\n"
                          "  the same text: 1\n"
                          "  still there: " +
                              (kind == "fifo" ? std::string("fifo fifo")
                                              : "link to device-desktop1.vrx: characterSpecial "
                                                "link to device-m0.vrx: characterSpecial") +
                              "\n"
                              "status 0\n");
    }
}

// What lies at a log's name is looked at without being read whole: a
// leftover of three gigabytes (a hole the test makes, which takes no
// disk) meets the same fate as one of a thousand bytes, in an engine
// whose memory is limited to a third of that.  At the first model's log
// name at start it is passed over, beside a file File > open opens it is
// told of or offered as a log without a header, and named at start it is
// offered; the offers are ignored, so that no restore reads it.  A first
// line longer than any header holds none, whatever it begins with.
TEST(ClaimedLogsFrontEnd, AHugeLeftoverIsJudgedByItsFirstLineInTheMemoryAStartTakes) {
    struct Leftover {
        const char* kind;
        const char* head;  // its first bytes; the rest up to its size is a hole, zero bytes
        std::vector<const char*> sizes;
        const char* outcome;
    };
    const char* unread_log_offered =
        "  W writes PREFS/desktop1-2.vrx\n"
        "  asked: offer_restore\n"
        "tk_menu('W', file, open): exit\n"
        "  W writes PREFS/m0.vrx\n"
        "  desktop1.vrx as it was: 1, m0.vrx as it was: 0\n"
        "killed: killed SIGKILL\n"
        "  asked: offer_restore\n"
        "  desktop1.vrx: none\n";
    const Leftover leftovers[] = {
        {"bytes without a line feed", "", {"1000", "3G"}, unread_log_offered},
        {"a header, then a first line longer than any header", "continues(new_model).", {"3G"}, unread_log_offered},
        {"a header line, then bytes", "continues(new_model).\n", {"1000", "3G"},
         "  W writes PREFS/desktop1-2.vrx\n"
         "  told: other_autosave PREFS/m0.vrx new_model\n"
         "tk_menu('W', file, open): exit\n"
         "  W writes PREFS/m0-2.vrx\n"
         "  desktop1.vrx as it was: 1, m0.vrx as it was: 1\n"
         "killed: killed SIGKILL\n"
         "  asked: offer_restore\n"
         "  desktop1.vrx: none\n"},
    };
    for (const Leftover& leftover : leftovers) {
        for (const char* size : leftover.sizes) {
            SCOPED_TRACE(std::string(leftover.kind) + ", " + size + " bytes");
            EXPECT_EQ(run_claims(std::string(R"TCL(
                proc Query {message icon parent extra buttons} {
                    if {[lindex $message 0] ne "offer_restore"} {
                        puts "  told: [names [join $message]]"
                        return [lindex $buttons 0]
                    }
                    puts "  asked: offer_restore"
                    return ignore
                }
                proc leave {name} {
                    set f [open [prefs $name] wb]; puts -nonewline $f $::head; close $f
                    exec truncate -s $::size [prefs $name]
                }
                proc signature {name} {
                    if {![file exists [prefs $name]]} { return none }
                    set f [open [prefs $name] rb]; set head [read $f 64]; close $f
                    return [list [file size [prefs $name]] $head]
                }
                set head ")TCL") + leftover.head + R"TCL("
                set size )TCL" + size + R"TCL(
                start
                choose m0.vrl
                g "tk_menu('$W', file, save_as)"
                kill
                file delete [prefs m0.vrx]
                leave desktop1.vrx
                leave m0.vrx
                set before(desktop1.vrx) [signature desktop1.vrx]
                set before(m0.vrx) [signature m0.vrx]
                set fe::launcher [list sh -c {ulimit -v 1000000; exec "$0"}]
                start
                puts "  W writes [logs_of $M]"
                g "tk_menu('$W', file, open)"
                puts "  W writes [logs_of $M]"
                puts "  desktop1.vrx as it was: [expr {[signature desktop1.vrx] eq $before(desktop1.vrx)}],\
                        m0.vrx as it was: [expr {[signature m0.vrx] eq $before(m0.vrx)}]"
                kill
                set startfile desktop1.vrx
                start
                puts "  desktop1.vrx: [signature desktop1.vrx]"
            )TCL"),
                      std::string("tk_menu('W', file, save_as): exit\n"
                                  "killed: killed SIGKILL\n") +
                          leftover.outcome + "status 0\n");
        }
    }
}

// A session file the modeller chooses may be a link to one, which is
// followed; a named pipe is no session file: File > run_session tells so
// at once instead of waiting for a writer.
TEST(ClaimedLogsFrontEnd, ASessionFileIsReadThroughALinkButNeverFromAPipe) {
    EXPECT_EQ(run_claims(R"TCL(
        start
        choose m0.vrl
        g "tk_menu('$W', file, save_as)"
        add compartment $W 300 300
        choose m0.ssn
        g "tk_menu('$W', file, export_session)"
        set text [text_of $M]
        kill
        file delete [prefs m0.vrx]
        exec mkfifo [prefs pipe.ssn]
        exec ln -s [prefs m0.ssn] [prefs link.ssn]
        start_within_a_minute
        choose pipe.ssn
        within_a_minute { g "tk_menu('$W', file, run_session)" }
        choose link.ssn
        g "tk_menu('$W', file, run_session)"
        puts "  the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, export_session): exit\n"
              "killed: killed SIGKILL\n"
              "  told: bad_access error(permission_error(open,source_sink,PREFS/pipe.ssn),"
              "context(open/3,not a regular file))\n"
              "tk_menu('W', file, run_session): exit\n"
              "tk_menu('W', file, run_session): exit\n"
              "  the same text: 1\n"
              "status 0\n");
}

// A restore that stops at a faulty record keeps the log's text in a new
// file: where a link lies at m0.vrx.bad, to a person's file or to a device
// node the test makes, the copy goes to m0.vrx-2.bad and the link and its
// target stay as they were.  The restored model keeps its log: its next
// move comes back after a kill.
TEST(ClaimedLogsFrontEnd, AFaultyLogsCopyIsANewFileNeverWrittenThroughALink) {
    struct Link {
        const char* name;
        const char* makes;  // Tcl: makes the link's target at the path in $target
        const char* lying;
    };
    const Link links[] = {
        {"a link to a person's file", "set f [open $target w]; puts $f mine; close $f", "link to target: mine\n"},
        // The full device's numbers: it takes no byte.
        {"a link to a device", "exec mknod $target c 1 7", "link to target: characterSpecial"},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        const std::string output = run_claims(std::string(R"TCL(
            start
            choose m0.vrl
            g "tk_menu('$W', file, save_as)"
            add compartment $W 300 300
            kill
            set f [open [prefs m0.vrx] a]; puts $f foo.; close $f
            set log [read_file [prefs m0.vrx]]
            set target [outside target]
            if {[catch {
            )TCL") + link.makes + R"TCL(
            }]} { puts "  cannot make it"; return }
            exec ln -s $target [prefs m0.vrx.bad]
            set before [lying m0.vrx.bad]
            start
            g "tk_menu('$W', file, open)"
            puts "  m0.vrx.bad as it was: [expr {[lying m0.vrx.bad] eq $before}]"
            puts "  the copy: [expr {[read_file [prefs m0.vrx-2.bad]] eq $log}]"
            puts "  W writes [logs_of $M]"
            add variable $W 200 200
            set text [text_of $M]
            kill
            start
            g "tk_menu('$W', file, open)"
            puts "  the same text: [expr {[text_of $M] eq $text}]"
        )TCL");
        if (output.find("  cannot make it\n") != std::string::npos) {
            // No device node can be made here.
            EXPECT_EQ(std::string(link.name), "a link to a device") << output;
            continue;
        }
        EXPECT_EQ(output, "tk_menu('W', file, save_as): exit\n"
                          "tk_menu_select(compartment, from_box): exit\n"
                          "tk_click('W', 300, 300, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "killed: killed SIGKILL\n"
                          "  asked: offer_restore\n"
                          "  told: bad_autosave PREFS/m0.vrx record(3,unknown_record(foo/0))\n"
                          "tk_menu('W', file, open): exit\n"
                          "  m0.vrx.bad as it was: 1\n"
                          "  the copy: 1\n"
                          "  W writes PREFS/m0.vrx\n"
                          "tk_menu_select(variable, from_box): exit\n"
                          "tk_click('W', 200, 200, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "killed: killed SIGKILL\n"
                          "  asked: offer_restore\n"
                          "tk_menu('W', file, open): exit\n"
                          "  the same text: 1\n"
                          "status 0\n");
    }
}

// Engine 1 leaves a log of m3.vrl; engine 2 sets properties in its empty
// model and opens m3.vrl with that log applied while it may write no byte
// into a file, so that the log cannot take the kept properties into its
// header.  What the modeller hears is what is done: no_autosave, and the
// model's later moves are not written into that log, which stays as the
// killed engine left it.
TEST(ClaimedLogsFrontEnd, ATakenOverLogThatCannotTakeTheKeptPropertiesStopsAsNoAutosaveSays) {
    EXPECT_EQ(run_claims(R"TCL(
        start
        add variable $W 200 200
        choose m3.vrl
        g "tk_menu('$W', file, save_as)"
        add compartment $W 300 300
        kill
        start
        set reply {#e0e0e0 none none records none 1.0 {} Default note {} Default 0 0 none none {} {}}
        g "tk_doubleclick('$W', 177, 394, 0)"
        set log [read_file [prefs m3.vrx]]
        refuse files
        g "tk_menu('$W', file, open)"
        accept
        add variable $W 100 100
        puts "  W writes [logs_of $M]"
        puts "  m3.vrx as it was: [expr {[read_file [prefs m3.vrx]] eq $log}]"
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "tk_doubleclick('W', 177, 394, 0): exit\n"
              "  asked: offer_restore\n"
              "  told: no_autosave PREFS/m3.vrx error(io_error(write,PREFS/m3.vrx),context(write/2,File too large))\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 100, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  W writes none\n"
              "  m3.vrx as it was: 1\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
