// Restoring a model from its autosave log end to end: the probe, driven by
// the test front end, makes moves in a model and is killed; the next run
// restores the log into a model of its own and the model text matches,
// node and arc identifiers matched by caption and ends.  Then a log whose
// last record a crash cut off, a third run after a killed second one, and
// a table of hostile logs, each giving its warning and never a crash.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `call GOAL` sends the goal, its line breaks joined; `show GOAL` prints the answer and its bindings (paths under the
// preferences folder as PREFS); `sent` prints and forgets the front end's
// recorded calls; `log NAME` prints the lines of a file in the preferences
// folder after "  | "; `records NAME` counts them, tells whether each is
// complete and prints the last.  `text_of MODEL` is the model text ryn_save/5
// writes, its identifiers replaced by <caption> for nodes, by
// <from-to> for arcs and by TOP for the model's own name.  `run1` is
// the first run: a model whose log is crash.vrx, three moves, its text
// kept in ::text1, and the engine killed.  Questions answer apply to
// offer_restore and ok to the rest.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc prefs {text} { return [fe::name_paths $text $fe::prefsdir PREFS] }
    proc show {goal} { fe::show $goal prefs }
    proc call {goal} { return [fe::call [regsub -all {\s*\n\s*} $goal " "]] }
    proc sent { } { foreach c $fe::calls { puts "  > [prefs $c]" }; set fe::calls {} }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc log {name} {
        set path [file join $fe::prefsdir $name]
        if {![file isfile $path]} { puts "  (none)"; return }
        foreach line [split [string trimright [read_file $path] \n] \n] { puts "  | [prefs $line]" }
    }
    proc records {name} {
        set text [read_file [file join $fe::prefsdir $name]]
        set lines [split [string trimright $text \n] \n]
        set complete [expr {[string index $text end] eq "\n"}]
        foreach line $lines { if {![string match {*).} $line] && ![string match {*].} $line]} { set complete 0 } }
        puts "  [llength $lines] records, all complete: $complete"
        puts "  last: [prefs [lindex $lines end]]"
    }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc MakeDesktopNode {} { fe::call "tk_make_desktop_node(1)"; return $::fromProlog }
    proc AttackGlobalVariable {name key value} { set ::$name $value }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} {
        lappend fe::calls [list Query $message $icon $buttons]
        if {[lindex $message 0] eq "offer_restore"} { return $::answer }
        return ok
    }
    set answer apply
    fe::stub AlterModel ""
    fe::stub UpdateAbility ""
    fe::stub FillProgressBox ""
    proc text_of {model} {
        set path [file join $fe::prefsdir text.pl]
        if {[fe::call "ryn_save('[file join $fe::prefsdir text.pl]', $model, d, no, yes)"] ne "exit"} { return "" }
        set text [read_file $path]
        file delete $path
        set map {}
        foreach {- id name} [regexp -all -inline {node\((node[0-9]+),[a-z_]+,\[[^]]*\],\[name=([^],]+)} $text] {
            lappend map $id <$name>
        }
        set text [string map $map $text]
        set map {}
        foreach {- id from to} [regexp -all -inline {arc\((arc[0-9]+),([^,]+),([^,]+),} $text] {
            lappend map $id <$from-$to>
        }
        regsub {name-desktop[0-9]+} [string map $map $text] {name-TOP} text
        return $text
    }
    proc run1 { } {
        fe::start $::ENGINE
        set ::P $fe::prefsdir
        call {make_desktop(_, _)}
        call "clear_autosave(node00000, '$fe::prefsdir/crash.vrl')"
        call {(make_node(node00000, variable, A), A has_new_graphical_attribute centre of [10, 10],
                   make_node(node00000, variable, B), B has_new_graphical_attribute centre of [60, 10],
                   finish_move(node00000, 1))}
        call {(L is_new_connector from node00001 to node00002, L has_new_type influence,
                   finish_move(node00000, 1))}
        call {(node00001 has_changed_graphical_attribute centre to [30, 40],
                   node00001 has_changed_class_refinement name of moved, finish_move(node00000, 1))}
        set ::text1 [text_of node00000]
        puts "run 1: [fe::kill]"
        puts "log: [file exists [file join $::P crash.vrx]]"
    }
    # A fresh run that makes two models first, so that its identifiers
    # differ from the first run's, shows the second in window w2, starts
    # its log as for a new model and restores crash.vrx into it.
    proc restore_run {} {
        fe::start $::ENGINE
        fe::build {
            {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
            {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
            {has_new_class_refinement(node00001, name of desktop2)}
            {has_new_class_refinement(node00001, fill_colour of '#e0e0e0')}
            {create_window(w2, node00001)} {new_autosave(node00001, desktop2)}
        } drained
        set fe::calls {}
        show "check_autosave(node00001, '$fe::prefsdir/crash.vrl', copy, R)"
    }
)TCL";

// Joins the prelude, the test's script and a closing line into one Tcl program and returns what it
// printed. Every script therefore finds the same procs and stubs and begins with answer set to
// apply; a script that wants the log ignored must set answer itself, and set it back before a
// later restore. The printed text is all that a test compares, so each puts, show, sent or records
// in a script needs its lines in the expected text, in the same order.
std::string run(const std::string& script) {
    // The closing line finishes the front end and prints the outcome last, which is why each
    // expected text ends in "status 0". If a script breaks off early that line is missing, and the
    // comparison shows how far it got. This piece is not a raw string, so C++ turns its \n into a
    // real line break, which ends the Tcl command; a \n inside the raw script parts reaches Tcl as
    // written and is read there.
    const FrontEndRun result = run_front_end(prelude + script + "puts \"status [fe::finish]\"\n", true);
    // This is the status run_front_end reports, apart from the one the script prints. EXPECT lets
    // the output be returned after a bad status too, so a failing test shows both the status and
    // the text that differs. ASSERT would not compile here, because it returns without a value and
    // this function returns a string.
    EXPECT_EQ(result.status, 0);
    // The caller compares this text exactly, so a change in the order of the recorded front end
    // calls fails a test just as a missing call does. Paths must have gone through prefs before
    // they are printed, since the preferences folder is written as PREFS in the expected texts.
    return result.output;
}

// Run 1 makes two variables at [10,10] and [60,10], joins them by an influence arc, then moves the
// first to [30,40] and renames it moved. Its text is taken before the kill, so the comparison does
// not rest on the log. Identifiers clash on purpose: node00001 is the first variable in run 1 but
// the target model in the restoring run. The logged ones must be mapped before they are used:
// node00000 to node00001, node00001 to node00101 and node00002 to node00102, as the expected
// translation shows.
TEST(AutosaveRestoreFrontEnd, AKilledRunComesBackWithEveryLoggedMoveInAModelOfItsOwn) {
    // The two texts can match only because restore_run gives its model the same fill colour as run
    // 1, while text_of writes both model names as TOP. It replaces node identifiers first, so arc
    // ends are captions already when the arcs are read: hence <<moved>-<variable2>>. Three moves
    // take the model from state 1 to state 4, with something to undo and nothing to redo. Enacting
    // slot 3 in reverse takes back the third move alone: the name is variable1 and the centre
    // [10,10] again, and the node itself stays.
    EXPECT_EQ(run(R"TCL(
        run1
        puts $text1
        restore_run
        sent
        show {(get_save_status(node00001, S), findall(F, autosave_file_is(node00001, F), L))}
        show {(saved_state(node00001, first, F), saved_state(node00001, last, L), saved_state(node00001, current, C))}
        show {translation_info(node00001, H)}
        puts "same text: [expr {[text_of node00001] eq $text1}]"
        puts "-- each restored move is one undo step"
        show {enact_changes(node00001, 3, reverse)}
        show {(node00101 has_class_refinement name of N, node00101 has_graphical_attribute centre of C)}
    )TCL"),
              "run 1: killed SIGKILL\n"
              "log: 1\n"
              "source(program='RYN',version= 10.8,date=d).\n\n"
              "roots([<moved>,<variable2>]).\n\n"
              "properties([fill_colour-'#e0e0e0',name-TOP]).\n\n"
              "node(<moved>,variable,[],[name=moved],[centre=[30,40]]).\n"
              "node(<variable2>,variable,[],[name=variable2],[centre=[60,10]]).\n\n"
              "arc(<<moved>-<variable2>>,<moved>,<variable2>,influence,[attached=[]],[]).\n\n"
              "exit R 1\n"
              "  > UpdateAbility w2 undo edit Undo 0\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "  > UpdateAbility w2 save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "  > UpdateAbility w2 save file Save 1\n"
              "  > UpdateAbility w2 undo edit Undo 1\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "exit S risky F _ L {['PREFS/crash.vrx']}\n"
              "exit F 1 L 4 C 4\n"
              "exit H {[translated([arc00001-arc00001,node00002-node00102,node00001-node00101,"
              "node00000-node00001])]}\n"
              "same text: 1\n"
              "-- each restored move is one undo step\n"
              "exit\n"
              "exit N variable1 C {[10,10]}\n"
              "status 0\n");
}


// The cut-off record must be removed from the file, not just skipped: otherwise the next move
// would be written onto the end of the fragment and be lost with it. After the restore four
// complete records are left, the last of them run 1's third move, so restoring adds no record of
// its own. The next move becomes the fifth and starts with a translated header that pairs run 1's
// identifiers with run 2's, such as node00002 with node00102. Through it the third run can follow
// records written under both sets of identifiers.
TEST(AutosaveRestoreFrontEnd, ACutOffLastRecordIsToldAndCutAwayAndAThirdRunGetsBothRunsMoves) {
    // The fragment is added after the kill, with -nonewline, so the file ends in the middle of a
    // term. The first restore tells of it once, after the question and before Save is enabled; the
    // third run gives no such warning, because the file was mended on disk. The records proc calls
    // a log complete only if it ends in a line break and each line closes with ")." or "].". The
    // last line printed comes from text2, taken in run 2; the "same text" line above it is what
    // ties it to the restored model.
    EXPECT_EQ(run(R"TCL(
        run1
        set f [open [file join $P crash.vrx] ab]; puts -nonewline $f {[add(node_refinement(node00001,x,}; close $f
        restore_run
        sent
        puts "same text: [expr {[text_of node00001] eq $text1}]"
        records crash.vrx
        puts "-- the next move starts a line of its own"
        call {(node00102 has_changed_class_refinement name of second, finish_move(node00001, 1))}
        records crash.vrx
        set text2 [text_of node00001]
        puts "run 2: [fe::kill]"
        puts "-- a third run"
        restore_run
        sent
        puts "same text: [expr {[text_of node00001] eq $text2}]"
        puts [regexp -inline {node\([^)]*name=second[^)]*\)} $text2]
    )TCL"),
              "run 1: killed SIGKILL\n"
              "log: 1\n"
              "exit R 1\n"
              "  > UpdateAbility w2 undo edit Undo 0\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "  > UpdateAbility w2 save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "  > Query {truncated_autosave PREFS/crash.vrx} warning ok\n"
              "  > UpdateAbility w2 save file Save 1\n"
              "  > UpdateAbility w2 undo edit Undo 1\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "same text: 1\n"
              "  4 records, all complete: 1\n"
              "  last: [add(graphical_info(node00001,centre,[30,40])),add(node_refinement(node00001,name,moved)),"
              "remove(graphical_info(node00001,centre,[10,10])),remove(node_refinement(node00001,name,variable1))].\n"
              "-- the next move starts a line of its own\n"
              "  5 records, all complete: 1\n"
              "  last: [translated([arc00001-arc00001,node00002-node00102,node00001-node00101,node00000-node00001]),"
              "add(node_refinement(node00102,name,second)),remove(node_refinement(node00102,name,variable2))].\n"
              "run 2: killed SIGKILL\n"
              "-- a third run\n"
              "exit R 1\n"
              "  > UpdateAbility w2 undo edit Undo 0\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "  > UpdateAbility w2 save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "  > UpdateAbility w2 save file Save 1\n"
              "  > UpdateAbility w2 undo edit Undo 1\n"
              "  > UpdateAbility w2 redo edit Redo 0\n"
              "same text: 1\n"
              "{node(<second>,variable,[],[name=second],[centre=[60,10]])}\n"
              "status 0\n");
}


// Each log holds a good record, the hostile one and another good one; the
// restore keeps the first, warns, keeps a copy of the log beside it and
// cuts it back, and the engine answers the next goal.
TEST(AutosaveRestoreFrontEnd, HostileLogsGiveTheirWarningKeepWhatCameBeforeAndNeverEndTheEngine) {
    // Record numbers count from 1, so each warning names record 2, and third=3 is missing because
    // nothing after the bad record is enacted. Undo and redo without a state to go to are not
    // errors. Two undos take back first=1 and then find nothing, leaving only third=3; the idle
    // redo leaves both values. Those two cases give no warning and no .bad copy, so their copy and
    // record lines are absent. The nested term goes 100,000 deep against a limit of 5000.
    // Backslashes before brackets stop Tcl from running the records as commands, while binary
    // format and string repeat are meant to run.
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        set P $fe::prefsdir
        set good1 {[top_level_is(node00099),add(node_refinement(node00099,first,1))].}
        set good3 {[add(node_refinement(node00099,third,3))].}
        set cases [list \
            "another relation" "$good1\n\[add(evil(1))\].\n$good3\n" \
            "a syntax error" "$good1\n\[add(node_refinement(node00099, a b))\].\n$good3\n" \
            "binary bytes" "$good1\n[binary format c* {0 -1 -2 40 93 10 -128 46 10}]$good3\n" \
            "nested 100,000 deep" "$good1\n\[add(node_attribute(node00099,k,[string repeat f( 100000]0[string repeat ) 100000]))\].\n$good3\n" \
            "an unknown record" "$good1\nfoo(1).\n$good3\n" \
            "end_of_file before more" "$good1\nend_of_file.\n$good3\n" \
            "a header that does not map" "$good1\n\[translated(\[q-r\]),add(node_refinement(node00099,x,1))\].\n$good3\n" \
            "an unpaired element" "$good1\n\[add(graphical_info(node00404,centre,\[1,2\]))\].\n$good3\n" \
            "undo past the first state" "$good1\nundo.\nundo.\n$good3\n" \
            "redo past the last state" "$good1\nredo.\n$good3\n" \
            "a second model's records" "$good1\n\[top_level_is(node00042),add(node_refinement(node00042,second,2))\].\n$good3\n" \
            "a log header after a record" "$good1\ncontinues(new_model).\n$good3\n" \
        ]
        set k 0
        foreach {name log} $cases {
            incr k
            puts "-- $name"
            set f [open [file join $P hostile$k.vrx] wb]; puts -nonewline $f $log; close $f
            fe::build [list "is_new_part_of(node0000$k, root)" "has_new_class(node0000$k, submodel)"] drained
            set fe::calls {}
            show "check_autosave(node0000$k, '$P/hostile$k.vrl', copy, R)"
            foreach c $fe::calls {
                if {[string match "Query *" $c] && ![string match "Query offer_restore *" $c]} {
                    puts "  > [string range [prefs $c] 0 159]"
                }
            }
            show "findall(K-V, get_av_pair(node0000$k, 0, K, V), L)"
            if {$k == 1} { show "(get_save_status(node00001, S), translation_info(node00001, H))" }
            if {[file exists [file join $P hostile$k.vrx.bad]]} {
                puts "  copy kept whole: [expr {[read_file [file join $P hostile$k.vrx.bad]] eq $log}]"
                records hostile$k.vrx
            }
            puts "  next goal: [fe::call true]"
        }
    )TCL"),
"-- another relation\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile1.vrx record(2,unknown_fact(evil/1))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "exit S risky H {[translated([node00099-node00001])]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- a syntax error\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile2.vrx"
              " record(2,error(syntax_error(PREFS/hostile2.vrx:2\\ (char:35)\\ operator\\ expected),position(2,35)))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- binary bytes\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile3.vrx"
              " record(2,error(syntax_error(PREFS/hostile3.vrx:2\\ (char:1)\\ illegal\\ character),position(2,1)))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- nested 100,000 deep\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile4.vrx record(2,too_deep(5000))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- an unknown record\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile5.vrx record(2,unknown_record(foo/1))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- end_of_file before more\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile6.vrx record(2,unknown_record(end_of_file/0))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- a header that does not map\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile7.vrx record(2,unmapped_header(translated/1))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- an unpaired element\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile8.vrx record(2,unpaired_element(node00404))} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- undo past the first state\n"
              "exit R 1\n"
              "exit K _ V _ L {[third-3]}\n"
              "  next goal: exit\n"
              "-- redo past the last state\n"
              "exit R 1\n"
              "exit K _ V _ L {[first-1,third-3]}\n"
              "  next goal: exit\n"
              "-- a second model's records\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile11.vrx record(2,second_log_header)} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "-- a log header after a record\n"
              "exit R 1\n"
              "  > Query {bad_autosave PREFS/hostile12.vrx record(2,second_log_header)} warning ok\n"
              "exit K _ V _ L {[first-1]}\n"
              "  copy kept whole: 1\n"
              "  1 records, all complete: 1\n"
              "  last: [top_level_is(node00099),add(node_refinement(node00099,first,1))].\n"
              "  next goal: exit\n"
              "status 0\n");
}


// A log that begins with a header holds one model's records alone: a
// record that names its model again, as an earlier version wrote after a
// session replay, goes on with that model and is no second model's.
TEST(AutosaveRestoreFrontEnd, ALogThatNamesItsModelAgainAfterASessionReplayRestoresWhole) {
    // Here the log is opened as the start file and not through a direct check_autosave goal, so it
    // has to be written before fe::start, once prepare_folders has been called. The model's
    // identifier is taken from fromProlog instead of being assumed to equal the node00000 in the
    // log. Both values must come back: had the second top_level_is been taken for a second
    // model's, as with node00042 among the hostile logs, second=2 would be missing. The pause
    // record between them is passed over without a warning, and the lack of a .bad file confirms
    // that nothing was cut.
    EXPECT_EQ(run(R"TCL(
        set fe::keep_start_model 1
        fe::prepare_folders $ENGINE
        set log [file join $fe::prefsdir replayed.vrx]
        set f [open $log wb]
        puts $f "continues(new_model)."
        puts $f "\[top_level_is(node00000),add(node_refinement(node00000,first,1))\]."
        puts $f "pause."
        puts $f "\[top_level_is(node00000),add(node_refinement(node00000,second,2))\]."
        close $f
        set fe::startfile $log
        fe::start $ENGINE
        lassign $::fromProlog M
        foreach c $fe::calls { if {[string match "Query *" $c]} { puts "  > [prefs $c]" } }
        show "(get_av_pair($M, 0, first, A), get_av_pair($M, 0, second, B))"
        puts "a copy kept as of a damaged log: [file exists $log.bad]"
    )TCL"),
              "  > Query offer_restore question {ignore apply}\n"
              "exit A 1 B 2\n"
              "a copy kept as of a damaged log: 0\n"
              "status 0\n");
}


// R is bound to 1 only when a restore was carried out, even of an empty log; it stays unbound when
// the user ignores the log, when no question is asked and when a folder has the log's name. The
// mapping argument decides the pairs kept for later records: copy maps each node to itself, giving
// node00005-node00005, while a list gives its own pairs, such as old7-node00005, and the model's
// own pair is added to either. A pair whose second part is f(1) makes the goal fail before a
// single front end call.
TEST(AutosaveRestoreFrontEnd, IgnoreDeletesTheLogAnEmptyLogRestoresNothingAndASubmodelIsNeverAsked) {
    // The cases share one model and run in order, so each relies on the check clearing what came
    // before: Undo, Redo and Save are all switched off ahead of any question. After ignore there
    // is a file at a.vrx, registered as the model's log, and a second check of that path asks
    // nothing. The empty log enables Save but not Undo, since no move was restored. In the
    // submodel case the refinement k of 1 becomes one move of node00000, taking it to state 2, and
    // c.vrx is left alone. The folder case clears fe::calls itself because it does not use sent.
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        set P $fe::prefsdir
        proc write_log {name text} { set f [open [file join $::P $name] wb]; puts -nonewline $f $text; close $f }
        fe::build {
            {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
            {is_new_part_of(node00005, node00000)} {has_new_class(node00005, submodel)}
            {create_window(w1, node00000)} {new_autosave(node00000, m)}
        } drained
        set fe::calls {}
        puts "-- ignore"
        write_log a.vrx "\[add(node_refinement(node00000,x,1))\].\n"
        set answer ignore
        show "check_autosave(node00000, '$P/a.vrl', \[old7-node00005\], R)"
        sent
        puts "a.vrx: [file exists [file join $P a.vrx]]"
        show {findall(H, translation_info(node00000, H), L)}
        show {findall(F, autosave_file_is(node00000, F), L)}
        show "check_autosave(node00000, '$P/a.vrl', copy, R)"
        sent
        puts "-- an empty log"
        set answer apply
        write_log b.vrx ""
        show "check_autosave(node00000, '$P/b.vrl', copy, R)"
        sent
        show {(get_save_status(node00000, S), findall(H, translation_info(node00000, H), L))}
        puts "-- a submodel: its load is a move of its top-level model"
        write_log c.vrx "\[add(node_refinement(node00000,x,1))\].\n"
        show "(has_new_class_refinement(node00005, k of 1), check_autosave(node00005, '$P/c.vrl', copy, R))"
        sent
        show {(saved_state(node00000, current, C), get_save_status(node00005, S))}
        puts "c.vrx: [file exists [file join $P c.vrx]]"
        puts "-- a folder at the log's name: passed over"
        file mkdir [file join $P d.vrx]
        show "check_autosave(node00000, '$P/d.vrl', copy, R)"
        foreach c $fe::calls { if {[string match "Query *" $c]} { puts "  > [prefs $c]" } }
        set fe::calls {}
        puts "-- a mapping of another form"
        show "check_autosave(node00000, '$P/b.vrl', \[a-f(1)\], R)"
        sent
    )TCL"),
"-- ignore\n"
              "exit R _\n"
              "  > UpdateAbility w1 undo edit Undo 0\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w1 save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "a.vrx: 1\n"
              "exit H _ L {[[top_level_is(node00000),translated([node00000-node00000,old7-node00005])]]}\n"
              "exit F _ L {['PREFS/a.vrx']}\n"
              "exit R _\n"
              "  > UpdateAbility w1 undo edit Undo 0\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w1 save file Save 0\n"
              "-- an empty log\n"
              "exit R 1\n"
              "  > UpdateAbility w1 undo edit Undo 0\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w1 save file Save 0\n"
              "  > Query offer_restore question {ignore apply}\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 0\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit S risky H _ L {[[top_level_is(node00000),translated([node00000-node00000,node00005-node00005])]]}\n"
              "-- a submodel: its load is a move of its top-level model\n"
              "exit R _\n"
              "  > UpdateAbility w1 undo edit Undo 0\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "  > UpdateAbility w1 save file Save 0\n"
              "  > UpdateAbility w1 save file Save 1\n"
              "  > UpdateAbility w1 undo edit Undo 1\n"
              "  > UpdateAbility w1 redo edit Redo 0\n"
              "exit C 2 S risky\n"
              "c.vrx: 1\n"
              "-- a folder at the log's name: passed over\n"
              "exit R _\n"
              "-- a mapping of another form\n"
              "fail\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
