// Two editors, or more, on one preferences folder: engine processes,
// started one after the other or at the same moment, each killed as a
// crash would end it.  A log belongs to the running engine that writes it
// from the moment its name is chosen: another engine never shares,
// offers, tells of, scrubs or deletes it, and after the kills each engine's models come back
// from their own logs.  Also what any File > open leaves a model to log
// into, what a session exported from a log replays, the properties a
// model kept through a load over a second crash, and a log that a full
// disk left holding nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine_runs.h"
#include "frontend_fixture.h"
#include "helpers/test_paths.h"

namespace eng::testing {
namespace {

// Engines a and b on one folder, started as the case says.  b moves, a
// opens a saved file into its empty first window and moves, b moves
// again; both are killed.  Each model comes back whole: a's by File >
// open of its file, b's from its log named at start.
TEST(TwoEditorsFrontEnd, TwoEnginesNeverShareALogAndEachModelComesBackFromItsOwn) {
    struct Case {
        const char* name;
        const char* starts;
    };
    const Case cases[] = {
        {"one after the other", "as a\nstart\nas b\nstart\n"},
        {"at the same moment", "start_together {a b}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run_engines(std::string(R"TCL(
            start
            fe::call "ryn_save('[prefs empty.vrl]', $M, d, no, yes)"
            kill
            )TCL") + c.starts + R"TCL(
            as b
            add variable $W 200 200
            as a
            choose empty.vrl
            g "tk_menu('$W', file, open)"
            add compartment $W 300 300
            as b
            add variable $W 300 300
            puts "  b writes [log_of $M]"
            set text_b [text_of $M]
            kill
            as a
            puts "  a writes [log_of $M]"
            set text_a [text_of $M]
            kill
            as main
            start
            g "tk_menu('$W', file, open)"
            puts "  a's model: [expr {[text_of $M] eq $text_a}]"
            kill
            set startfile desktop1-2.vrx
            start
            puts "  b's model: [expr {[text_of $M] eq $text_b}]"
        )TCL"),
                  "killed: killed SIGKILL\n"
                  "-- a\n"
                  "-- b\n"
                  "-- b\n"
                  "tk_menu_select(variable, from_box): exit\n"
                  "tk_click('W', 200, 200, 0): exit\n"
                  "tk_unclick(0, 0): exit\n"
                  "-- a\n"
                  "tk_menu('W', file, open): exit\n"
                  "tk_menu_select(compartment, from_box): exit\n"
                  "tk_click('W', 300, 300, 0): exit\n"
                  "tk_unclick(0, 0): exit\n"
                  "-- b\n"
                  "tk_menu_select(variable, from_box): exit\n"
                  "tk_click('W', 300, 300, 0): exit\n"
                  "tk_unclick(0, 0): exit\n"
                  "  b writes PREFS/desktop1-2.vrx\n"
                  "killed: killed SIGKILL\n"
                  "-- a\n"
                  "  a writes PREFS/empty.vrx\n"
                  "killed: killed SIGKILL\n"
                  "-- main\n"
                  "  asked: offer_restore\n"
                  "tk_menu('W', file, open): exit\n"
                  "  a's model: 1\n"
                  "killed: killed SIGKILL\n"
                  "  asked: offer_restore\n"
                  "  b's model: 1\n"
                  "status 0\n");
    }
}

// a opens f.vrl and moves; b opens f.vrl too and is offered nothing: a's
// log is live.  b logs under a numbered name.  After both are killed,
// File > open of f.vrl offers a's log and tells of b's, which stays; b's,
// named at start, gives back b's model.
TEST(TwoEditorsFrontEnd, AFileAnotherEngineEditsIsOpenedWithoutItsLiveLog) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose f.vrl
        g "tk_menu('$W', file, save_as)"
        kill
        as a
        start
        g "tk_menu('$W', file, open)"
        add compartment $W 300 300
        puts "  a writes [log_of $M]"
        as b
        start
        g "tk_menu('$W', file, open)"
        add variable $W 200 200
        puts "  b writes [log_of $M]"
        set text_b [text_of $M]
        kill
        as a
        set text_a [text_of $M]
        kill
        as main
        start
        g "tk_menu('$W', file, open)"
        puts "  a's model: [expr {[text_of $M] eq $text_a}]"
        kill
        set startfile f-2.vrx
        start
        puts "  b's model: [expr {[text_of $M] eq $text_b}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "killed: killed SIGKILL\n"
              "-- a\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  a writes PREFS/f.vrx\n"
              "-- b\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  b writes PREFS/f-2.vrx\n"
              "killed: killed SIGKILL\n"
              "-- a\n"
              "killed: killed SIGKILL\n"
              "-- main\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/f-2.vrx file(PREFS/f.vrl,..)\n"
              "tk_menu('W', file, open): exit\n"
              "  a's model: 1\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/f.vrx file(PREFS/f.vrl,..)\n"
              "  b's model: 1\n"
              "status 0\n");
}

// Front ends started at once in processes of their own, so that two
// engines choose their logs at the same moment, round after round, on one
// folder, and neither moves before both have started: every engine logs
// under a name of its own, and each log, named at start, gives back its
// own engine's model.
TEST(TwoEditorsFrontEnd, EnginesStartedAtOnceInRoundsEachClaimALogOfTheirOwn) {
    const ScratchFolder base("two-editors");
    const std::string shared =
        "set fe::made_base " + tcl_word(base.path().string()) + "\nfe::prepare_folders $ENGINE\n" + engine_runs_prelude;
    constexpr int rounds = 5, engines = 2;
    std::vector<std::string> logs, texts;
    for (int round = 0; round < rounds; ++round) {
        std::vector<FrontEndRun> runs(engines);
        std::vector<std::thread> threads;
        for (int e = 0; e < engines; ++e)
            threads.emplace_back([&, e] {
                const std::string round_mark = "round" + std::to_string(round);
                runs[e] = run_front_end(shared + "set mark " + round_mark + "\nset engine " + std::to_string(e) +
                                            R"TCL(
                    start
                    # Neither engine moves before both have started.
                    close [open [file join $fe::made_base $mark-$engine] w]
                    while {[llength [glob -nocomplain -directory $fe::made_base $mark-*]] < 2} { after 5 }
                    add variable $W [expr {100 + 50 * $engine}] 200
                    puts "log [file tail [log_of $M]]"
                    puts "text [string map {\n |} [text_of $M]]"
                    kill
                )TCL",
                                        true);
            });
        for (std::thread& t : threads) t.join();
        for (const FrontEndRun& r : runs) {
            EXPECT_EQ(r.status, 0) << r.output;
            std::smatch log, text;
            ASSERT_TRUE(std::regex_search(r.output, log, std::regex("log (\\S+)\n"))) << r.output;
            ASSERT_TRUE(std::regex_search(r.output, text, std::regex("text ([^\n]*)\n"))) << r.output;
            logs.push_back(log[1]);
            texts.push_back(text[1]);
        }
    }
    EXPECT_EQ(std::set<std::string>(logs.begin(), logs.end()).size(), logs.size()) << ::testing::PrintToString(logs);
    std::string restores;
    for (std::size_t i = 0; i < logs.size(); ++i)
        restores += "set startfile " + tcl_word(logs[i]) + "\nstart\nset text " + tcl_word(texts[i]) +
                    "\nputs \"" + logs[i] + ": [expr {[string map {\\n |} [text_of $M]] eq $text}]\"\nkill\n";
    const FrontEndRun restored = run_front_end(shared + restores, true);
    EXPECT_EQ(restored.status, 0);
    std::string expected;
    for (const std::string& log : logs) expected += "  asked: offer_restore\n" + log + ": 1\nkilled: killed SIGKILL\n";
    EXPECT_EQ(restored.output, expected);
}

// Four engines on one folder, where a folder lies at files/m3.vrx.  a
// saves files/m3.vrl and logs beside it under m3-2.vrx; b, c and d start
// at the same moment; c and d open the file, and d moves and saves.  a is
// killed while its release waits for the front end; d's next save
// replaces the log a left for that very file and takes its name, and c
// saves over the file.  A fresh engine started on m3-2.vrx, which a held
// before, meets d's log, which continues the file as it was before c's
// save: it neither offers nor tells of it, nor of c's at File > open, and
// d's log stays as it was.
TEST(TwoEditorsFrontEnd, ALogNamedAtStartThatARunningEngineHoldsIsNeverToldOf) {
    EXPECT_EQ(run_engines(R"TCL(
        proc release_killed {} {
            fe::send "call:tk_unclick(0, 0)"
            while {[gets $fe::chan line] >= 0 && ![string match "send_tcl_cmd *" $line]} {}
            kill
        }
        fe::prepare_folders $::ENGINE
        file mkdir [prefs files/m3.vrx]
        as a
        start
        add variable $W 200 200
        choose files/m3.vrl
        g "tk_menu('$W', file, save_as)"
        puts "  a writes [log_of $M]"
        start_together {b c d}
        as c
        g "tk_menu('$W', file, open)"
        as d
        g "tk_menu('$W', file, open)"
        add compartment $W 300 300
        g "tk_menu('$W', file, save)"
        as a
        g "tk_menu_select(variable, from_box)"
        g "tk_click('$W', 400, 400, 0)"
        release_killed
        as d
        add variable $W 100 300
        g "tk_menu('$W', file, save)"
        puts "  d writes [log_of $M]"
        set d_log [read_file [prefs files/m3-2.vrx]]
        as c
        add variable $W 100 400
        g "tk_menu('$W', file, save)"
        puts "  c writes [log_of $M]"
        as main
        set startfile files/m3-2.vrx
        start
        g "tk_menu('$W', file, open)"
        puts "  d's log as it was: [expr {[read_file [prefs files/m3-2.vrx]] eq $d_log}]"
        foreach engine {b c d} { as $engine; kill }
        as main
    )TCL"),
              "-- a\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save_as): exit\n"
              "  a writes PREFS/files/m3-2.vrx\n"
              "-- b\n"
              "-- c\n"
              "-- d\n"
              "-- c\n"
              "tk_menu('W', file, open): exit\n"
              "-- d\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save): exit\n"
              "-- a\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 400, 400, 0): exit\n"
              "killed: killed SIGKILL\n"
              "-- d\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 100, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save): exit\n"
              "  d writes PREFS/files/m3-2.vrx\n"
              "-- c\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 100, 400, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save): exit\n"
              "  c writes PREFS/files/m3-3.vrx\n"
              "-- main\n"
              "tk_menu('W', file, open): exit\n"
              "  d's log as it was: 1\n"
              "-- b\n"
              "killed: killed SIGKILL\n"
              "-- c\n"
              "killed: killed SIGKILL\n"
              "-- d\n"
              "killed: killed SIGKILL\n"
              "-- main\n"
              "status 0\n");
}

// x saves f.vrl and moves, y opens it and moves, and both are killed:
// f.vrx and f-2.vrx both continue the file as it is.  File > open of f.vrl
// offers f.vrx; while that question waits, engine b starts on f-2.vrx and
// restores it.  Once its own restore is done the first engine does not
// tell of f-2.vrx, which b holds by then.  Each restore gives back its own
// model.
TEST(TwoEditorsFrontEnd, ALogAnotherEngineTakesWhileARestoreIsOfferedIsNeverToldOf) {
    EXPECT_EQ(run_engines(R"TCL(
        as x
        start
        choose f.vrl
        g "tk_menu('$W', file, save_as)"
        add variable $W 200 200
        set text_x [text_of $M]
        as y
        start
        g "tk_menu('$W', file, open)"
        add compartment $W 300 300
        set text_y [text_of $M]
        kill
        as x
        kill
        rename Query answer_query
        proc Query {message icon parent extra buttons} {
            if {$message eq "offer_restore" && $fe::engine_name eq "main"} {
                as b
                set ::startfile f-2.vrx
                start
                as main
            }
            return [answer_query $message $icon $parent $extra $buttons]
        }
        as main
        start
        g "tk_menu('$W', file, open)"
        puts "  x's model: [expr {[text_of $M] eq $text_x}]"
        as b
        puts "  y's model: [expr {[text_of $M] eq $text_y}]"
        kill
        as main
    )TCL"),
              "-- x\n"
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "-- y\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "-- x\n"
              "killed: killed SIGKILL\n"
              "-- main\n"
              "-- b\n"
              "  asked: offer_restore\n"
              "-- main\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "  x's model: 1\n"
              "-- b\n"
              "  y's model: 1\n"
              "killed: killed SIGKILL\n"
              "-- main\n"
              "status 0\n");
}

// A File > open that fails, as the front end or the file fails it, into a
// model saved as m0.vrl and emptied since, or into a new model: the model
// goes on logging, beside the file it keeps, and its next move comes back
// after a kill.
TEST(TwoEditorsFrontEnd, EveryFailedFileOpenLeavesTheModelALogOfTheFileItKeeps) {
    struct Case {
        const char* failure;
        const char* sets_up;
        const char* answer;
    };
    const Case failures[] = {
        {"the front end cannot unpack the file",
         "rename LoadFile unpack\n"
         "proc LoadFile {model folder file} {\n"
         "    if {[file tail $file] eq {bad.vrl}} { error {not an archive} }\n"
         "    unpack $model $folder $file\n"
         "}\n"
         "set f [open [prefs bad.vrl] w]; puts $f junk; close $f\n",
         "  open: an error\n"},
        {"model text that does not read", "set f [open [prefs bad.vrl] w]; puts $f {node(((.}; close $f\n",
         "  told: open_model_failed yes \n  open: exit\n"},
        {"a file gone before its unpacking", "", "  open: an error\n"},
    };
    struct Model {
        const char* name;
        const char* makes;
        const char* made;
        const char* restores;
        const char* log;
        const char* restore_lines;
    };
    const Model models[] = {
        {"saved and emptied",
         "add variable $W 200 200\nchoose m0.vrl\ng \"tk_menu('$W', file, save_as)\"\n"
         "g \"tk_menu('$W', edit, selall)\"\ng \"tk_menu('$W', edit, delete)\"\n",
         "tk_menu_select(variable, from_box): exit\n"
         "tk_click('W', 200, 200, 0): exit\n"
         "tk_unclick(0, 0): exit\n"
         "tk_menu('W', file, save_as): exit\n"
         "tk_menu('W', edit, selall): exit\n"
         "tk_menu('W', edit, delete): exit\n",
         "start\nchoose m0.vrl\ng \"tk_menu('$W', file, open)\"\n", "PREFS/m0.vrx", "tk_menu('W', file, open): exit\n"},
        {"new", "", "", "set startfile desktop1.vrx\nstart\n", "PREFS/desktop1.vrx", ""},
    };
    for (const Case& failure : failures) {
        for (const Model& model : models) {
            SCOPED_TRACE(std::string(failure.failure) + ", " + model.name);
            EXPECT_EQ(run_engines(std::string("start\n") + model.makes + failure.sets_up + R"TCL(
                choose bad.vrl
                puts "  open: [expr {[fe::call "tk_menu('$W', file, open)"] eq "exit" ? "exit" : "an error"}]"
                puts "  W writes [log_of $M]"
                add compartment $W 300 300
                set text [text_of $M]
                kill
                )TCL" + model.restores + R"TCL(
                puts "  the same text: [expr {[text_of $M] eq $text}]"
            )TCL"),
                      std::string(model.made) + failure.answer + "  W writes " + model.log +
                          "\n"
                          "tk_menu_select(compartment, from_box): exit\n"
                          "tk_click('W', 300, 300, 0): exit\n"
                          "tk_unclick(0, 0): exit\n"
                          "killed: killed SIGKILL\n"
                          "  asked: offer_restore\n" +
                          model.restore_lines +
                          "  the same text: 1\n"
                          "status 0\n");
        }
    }
}

// A session exported from the log of a model that kept properties through
// File > open replays them: the log's own file removed, File >
// run_session in a fresh engine gives the model back whole.
TEST(TwoEditorsFrontEnd, ASessionExportedFromALogReplaysThePropertiesItsHeaderCarries) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose m0.vrl
        g "tk_menu('$W', file, save_as)"
        g "tk_menu('$W', file, new)"
        set reply {#e0e0e0 none none records none 1.0 {} Default note {} Default 0 0 none none {} {}}
        g "tk_doubleclick('$W', 177, 394, 0)"
        g "tk_menu('$W', file, open)"
        add compartment $W 300 300
        add variable $W 200 200
        choose m0.ssn
        g "tk_menu('$W', file, export_session)"
        set text [text_of $M]
        kill
        file delete [prefs m0.vrx]
        start
        choose m0.ssn
        g "tk_menu('$W', file, run_session)"
        puts "  [properties $M]"
        puts "  the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_doubleclick('W', 177, 394, 0): exit\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, export_session): exit\n"
              "killed: killed SIGKILL\n"
              "tk_menu('W', file, run_session): exit\n"
              "  description-note,enum_types-[],external_code-[procedure=none,include=none,libraries=[]],"
              "fill_colour-'#e0e0e0',image_posn-none,multiplication_spec-[type=records],name-TOP,separate-0\n"
              "  the same text: 1\n"
              "status 0\n");
}

// Engine 1 leaves a log of m3.vrl; engine 2 sets properties in its empty
// model, opens m3.vrl with that log applied, moves and is killed; engine
// 3's restore gives the properties engine 2 kept back with the rest.
TEST(TwoEditorsFrontEnd, PropertiesKeptThroughALoadSurviveATakenOverLogsSecondCrash) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        add variable $W 200 200
        choose m3.vrl
        g "tk_menu('$W', file, save_as)"
        add compartment $W 300 300
        kill
        start
        set reply {#e0e0e0 none none records none 1.0 {} Default note {} Default 0 0 none none {} {}}
        g "tk_doubleclick('$W', 177, 394, 0)"
        g "tk_menu('$W', file, open)"
        add variable $W 100 100
        set text [text_of $M]
        puts "  killed: [properties $M]"
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  the same text: [expr {[text_of $M] eq $text}]"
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
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 100, 100, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  killed: description-note,enum_types-[],external_code-[procedure=none,include=none,"
              "libraries=[]],fill_colour-'#e0e0e0',image_posn-none,multiplication_spec-[type=records],"
              "name-TOP,separate-0\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "  the same text: 1\n"
              "status 0\n");
}

// An engine whose files may not grow past 512 bytes cuts its log's first
// record: the log, which holds nothing a restore gives back, goes, and a
// later File > open of the file finds no log to offer or tell of.
TEST(TwoEditorsFrontEnd, ALogCutBeforeItHeldARecordIsRemovedByItsWriter) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose a.vrl
        g "tk_menu('$W', file, save_as)"
        kill
        set fe::launcher [list sh -c {trap '' XFSZ; ulimit -f 1; exec "$0"}]
        start
        g "tk_menu('$W', file, open)"
        add variable $W 200 200
        puts "  logs: [lmap f [glob -nocomplain -directory $fe::prefsdir -tails *.vrx*] { set f }]"
        kill
        set fe::launcher {}
        start
        g "tk_menu('$W', file, open)"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "  told: no_autosave PREFS/a.vrx error(io_error(write,PREFS/a.vrx),context(write/2,File too large))\n"
              "tk_unclick(0, 0): exit\n"
              "  logs: \n"
              "killed: killed SIGKILL\n"
              "tk_menu('W', file, open): exit\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
