// Autosave logs over several engines run one after another on the same
// temporary and preferences folders, each killed: every log belongs to one
// model and one file.  A new model never writes into a log a killed engine
// left; File > open offers only the log that continues that very file
// (two live models saved to one file, files whose names differ only in
// case, a log named at start); a restore this run cannot finish leaves
// the log whole; a File > new that changes nothing keeps the log; and a
// restore gives back the properties a model had before File > open.
#include <gtest/gtest.h>

#include <string>

#include "engine_runs.h"
#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Engine 1's second model and engine 2's both have the caption desktop2:
// engine 2's model starts a log of its own beside the one engine 1 left,
// and each log, named at start, gives back its own model alone.  A File >
// open into a fresh engine's first window leaves the log of the first
// model of a killed engine, which has its caption, as it was.
TEST(LogOwnershipFrontEnd, ANewModelNeverWritesIntoALogAKilledEngineLeft) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        fe::call "ryn_save('[prefs empty.vrl]', $M, d, no, yes)"
        choose empty.vrl
        add variable $W 200 200
        new_window
        add variable $W2 200 200
        puts "  engine 1 writes [log_of $M] and [log_of $M2]"
        set first1 [text_of $M]
        set text1 [text_of $M2]
        kill
        start
        new_window
        add compartment $W2 300 300
        puts "  engine 2 writes [log_of $M2]"
        set text2 [text_of $M2]
        g "tk_menu('$W', file, open)"
        puts "  engine 2's first model writes [log_of $M]"
        kill
        set startfile desktop2.vrx
        start
        puts "  engine 1's second model: [expr {[text_of $M] eq $text1}]"
        kill
        set startfile desktop2-2.vrx
        start
        puts "  engine 2's second model: [expr {[text_of $M] eq $text2}]"
        kill
        set startfile desktop1.vrx
        start
        puts "  engine 1's first model: [expr {[text_of $M] eq $first1}]"
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  engine 1 writes PREFS/desktop1.vrx and PREFS/desktop2.vrx\n"
              "killed: killed SIGKILL\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W2', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  engine 2 writes PREFS/desktop2-2.vrx\n"
              "tk_menu('W', file, open): exit\n"
              "  engine 2's first model writes PREFS/empty.vrx\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  engine 1's second model: 1\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  engine 2's second model: 1\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  engine 1's first model: 1\n"
              "status 0\n");
}

// W and W2 are saved to one file in turn, W2's save replacing W's file;
// a move in each, and the engine killed.  File > open of the file offers
// W2's log, which continues the file as it is, and tells where W's lies;
// named at start, W2's log is restored onto the file, W's is not applied.
TEST(LogOwnershipFrontEnd, AFileOpenOffersOnlyTheLogThatContinuesThatVeryFile) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose a.vrl
        g "tk_menu('$W', file, save_as)"
        new_window
        g "tk_menu('$W2', file, save_as)"
        puts "  W writes [log_of $M], W2 [log_of $M2]"
        add compartment $W 300 300
        add variable $W2 200 200
        set text2 [text_of $M2]
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  W2's model: [expr {[text_of $M] eq $text2}]"
        kill
        set startfile a-2.vrx
        start
        puts "  W2's model: [expr {[text_of $M] eq $text2}]"
        kill
        set startfile a.vrx
        start
        puts "  [file exists [prefs a.vrx]], the first model holds: [regexp {\nnode\(} [text_of $M]]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu('W2', file, save_as): exit\n"
              "  W writes PREFS/a.vrx, W2 PREFS/a-2.vrx\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/a.vrx file(PREFS/a.vrl,..)\n"
              "tk_menu('W', file, open): exit\n"
              "  W2's model: 1\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/a.vrx file(PREFS/a.vrl,..)\n"
              "  W2's model: 1\n"
              "killed: killed SIGKILL\n"
              "  told: other_autosave PREFS/a.vrx file(PREFS/a.vrl,..)\n"
              "  1, the first model holds: 0\n"
              "status 0\n");
}

// W saves a.vrl and W2 saves over it, so that W2's log is a-2.vrx; W's
// File > new deletes a.vrx.  File > open of a.vrl still finds W2's log
// behind the gap.
TEST(LogOwnershipFrontEnd, AFileOpenFindsTheLogOfItsFileBehindAGapInTheNumbers) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose a.vrl
        add compartment $W 300 300
        g "tk_menu('$W', file, save_as)"
        new_window
        g "tk_menu('$W2', file, save_as)"
        g "tk_menu('$W', file, new)"
        add variable $W2 200 200
        puts "  W writes [log_of $M], W2 [log_of $M2], a.vrx there: [file exists [prefs a.vrx]]"
        set text2 [text_of $M2]
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  W2's model: [expr {[text_of $M] eq $text2}]"
    )TCL"),
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu('W2', file, save_as): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  W writes PREFS/desktop1.vrx, W2 PREFS/a-2.vrx, a.vrx there: 0\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "  W2's model: 1\n"
              "status 0\n");
}

// Files whose names differ only in case share the log name a.vrx: each
// model's log is offered for its own file alone.
TEST(LogOwnershipFrontEnd, FilesWhoseNamesDifferOnlyInCaseEachGetTheirOwnLogBack) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose a.vrl
        g "tk_menu('$W', file, save_as)"
        new_window
        choose a.VRL
        g "tk_menu('$W2', file, save_as)"
        puts "  W writes [log_of $M], W2 [log_of $M2]"
        add compartment $W 300 300
        add variable $W2 200 200
        set text1 [text_of $M]
        set text2 [text_of $M2]
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  W2's model: [expr {[text_of $M] eq $text2}]"
        new_window
        choose a.vrl
        g "tk_menu('$W2', file, open)"
        puts "  W's model: [expr {[text_of $M2] eq $text1}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "tk_menu('W2', file, save_as): exit\n"
              "  W writes PREFS/a.vrx, W2 PREFS/a-2.vrx\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('W2', 200, 200, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/a.vrx file(PREFS/a.vrl,..)\n"
              "tk_menu('W', file, open): exit\n"
              "  W2's model: 1\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "  asked: offer_restore\n"
              "tk_menu('W2', file, open): exit\n"
              "  W's model: 1\n"
              "status 0\n");
}

// Logs an earlier version wrote have no header: the one under the
// file's own log name is offered as before, one under a numbered name is
// told of and left.
TEST(LogOwnershipFrontEnd, AnEarlierVersionsLogIsOfferedUnderTheFilesLogNameAndToldOfUnderANumberedOne) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        fe::call "ryn_save('[prefs a.vrl]', $M, d, no, yes)"
        kill
        foreach {name value} {a.vrx old a-2.vrx other} {
            set f [open [prefs $name] wb]
            puts $f "\[top_level_is(node00000),add(node_refinement(node00000,description,$value))\]."
            close $f
        }
        start
        choose a.vrl
        g "tk_menu('$W', file, open)"
        puts "  [properties $M], a-2.vrx there: [file exists [prefs a-2.vrx]]"
    )TCL"),
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: other_autosave PREFS/a-2.vrx unknown\n"
              "tk_menu('W', file, open): exit\n"
              "  description-old,fill_colour-'#e0e0e0',name-TOP, a-2.vrx there: 1\n"
              "status 0\n");
}

// An engine whose node identifiers are all held cannot place the compartment
// of the log: the restore stops, says so and leaves the log as it was;
// the model goes on in a log of its own, and a fresh engine restores the
// first log whole.
TEST(LogOwnershipFrontEnd, ARestoreThisRunCannotFinishLeavesTheLogWhole) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose a.vrl
        g "tk_menu('$W', file, save_as)"
        add compartment $W 300 300
        set text [text_of $M]
        set log [read_file [prefs a.vrx]]
        kill
        start
        fe::hold_every_identifier $M
        fe::call {(retractall(genint(node, _)), assertz(genint(node, 65534)))}
        g "tk_menu('$W', file, open)"
        puts "  the log as it was: [expr {[read_file [prefs a.vrx]] eq $log}], a copy: [file exists [prefs a.vrx.bad]]"
        puts "  W writes [log_of $M]"
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  told: autosave_kept PREFS/a.vrx record(2,no_fresh_identifier(node))\n"
              "tk_menu('W', file, open): exit\n"
              "  the log as it was: 1, a copy: 0\n"
              "  W writes PREFS/a-2.vrx\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "  the same text: 1\n"
              "status 0\n");
}

// Properties set in the model's dialog, File > new, and File > new again,
// which changes nothing: the log of the first File > new stays, and its
// restore gives back the kept properties and the step back to them.
TEST(LogOwnershipFrontEnd, AFileNewThatChangesNothingKeepsTheLog) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        set reply {#e0e0e0 none none generated none 1.0 {} Default {} {} Default 0 1 none inc.h {} {}}
        g "tk_doubleclick('$W', 500, 400, 0)"
        set before [text_of $M]
        g "tk_menu('$W', file, new)"
        set log [log_of $M]
        g "tk_menu('$W', file, new)"
        puts "  W writes [log_of $M], there: [file exists [prefs [file tail $log]]]"
        set text [text_of $M]
        puts "  killed: [properties $M]"
        kill
        set startfile [file tail $log]
        start
        puts "  the same text: [expr {[text_of $M] eq $text}]"
        g "tk_undo(0, \['$W'\])"
        puts "  the text before File > new: [expr {[text_of $M] eq $before}]"
    )TCL"),
              "tk_doubleclick('W', 500, 400, 0): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_menu('W', file, new): exit\n"
              "  W writes PREFS/desktop1.vrx, there: 1\n"
              "  killed: external_code-[procedure=none,include='inc.h',libraries=[]],fill_colour-'#e0e0e0',"
              "image_posn-none,name-TOP,separate-1\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "  the same text: 1\n"
              "tk_undo(0, ['W']): exit\n"
              "  the text before File > new: 1\n"
              "status 0\n");
}

// The empty model saved, File > new, the model's dialog sets a
// multiplication type, and the file opened into it again: the model keeps
// the type, and so does its restore in a fresh engine, whether a move
// followed the opening or not.
TEST(LogOwnershipFrontEnd, PropertiesAModelHadBeforeFileOpenSurviveItsRestore) {
    for (const char* move : {"add compartment $W 300 300", ""}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(run_engines(std::string(R"TCL(
            start
            choose m0.vrl
            g "tk_menu('$W', file, save_as)"
            g "tk_menu('$W', file, new)"
            set reply {#e0e0e0 none none records none 1.0 {} Default note {} Default 0 0 none none {} {}}
            g "tk_doubleclick('$W', 177, 394, 0)"
            g "tk_unclick(0, 0)"
            g "tk_menu('$W', file, open)"
            )TCL") + move + R"TCL(
            set text [text_of $M]
            puts "  killed: [properties $M]"
            kill
            start
            g "tk_menu('$W', file, open)"
            puts "  the same text: [expr {[text_of $M] eq $text}]"
        )TCL"),
                  std::string("tk_menu('W', file, save_as): exit\n"
                              "tk_menu('W', file, new): exit\n"
                              "tk_doubleclick('W', 177, 394, 0): exit\n"
                              "tk_unclick(0, 0): fail\n"
                              "tk_menu('W', file, open): exit\n") +
                      (*move ? "tk_menu_select(compartment, from_box): exit\n"
                               "tk_click('W', 300, 300, 0): exit\n"
                               "tk_unclick(0, 0): exit\n"
                             : "") +
                      "  killed: description-note,enum_types-[],external_code-[procedure=none,include=none,"
                      "libraries=[]],fill_colour-'#e0e0e0',image_posn-none,multiplication_spec-[type=records],"
                      "name-TOP,separate-0\n"
                      "killed: killed SIGKILL\n"
                      "  asked: offer_restore\n"
                      "tk_menu('W', file, open): exit\n"
                      "  the same text: 1\n"
                      "status 0\n");
    }
}

// The log of the reopened file holds its header alone when the engine is
// killed; restored, it goes on with the next move under the restoring
// engine's numbering, and a third engine gets that move back too.
TEST(LogOwnershipFrontEnd, ALogHoldingItsHeaderAloneGoesOnAfterItsRestore) {
    EXPECT_EQ(run_engines(R"TCL(
        start
        choose m0.vrl
        g "tk_menu('$W', file, save_as)"
        g "tk_menu('$W', file, new)"
        set reply {#e0e0e0 none none records none 1.0 {} Default note {} Default 0 0 none none {} {}}
        g "tk_doubleclick('$W', 177, 394, 0)"
        g "tk_menu('$W', file, open)"
        kill
        start
        new_window
        g "tk_menu('$W2', file, open)"
        add compartment $W2 300 300
        set text [text_of $M2]
        kill
        start
        g "tk_menu('$W', file, open)"
        puts "  the same text: [expr {[text_of $M] eq $text}]"
    )TCL"),
              "tk_menu('W', file, save_as): exit\n"
              "tk_menu('W', file, new): exit\n"
              "tk_doubleclick('W', 177, 394, 0): exit\n"
              "tk_menu('W', file, open): exit\n"
              "killed: killed SIGKILL\n"
              "tk_menu('W', file, new_toplevel): exit\n"
              "  asked: offer_restore\n"
              "tk_menu('W2', file, open): exit\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('W2', 300, 300, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "killed: killed SIGKILL\n"
              "  asked: offer_restore\n"
              "tk_menu('W', file, open): exit\n"
              "  the same text: 1\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
