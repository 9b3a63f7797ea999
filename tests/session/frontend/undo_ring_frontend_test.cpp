// The move end, the undo ring and the autosave log end to end: the probe,
// driven by the test front end, ends moves in a top-level model with a
// submodel two deep shown in one window, and each test compares the
// answers, the front-end commands and the log files read back whole.  The
// menu items go to each window that shows the top-level model, not to one
// that shows a submodel of it.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `show GOAL` sends the goal (its line breaks joined) and prints the
// answer and its bindings; `sent` prints and
// forgets the front end's recorded calls; `log NAME` prints the records of
// a log in the preferences folder, each line after "  | ", or "  (none)".
// GetSystemName gives every path as it is.  `file_size_limit N` sets
// the running engine's own limit on the size of a file it writes (the
// engine ignores the signal a write past it sends), `unlimited` lifting
// it.  Printed paths have the preferences folder as PREFS.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc prefs {text} { return [fe::name_paths $text $fe::prefsdir PREFS] }
    proc show {goal} { fe::show $goal prefs }
    proc sent { } { foreach c $fe::calls { puts "  > [prefs $c]" }; set fe::calls {} }
    proc log {name} {
        set path [file join $fe::prefsdir $name]
        if {![file isfile $path]} { puts "  (none)"; return }
        set f [open $path rb]
        set text [read $f]
        close $f
        foreach line [split [string trimright $text \n] \n] {
            puts "  | [regsub {^continues\(file\('[^']*/} $line {continues(file('.../}]"
        }
    }
    proc GetSystemName {path} { return "\"$path\"." }
    proc file_size_limit {n} { exec prlimit --pid [lindex [pid $fe::chan] 0] --fsize=$n: }
    fe::stub AlterModel ""
    fe::stub UpdateAbility ""
    set fe::launcher [list sh -c {trap '' XFSZ; exec "$0"}]
    fe::start $ENGINE
    set P $fe::prefsdir
    set fixture {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of top)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, submodel)}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of deep)}
        {create_window(w1, node00000)} {new_autosave(node00000, top)}
    }
    fe::build $fixture
    set fe::calls {}
)TCL";

// Every script starts from the prelude's three nested submodels: node00000 at the top with the
// window w1 and the log top.vrx, node00001 in it, and node00002, named deep, in that. The prelude
// empties fe::calls after building them, so the first `sent` of a script prints only what the
// script itself caused.
std::string run(const std::string& script) {
    // The script must end with a line break, because fe::finish has to be a command of its own.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // The status is not printed in the output here, so a run that ended badly shows up by this
    // check and not in the compared text.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// A move is closed on the submodel or component where it happened, and finish_move climbs from
// there to the top-level model, which owns the ring and the log. With 1 as its second argument it
// also sends AlterModel and adds c_new to each level on the way up, here node00002, node00001 and
// node00000; with 0 it does neither. Either way the move takes one slot: last and current go from
// 2 to 3 with the second move.
TEST(UndoRingFrontEnd, AContentMoveTwoLevelsDownMarksEveryLevelAndIsOneStepOfTheTopLevelModel) {
    // The ring and the log hold the same entries in different orders. The slot has the remove
    // first and then the adds as they were made, while the log record is sorted, with top_level_is
    // put in front of the first record only. The last part ends a move with nothing changed: no
    // command is sent, the log gains no record and the save status just set stays as it was, even
    // though the second argument is 1.
    EXPECT_EQ(run(R"TCL(
        show {anything_done}
        show {(create_window(w2, node00001), create_window(w3, node00000))}
        show {(is_new_part_of(node00003, node00002), has_new_class(node00003, variable),
               no_longer_has_class_refinement(node00002, name of deep))}
        show {finish_move(node00002, 1)}
        sent
        show {(get_save_status(node00002, A), get_save_status(node00001, B), get_save_status(node00000, C))}
        show {(has_model_refinement(node00002, c_new of A), has_model_refinement(node00001, c_new of B),
               has_model_refinement(node00000, c_new of C))}
        show {findall(K-V, saved_state(node00000, K, V), L)}
        log top.vrx
        puts "-- a drawing move from a component"
        show {has_new_graphical_attribute(node00003, centre of [10, 20])}
        show {finish_move(node00003, 0)}
        sent
        show {get_save_status(node00003, S)}
        show {findall(K-V, saved_state(node00000, K, V), L)}
        log top.vrx
        puts "-- nothing logged"
        show {set_save_status(node00000, safe)}
        show {finish_move(node00000, 1)}
        sent
        show {get_save_status(node00000, S)}
        log top.vrx
    )TCL"),
              "fail\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "  > AlterModel node00000\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w3 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w3 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w3 redo edit Redo 0\n"
              "exit A risky B risky C risky\n"
              "exit A 0 B 0 C 0\n"
              "exit K _ V _ L {[first-1,last-2,current-2,"
              "1-remove(node_refinement(node00002,name,deep)),1-add(is_node(node00003)),"
              "1-add(subsystem(node00002,node00003)),1-add(node_class(node00003,variable)),"
              "1-add(node_attribute(node00002,c_new,0)),1-add(node_attribute(node00001,c_new,0)),"
              "1-add(node_attribute(node00000,c_new,0))]}\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(is_node(node00003)),add(node_class(node00003,variable)),"
              "add(subsystem(node00002,node00003)),add(node_attribute(node00000,c_new,0)),"
              "add(node_attribute(node00001,c_new,0)),add(node_attribute(node00002,c_new,0)),"
              "remove(node_refinement(node00002,name,deep))].\n"
              "-- a drawing move from a component\n"
              "exit\n"
              "exit\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w3 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w3 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w3 redo edit Redo 0\n"
              "exit S risky\n"
              "exit K _ V _ L {[first-1,last-3,current-3,"
              "1-remove(node_refinement(node00002,name,deep)),1-add(is_node(node00003)),"
              "1-add(subsystem(node00002,node00003)),1-add(node_class(node00003,variable)),"
              "1-add(node_attribute(node00002,c_new,0)),1-add(node_attribute(node00001,c_new,0)),"
              "1-add(node_attribute(node00000,c_new,0)),2-add(graphical_info(node00003,centre,[10,20]))]}\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(is_node(node00003)),add(node_class(node00003,variable)),"
              "add(subsystem(node00002,node00003)),add(node_attribute(node00000,c_new,0)),"
              "add(node_attribute(node00001,c_new,0)),add(node_attribute(node00002,c_new,0)),"
              "remove(node_refinement(node00002,name,deep))].\n"
              "  | [add(graphical_info(node00003,centre,[10,20]))].\n"
              "-- nothing logged\n"
              "exit\n"
              "exit\n"
              "exit S safe\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(is_node(node00003)),add(node_class(node00003,variable)),"
              "add(subsystem(node00002,node00003)),add(node_attribute(node00000,c_new,0)),"
              "add(node_attribute(node00001,c_new,0)),add(node_attribute(node00002,c_new,0)),"
              "remove(node_refinement(node00002,name,deep))].\n"
              "  | [add(graphical_info(node00003,centre,[10,20]))].\n");
}

// The ring has 32 slots, and current stands on the free slot after the newest move, so at most 31
// moves can be undone. After 31 moves first is 1 and current 32. The next move fills slot 32,
// current and last wrap round to 1, and first is pushed on to 2, which gives up the oldest move.
// Slots 2 to 32 then hold moves 2 to 32.
TEST(UndoRingFrontEnd, AFullRingKeepsThirtyOneMovesUndoableAndRedoStaysOnWhileASessionIsReplayed) {
    // The calls of wrap show that it works both ways round the end: the slot after 32 is 1, the
    // slot before 1 is 32, and the slot before 2 is 1. The log does not drop what the ring drops:
    // its 33 lines are the header and all 32 moves. Redo is off when current equals last, but a
    // running_session fact turns it on, since a replay still has steps to give.
    EXPECT_EQ(run(R"TCL(
        show {(backup_states(N), wrap(32, A), wrap(B, 1), wrap(C, 2))}
        for {set n 1} {$n <= 31} {incr n} {
            fe::call "(has_new_class_refinement(node00000, s$n of $n), finish_move(node00000, 0))"
        }
        show {(saved_state(node00000, first, F), saved_state(node00000, last, L), saved_state(node00000, current, C))}
        show {(has_new_class_refinement(node00000, s32 of 32), finish_move(node00000, 0))}
        show {(saved_state(node00000, first, F), saved_state(node00000, last, L), saved_state(node00000, current, C))}
        show {findall(E, saved_state(node00000, 32, E), L)}
        puts "records [llength [split [string trim [read [set f [open [file join $P top.vrx]]]][close $f]] \n]]"
        set fe::calls {}
        show {set_edit_abilities(node00000)}
        sent
        show {assertz(running_session(node00000, stream, []))}
        show {set_edit_abilities(node00000)}
        sent
    )TCL"),
              "exit N 32 A 1 B 32 C 1\n"
              "exit F 1 L 32 C 32\n"
              "exit\n"
              "exit F 2 L 1 C 1\n"
              "exit E _ L {[add(node_refinement(node00000,s32,32))]}\n"
              "records 33\n"
              "exit\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit\n"
              "exit\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 1\n");
}

// Changes wait in one pending set until a move ends in the model they belong to. finish_move on
// nowhere or on root succeeds without taking anything, sending anything or giving either a save
// status, and ending a move of node00005 collects only the facts of node00005. The refinement x of
// node00000 stays pending through all of this, which is why anything_done still succeeds, until
// finish_move on node00000 puts it in slot 1 and in the log.
TEST(UndoRingFrontEnd, AMoveOutsideTheTreeStaysPendingForTheNextMoveEndOfItsOwnModel) {
    // node00005 has no ring when its first move ends; one is made on the spot, with the move in
    // slot 1 and last and current at 2. No window shows this model, so AlterModel is the one
    // command sent and no menu item is updated.
    EXPECT_EQ(run(R"TCL(
        show {(has_new_class_refinement(node00000, x of 1), finish_move(nowhere, 1), finish_move(root, 0))}
        sent
        show {anything_done}
        show {get_save_status(nowhere, S)}
        show {get_save_status(root, S)}
        puts "-- a top-level model without a ring gets one; the other model's change waits for its own move"
        show {(is_new_part_of(node00005, root), has_new_class(node00005, submodel), finish_move(node00005, 1))}
        sent
        show {findall(K-V, saved_state(node00005, K, V), L)}
        show {anything_done}
        show {finish_move(node00000, 0), findall(E, saved_state(node00000, 1, E), L)}
        log top.vrx
    )TCL"),
              "exit\n"
              "exit\n"
              "fail\n"
              "fail\n"
              "-- a top-level model without a ring gets one; the other model's change waits for its own move\n"
              "exit\n"
              "  > AlterModel node00005\n"
              "exit K _ V _ L {[first-1,last-2,current-2,"
              "1-add(is_node(node00005)),1-add(subsystem(root,node00005)),1-add(node_class(node00005,submodel)),"
              "1-add(node_attribute(node00005,c_new,0))]}\n"
              "exit\n"
              "exit E _ L {[add(node_refinement(node00000,x,1))]}\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(node_refinement(node00000,x,1))].\n");
}

// update_autosave takes a slot and a direction. With `yes` it writes the entries as they were
// made; with `no` it swaps add and remove and sorts the result again, so add(name,mid) and
// remove(name,deep) of slot 1 come out as add(name,deep) and remove(name,mid). Each call uses up
// one pending translation_info, the oldest first, and puts its terms in front of the entries.
TEST(UndoRingFrontEnd, AnUndoRecordSwapsAddAndRemoveAndEachPendingHeaderGoesIntoItsOwnRecord) {
    // The two headers are asserted after the first move has used the model's own top_level_is, so
    // they alone are pending. Three records are then written for two headers: the third has none
    // left, and slot 2 holds no move yet, so it comes out as an empty list. The order of the two
    // assertz calls decides which record gets which header.
    EXPECT_EQ(run(R"TCL(
        show {(has_new_class_refinement(node00001, name of mid),
               no_longer_has_class_refinement(node00002, name of deep), finish_move(node00001, 0))}
        show {assertz(translation_info(node00000, [translated([node00001-node00009])]))}
        show {assertz(translation_info(node00000, [top_level_is(node00000), translated([])]))}
        show {findall(H, translation_info(node00000, H), L)}
        show {update_autosave(node00000, 1, no)}
        show {update_autosave(node00000, 1, yes)}
        show {update_autosave(node00000, 2, yes)}
        show {findall(H, translation_info(node00000, H), L)}
        log top.vrx
    )TCL"),
              "exit\n"
              "exit\n"
              "exit\n"
              "exit H _ L {[[translated([node00001-node00009])],[top_level_is(node00000),translated([])]]}\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit H _ L {[]}\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(node_refinement(node00001,name,mid)),"
              "remove(node_refinement(node00002,name,deep))].\n"
              "  | [translated([node00001-node00009]),add(node_refinement(node00002,name,deep)),"
              "remove(node_refinement(node00001,name,mid))].\n"
              "  | [top_level_is(node00000),translated([]),add(node_refinement(node00001,name,mid)),"
              "remove(node_refinement(node00002,name,deep))].\n"
              "  | [].\n");
}

// Identifiers met in an order other than that of their text, relations
// of one arity and of two: the record is in standard order all the same.
TEST(UndoRingFrontEnd, ARecordIsInStandardOrderWhateverOrderItsTermsWereMadeIn) {
    // node00090 is made before node00060, yet node00060 comes first under each relation. Standard
    // order compares the number of arguments before the name, so is_node with one goes before
    // node_class and subsystem with two, and these before node_refinement with three; the
    // identifiers decide only within a relation. All adds precede the remove because the outer
    // terms have one argument each and add sorts before remove.
    EXPECT_EQ(run(R"TCL(
        show {(is_new_part_of(node00090, node00000), has_new_class(node00090, variable),
               has_new_class_refinement(node00090, name of zz), is_new_part_of(node00060, node00000),
               has_new_class(node00060, compartment), has_new_class_refinement(node00060, name of aa),
               no_longer_has_class_refinement(node00002, name of deep), finish_move(node00000, 0))}
        log top.vrx
    )TCL"),
              "exit\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(is_node(node00060)),add(is_node(node00090)),"
              "add(node_class(node00060,compartment)),add(node_class(node00090,variable)),"
              "add(subsystem(node00000,node00060)),add(subsystem(node00000,node00090)),"
              "add(node_refinement(node00060,name,aa)),add(node_refinement(node00090,name,zz)),"
              "remove(node_refinement(node00002,name,deep))].\n");
}

// clear_autosave stands for a save under a new file name: it deletes the old log, starts one named
// after the saved file and replaces the pending headers by a single top_level_is. The
// translated([a-b]) header is dropped, because the new log starts from the saved file and not from
// the records it referred to. The next move's record then carries top_level_is, as the first
// record of any log does.
TEST(UndoRingFrontEnd, ASaveRestartsTheLogUnderTheFileNameWithTheOnlyHeaderItNeeds) {
    // The old d/n.vrx holds a line of its own, and the log printed later lacks it, so the file is
    // started afresh and not appended to. Goals that name $P are given in double quotes because
    // Tcl puts no value into a braced string. On node00001, a submodel, both clear_autosave and
    // scrub_autosave succeed but leave its file and its autosave_file_is fact as they are; on the
    // top-level model scrub_autosave removes both.
    EXPECT_EQ(run(R"TCL(
        show {(has_new_class_refinement(node00001, name of mid), finish_move(node00001, 0))}
        show {assertz(translation_info(node00000, [translated([a-b])]))}
        file mkdir [file join $P d]
        set f [open [file join $P d n.vrx] w]; puts $f "left over."; close $f
        show "clear_autosave(node00000, '$P/d/n.vrl')"
        puts "top.vrx [file exists [file join $P top.vrx]] d/n.vrx [file exists [file join $P d n.vrx]]"
        show {findall(F, autosave_file_is(node00000, F), L)}
        show {findall(H, translation_info(node00000, H), L)}
        show {(no_longer_has_class_refinement(node00001, name of mid), finish_move(node00001, 0))}
        log d/n.vrx
        puts "-- a submodel is left alone"
        set f [open [file join $P sub.vrx] w]; puts $f "kept."; close $f
        show "assertz(autosave_file_is(node00001, '$P/sub.vrx'))"
        show "(clear_autosave(node00001, '$P/x.vrl'), scrub_autosave(node00001))"
        show {findall(F, autosave_file_is(node00001, F), L)}
        log sub.vrx
        puts "-- a log that holds its header alone goes with the model's logs"
        show "(scrub_autosave(node00000), new_autosave(node00000, fresh), findall(F, autosave_file_is(node00000, F), L))"
        puts "  fresh.vrx: [file exists [file join $P fresh.vrx]]"
        show {scrub_autosave(node00000)}
        puts "  fresh.vrx: [file exists [file join $P fresh.vrx]]"
        show {findall(F, autosave_file_is(node00000, F), L)}
    )TCL"),
              "exit\n"
              "exit\n"
              "exit\n"
              "top.vrx 0 d/n.vrx 1\n"
              "exit F _ L {['PREFS/d/n.vrx']}\n"
              "exit H _ L {[[top_level_is(node00000)]]}\n"
              "exit\n"
              "  | continues(file('.../n.vrl',none,none)).\n"
              "  | [top_level_is(node00000),remove(node_refinement(node00001,name,mid))].\n"
              "-- a submodel is left alone\n"
              "exit\n"
              "exit\n"
              "exit F _ L {['PREFS/sub.vrx']}\n"
              "  | kept.\n"
              "-- a log that holds its header alone goes with the model's logs\n"
              "exit F _ L {['PREFS/fresh.vrx']}\n"
              "  fresh.vrx: 1\n"
              "exit\n"
              "  fresh.vrx: 0\n"
              "exit F _ L {[]}\n");
}

// Two kinds of failure are told apart. When the log cannot be opened, the user is asked with
// bad_access and the record is kept, so that the next move end tries again and writes everything
// held, oldest first. When a write into an open log fails, the user is told no_autosave, the log
// is given up and its file removed, because a log with a broken record in it could not be
// replayed. The menu items are updated in both cases, as the move itself has been made.
TEST(UndoRingFrontEnd, ARecordALogCannotTakeIsHeldAndWrittenInOrderOnceItCan) {
    // The folder `gone` does not exist until the third move, so each of the first two moves brings
    // one Query and writes nothing. The third finds the folder and writes three records, with
    // top_level_is on the first of them, the one that was made first. In the second part the limit
    // is set only after new_autosave, so it is the move's record that meets it, and it is lifted
    // before anything else is run.
    EXPECT_EQ(run(R"TCL(
        show "(scrub_autosave(node00000), retractall(translation_info(node00000, _)), new_autosave(node00000, 'gone/top'))"
        show {(has_new_class_refinement(node00001, name of a), finish_move(node00001, 0))}
        sent
        show {(has_new_class_refinement(node00002, note of b), finish_move(node00002, 0))}
        sent
        file mkdir [file join $P gone]
        show {(has_new_class_refinement(node00000, note of c), finish_move(node00000, 0))}
        sent
        log gone/top.vrx
        puts "-- an error while writing stops the log"
        show {(scrub_autosave(node00000), new_autosave(node00000, full))}
        file_size_limit 0
        show {(has_new_class_refinement(node00000, other of d), finish_move(node00000, 0))}
        file_size_limit unlimited
        sent
        show {findall(F, autosave_file_is(node00000, F), L)}
        puts "  full.vrx: [file exists [file join $P full.vrx]]"
    )TCL"),
              "exit\n"
              "exit\n"
              "  > Query {bad_access error(existence_error(source_sink,PREFS/gone/top.vrx),"
              "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} ok\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit\n"
              "  > Query {bad_access error(existence_error(source_sink,PREFS/gone/top.vrx),"
              "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} ok\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  | continues(new_model).\n"
              "  | [top_level_is(node00000),add(node_refinement(node00001,name,a))].\n"
              "  | [add(node_refinement(node00002,note,b))].\n"
              "  | [add(node_refinement(node00000,note,c))].\n"
              "-- an error while writing stops the log\n"
              "exit\n"
              "exit\n"
              "  > Query {no_autosave PREFS/full.vrx error(io_error(write,PREFS/full.vrx),"
              "context(write/2,File\\ too\\ large))} warning top {} ok\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit F _ L {[]}\n"
              "  full.vrx: 0\n");
}

// append_to_log takes a record from the front end and writes it without the pending header, which
// is still there afterwards for the next move. A term that a restore has no meaning for, such as
// foo(1), makes it fail and leaves the log with its header alone, whereas pause, redo and a list
// of changes go in as given.
TEST(UndoRingFrontEnd, TheFrontEndsOwnRecordsAreWrittenAsTheyAreUnlessNoRestoreCouldObeyThem) {
    // new_autosave does not reuse a file it finds. With again.vrx already in the folder the log
    // becomes again-2.vrx, and the older file keeps its one line. Both files are printed, because
    // a record added to the wrong one would otherwise go unseen.
    EXPECT_EQ(run(R"TCL(
        show {append_to_log(node00000, foo(1))}
        log top.vrx
        show {append_to_log(node00000, pause)}
        show {append_to_log(node00000, [add(is_arc(arc00001))])}
        show {findall(H, translation_info(node00000, H), L)}
        log top.vrx
        puts "-- a log left over is never appended to: a new log takes the next free name"
        set f [open [file join $P again.vrx] w]; puts $f "left over."; close $f
        show {(scrub_autosave(node00000), new_autosave(node00000, again), append_to_log(node00000, redo))}
        log again.vrx
        log again-2.vrx
    )TCL"),
              "fail\n"
              "  | continues(new_model).\n"
              "exit\n"
              "exit\n"
              "exit H _ L {[[top_level_is(node00000)]]}\n"
              "  | continues(new_model).\n"
              "  | pause.\n"
              "  | [add(is_arc(arc00001))].\n"
              "-- a log left over is never appended to: a new log takes the next free name\n"
              "exit\n"
              "  | left over.\n"
              "  | continues(new_model).\n"
              "  | redo.\n");
}

// restart_move takes back the changes made since the last finish_move and no more. The name mid is
// given in a finished move and must survive, while the new node00004 and the removal of that name
// are still pending and must go. Afterwards nothing is pending, so anything_done fails, and a
// second restart_move has nothing to take back and succeeds without a change.
TEST(UndoRingFrontEnd, RestartMoveGivesBackTheModelTextOfTheLastMoveEnd) {
    // The model texts are compared whole, so a fact put back in a place that changes the text
    // would show. The `during the move` line proves that the pending changes do reach the text;
    // without it the later equalities would say little. Each call of text_of writes to a name of
    // its own, so no comparison reads a file left by an earlier one.
    EXPECT_EQ(run(R"TCL(
        fe::stub FillProgressBox ""
        proc text_of {name} {
            fe::call "ryn_save('$::P/$name', node00000, d, no, yes)"
            set f [open [file join $::P $name] rb]; set t [read $f]; close $f
            return $t
        }
        show {(has_new_class_refinement(node00001, name of mid), finish_move(node00001, 1))}
        set before [text_of before.pl]
        show {(is_new_part_of(node00004, node00001), has_new_class(node00004, variable),
               no_longer_has_class_refinement(node00001, name of mid))}
        puts "during the move: [expr {[text_of during.pl] eq $before}]"
        show {restart_move}
        show {anything_done}
        puts "after restart_move: [expr {[text_of after.pl] eq $before}]"
        show {restart_move}
        puts "after another: [expr {[text_of again.pl] eq $before}]"
    )TCL"),
              "exit\n"
              "exit\n"
              "during the move: 0\n"
              "exit\n"
              "fail\n"
              "after restart_move: 1\n"
              "exit\n"
              "after another: 1\n");
}

}  // namespace
}  // namespace eng::testing
