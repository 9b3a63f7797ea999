// Seeded random sessions replayed twice over, on real canvases, with the
// gestures of random_gestures.tcl.  In window W1 a model is edited (now
// and then saved, so that its session starts with its file, or emptied by
// File > new and given back by Undo) and its session exported.  A new
// top-level window W2 runs that session a step at a time, its Redos mixed
// with Undos back across the replayed steps and with gestures that take
// out what the model held before a step and give it back (everything
// deleted, then Undo), then more gestures; W2's own session is exported,
// now and then with a pause after each record, so that a replayed step
// gathers removals and additions of the same elements.  Moves made by
// hand between replayed steps (captions, moves, deletions, links drawn to
// and from replayed elements, submodels drawn round linked elements,
// taken away and drawn again, clouds made stocks, components placed in a
// submodel's window, a step undone and a component placed) touch what later steps
// touch, now and then after a second replay of the session has replaced
// the first; after each turn the model text is written and each of its
// lines joins nodes it writes; once the replay is over, Undo back to W2's
// first slot and Redo to its last meet one model at every slot.  A third window W3
// runs that session to its end.  What holds:
//   - W3 holds W2's model, each identifier read back through the pairs
//     its replay made, and File > save_as writes it;
//   - Undo to W3's first slot and Redo to its last give that model back;
//   - the file File > save_as writes from W2 opens in a fresh engine, with
//     nothing told, as W2's model.
// Texts are compared without the order in which the store lists roots,
// nodes and arcs.  A failure prints the seed and the goals of its session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "frontend_fixture.h"
#include "random_seeds.h"

namespace eng::testing {
namespace {

// The Tcl side of the test: procedures only, which do nothing until a call of replay with a seed
// follows them. The first broken rule sets ::failed, and fail then returns at once until the next
// seed clears it, so the report shows the first cause and not what followed from it. Nearly every
// loop tests ::failed as well, since a model already wrong might never reach the slot the loop
// waits for. The raw string hands backslashes, quotes and dollar signs to Tcl as written, so the
// text must not contain its own closing delimiter.
const std::string replay_script = R"TCL(
    source [file join [file dirname $fe::home] session frontend random_gestures.tcl]
    proc fail {message} {
        if {$::failed} return
        set ::failed 1
        puts "FAIL seed $::seed ($::kind): $message"
        puts "goals of the session:"
        foreach goal $::goals { puts "  $goal" }
        foreach file [lsort [glob -nocomplain -directory $::S s*-$::seed.ssn]] {
            set f [open $file rb]
            puts "[file tail $file]:\n[read $f]"
            close $f
        }
    }
    proc after_goal {goal answer} {}
    proc after_save {model file} {}
    proc MakeDesktopNode {} {
        fe::call "tk_make_desktop_node(0)"
        set ::desktop $::fromProlog
        return $::fromProlog
    }
    set fe::query_answer(abandon) abandon
    proc Relativize {from to} { return [file tail $to] }
    proc Relate {from relative} { return [file join [file dirname $from] $relative] }
    set editing {add add add add link_drag link_drag link_two_clicks move caption edit_menu undo redo double_click}
    set adding {add add link_drag link_two_clicks move caption}
    # Moves by hand between replayed steps, each on an element the
    # session's later steps may touch: captions, moves and deletions, and
    # moves that build or move link structure (links to and from replayed
    # elements, a submodel drawn round one, a cloud made a stock).
    set by_hand {caption caption move delete_one delete_one add link_drag link_two_clicks wrap_one wrap_one
                 convert_cloud submodel_again add_in_submodel undone_then_add}
    # A submodel drawn in window W, picked at random, and its middle there;
    # empty where there is none.
    proc some_submodel {w} {
        set submodels {}
        foreach e [drawn $w] {
            if {[bound "query_model(node_class($e, C))" C] eq "submodel"} { lappend submodels $e }
        }
        set e [pick $submodels]
        if {$e eq ""} return
        set p [middle $w $e]
        if {$p eq ""} return
        return [list $e $p]
    }
    # A component placed in a submodel's own window, opened by a double
    # click: a later step that takes the submodel away carries it up.
    proc gesture_add_in_submodel {w} {
        lassign [some_submodel $w] e p
        if {$e eq ""} return
        g {tk_mode_select(select)}
        g "tk_click_obj('$w', doubleclick, [lindex $p 0], [lindex $p 1], $e, 0)"
        g {tk_unclick(0, 0)}
        set sw [string trim [bound "shows_model(W, $e)" W] ']
        if {$sw ne ""} { gesture_add $sw }
    }
    # The last step undone and a component placed: the step, a cloud made
    # a stock say, then meets the model without what it made.
    proc gesture_undone_then_add {w} {
        g "tk_undo(0, \['$w'\])"
        gesture_add $w
    }
    # A submodel drawn round an element, which takes its links across the
    # border.
    proc gesture_wrap_one {w} {
        set e [some_node $w]
        if {$e eq ""} return
        set p [middle $w $e]
        if {$p eq ""} return
        lassign $p x y
        set r [expr {30 + [rnd 30]}]
        g "tk_menu_select(submodel, from_box)"
        g "tk_click('$w', [expr {round($x) - $r}], [expr {round($y) - $r}], 0)"
        g "tk_drag([expr {round($x) + $r}], [expr {round($y) + $r}])"
        g {tk_unclick(0, 0)}
    }
    # The compartment tool pressed on an element: a cloud becomes a stock.
    proc gesture_convert_cloud {w} {
        set e [some_node $w]
        if {$e eq ""} return
        set p [middle $w $e]
        if {$p eq ""} return
        g "tk_menu_select(compartment, from_box)"
        g "tk_click_obj('$w', click, [lindex $p 0], [lindex $p 1], $e, 0)"
        g {tk_unclick(0, 0)}
    }
    # A submodel taken away (what it held goes back to its container) and
    # drawn again round the same place.
    proc gesture_submodel_again {w} {
        lassign [some_submodel $w] e p
        if {$e eq ""} return
        lassign $p x y
        g {tk_mode_select(select)}
        g "tk_click_obj('$w', click, $x, $y, $e, 0)"
        g {tk_unclick(0, 0)}
        edit_command $w delete
        g "tk_menu_select(submodel, from_box)"
        g "tk_click('$w', [expr {round($x) - 40}], [expr {round($y) - 40}], 0)"
        g "tk_drag([expr {round($x) + 40}], [expr {round($y) + 40}])"
        g {tk_unclick(0, 0)}
    }
    proc gesture_delete_one {w} {
        set e [pick [concat [drawn $w] [drawn $w arc]]]
        if {$e eq ""} return
        set p [middle $w $e]
        if {$p eq ""} return
        g {tk_mode_select(select)}
        lassign $p x y
        g "tk_click_obj('$w', click, $x, $y, $e, 0)"
        g {tk_unclick(0, 0)}
        edit_command $w delete
    }

    proc gestures {w n {kinds ""}} {
        if {$kinds eq ""} { set kinds $::editing }
        for {set i 0} {$i < $n && !$::failed} {incr i} {
            set ::kind [pick $kinds]
            gesture_$::kind $w
            settle $w
        }
    }
    proc new_window {w} {
        g "tk_menu('$w', file, new_toplevel)"
        return $::desktop
    }
    proc export {w file} {
        set ::choice $file
        if {[g "tk_menu('$w', file, export_session)"] ne "exit" || ![file exists $file]} {
            fail "File > export_session wrote no file"
        }
    }
    # Everything the model holds taken out and given back.
    proc all_deleted_and_back {w} {
        set ::kind "all deleted, Undo"
        edit_command $w selall
        edit_command $w delete
        g "tk_undo(0, \['$w'\])"
        if {[rnd 2]} {
            g "tk_redo(0, \['$w'\])"
            g "tk_undo(0, \['$w'\])"
        }
    }
    # While a session replays, a move comes only after the steps replayed so
    # far, and adds to the model: the session's next steps find the model
    # they were written for.  (A move made with some of them undone drops
    # them, and a step that then names what is not there leaves a model
    # that cannot be written.)
    proc at_last {m} { return [expr {[bound "saved_state($m, current, X)" X] eq [bound "saved_state($m, last, X)" X]}] }
    proc replaying {m} { return [expr {[fe::call "running_session($m, _, _)"] eq "exit"}] }
    # The session file's lines, a pause after each change record when asked.
    proc session_lines {file paused} {
        set f [open $file rb]
        set lines [split [string trimright [read $f] \n] \n]
        close $f
        if {!$paused} { return $lines }
        set out {}
        foreach line $lines {
            if {$line eq "pause."} continue
            lappend out $line
            if {[string index $line 0] eq "\["} { lappend out pause. }
        }
        return $out
    }
    proc write_lines {file lines} {
        set f [open $file wb]
        puts -nonewline $f [join $lines \n]\n
        close $f
    }
    # A model's text with each identifier the replay gave read back as the
    # one the session wrote: the pairs are Old-New.
    proc text_through {m pairs} {
        set back {}
        foreach pair [term_list $pairs] {
            lassign [split $pair -] old new
            if {$old ne $new} { lappend back $new $old }
        }
        return [in_order [string map $back [written $m]]]
    }
    # The model text of a model, which must be written.
    proc written {m} {
        set file [file join $::S text.pl]
        set answer [fe::call "ryn_save('[string map {' ''} $file]', $m, d, no, yes)"]
        if {$answer ne "exit"} {
            fail "the model text of $m cannot be written: $answer"
            return ""
        }
        return [model_text $m]
    }
    # A model text without the order in which the store lists roots, nodes
    # and arcs, nor the model's name.
    proc in_order {text} {
        set text [file_text $text]
        if {[regexp {roots\(\[([^]]*)\]\)} $text -> roots]} {
            set text [string map [list $roots [join [lsort [split $roots ,]] ,]] $text]
        }
        return [join [lsort [split $text \n]] \n]
    }

    # After each turn of the replay the model text is written, every line
    # of it joins nodes of the text and no line is written twice; a replay
    # that stopped at a step it could not make stand is counted.
    proc replayed_step_holds {m} {
        incr ::steps
        set text [written $m]
        set nodes [regexp -all -inline -line {^node\((?:node|arc)[0-9]+} $text]
        set arcs {}
        foreach {- arc from to} [regexp -all -inline -line {^arc\((arc[0-9]+),((?:node|arc)[0-9]+),((?:node|arc)[0-9]+)} $text] {
            if {$arc in $arcs} { fail "the model text writes $arc twice:\n$text" }
            lappend arcs $arc
            foreach end [list $from $to] {
                if {"node($end" ni $nodes} { fail "the model text has $arc to $end, which it does not write:\n$text" }
            }
        }
        if {[llength $fe::calls] < $::calls_seen} { set ::calls_seen 0 }
        foreach call [lrange $fe::calls $::calls_seen end] {
            if {[lindex $call 0] eq "Query" && [string match session_stopped* [lindex $call 1]]} {
                incr ::stops
                puts "seed $::seed: [lindex $call 1]"
            }
        }
        set ::calls_seen [llength $fe::calls]
    }
    proc replay {seed args} {
        set ::second 0
        set ::hand_moves 0
        set ::steps 0
        set ::calls_seen 0
        set ::stops 0
        replay_session $seed
        catch fe::finish
        foreach w [winfo children .] { destroy $w }
        puts "seed $seed: [llength $::goals] goals, $::hand_moves hand moves, $::steps replay turns,\
              $::second second replays, $::stops stops"
    }
    proc replay_session {seed} {
        set ::seed $seed
        expr {srand($seed)}
        set ::goals {}
        set ::failed 0
        set ::kind start
        set fe::tmpdir ""
        set fe::prefsdir ""
        fe::start $::ENGINE
        fe::record_bindings
        lassign $::desktop m1 w1

        # W1: a model edited, perhaps saved, perhaps emptied and given back.
        gestures $w1 [expr {6 + [rnd 6]}]
        if {[rnd 2]} { gesture_save $w1 }
        gestures $w1 [expr {2 + [rnd 4]}]
        if {[rnd 3] == 0} {
            set ::kind "File > new, Undo"
            g "tk_menu('$w1', file, new)"
            g "tk_undo(0, \['$w1'\])"
        }
        set s1 [file join $::S s1-$seed.ssn]
        export $w1 $s1
        if {$::failed} return
        write_lines $s1 [session_lines $s1 [rnd 3]]

        # W2: the session a step at a time, Undo back across its steps,
        # and what the model held taken out and given back between them.
        lassign [new_window $w1] m2 w2
        set ::choice $s1
        g "tk_menu('$w2', file, run_session)"
        for {set turn 0} {$turn < 14 && !$::failed} {incr turn} {
            set ::kind replay
            switch [rnd 7] {
                0 - 1 { g "tk_redo(0, \['$w2'\])" }
                2 {
                    for {set n [expr {1 + [rnd 3]}]} {$n > 0} {incr n -1} { g "tk_undo(0, \['$w2'\])" }
                    for {set n [rnd 4]} {$n > 0} {incr n -1} { g "tk_redo(0, \['$w2'\])" }
                }
                3 {
                    if {[at_last $m2]} {
                        all_deleted_and_back $w2
                        gesture_add $w2
                    }
                }
                4 { if {[at_last $m2]} { gestures $w2 [expr {1 + [rnd 2]}] $::adding } }
                5 {
                    if {[at_last $m2]} {
                        set n [expr {1 + [rnd 2]}]
                        incr ::hand_moves $n
                        gestures $w2 $n $::by_hand
                    }
                }
                6 {
                    # A second replay of the session, started while the
                    # first is paused, which it replaces, then moves by
                    # hand on what it makes.
                    if {!$::second && [replaying $m2] && [at_last $m2]} {
                        set ::kind "second replay"
                        set ::second 1
                        set ::choice $s1
                        g "tk_menu('$w2', file, run_session)"
                        for {set n [expr {1 + [rnd 3]}]} {$n > 0} {incr n -1} { g "tk_redo(0, \['$w2'\])" }
                        if {[at_last $m2]} {
                            set n [expr {1 + [rnd 2]}]
                            incr ::hand_moves $n
                            gestures $w2 $n $::by_hand
                        }
                    }
                }
            }
            replayed_step_holds $m2
        }
        while {[replaying $m2] && !$::failed} {
            g "tk_redo(0, \['$w2'\])"
            replayed_step_holds $m2
        }
        # Hand moves met by replayed steps: Undo and Redo meet one model at
        # every slot.
        set ::kind "Undo and Redo slot by slot in W2"
        set at_slots [list [in_order [written $m2]]]
        while {[bound "saved_state($m2, current, X)" X] ne [bound "saved_state($m2, first, X)" X] && !$::failed} {
            if {[g "tk_undo(0, \['$w2'\])"] ne "exit"} { fail "an Undo in W2 failed" }
            lappend at_slots [in_order [written $m2]]
        }
        for {set n [expr {[llength $at_slots] - 2}]} {$n >= 0 && !$::failed} {incr n -1} {
            if {[g "tk_redo(0, \['$w2'\])"] ne "exit"} { fail "a Redo in W2 failed" }
            if {[in_order [written $m2]] ne [lindex $at_slots $n]} {
                fail "Undo and Redo meet different models:\nUndo:\n[lindex $at_slots $n]\nRedo:\n[in_order [written $m2]]"
            }
        }
        all_deleted_and_back $w2
        gestures $w2 [rnd 3]
        if {[rnd 2]} {
            for {set n [expr {1 + [rnd 3]}]} {$n > 0} {incr n -1} { g "tk_undo(0, \['$w2'\])" }
            g "tk_redo(0, \['$w2'\])"
        }
        set exported [in_order [written $m2]]
        if {$::failed} return
        set s2 [file join $::S s2-$seed.ssn]
        export $w2 $s2
        if {$::failed} return
        # A last pause keeps the replay's pairs after its last step.
        set lines [session_lines $s2 [rnd 2]]
        if {[lindex $lines end] ne "pause."} { lappend lines pause. }
        write_lines $s2 $lines

        # W3: W2's session replayed to its end.
        lassign [new_window $w1] m3 w3
        set ::choice $s2
        set ::kind "replay in W3"
        g "tk_menu('$w3', file, run_session)"
        for {set n [expr {[llength [lsearch -all -exact $lines pause.]] - 1}]} {$n > 0 && !$::failed} {incr n -1} {
            if {[g "tk_redo(0, \['$w3'\])"] ne "exit"} { fail "a Redo of the replay failed" }
        }
        set pairs [bound "running_session($m3, _, P)" P]
        set replayed [text_through $m3 $pairs]
        if {$replayed ne $exported} {
            fail "W3 does not hold W2's model:\nW2:\n$exported\nW3:\n$replayed"
        }
        g "tk_redo(0, \['$w3'\])"
        set ::saved_to ""
        set ::choice [file join $::S replayed-$seed.vrl]
        set calls [llength $fe::calls]
        g "tk_menu('$w3', file, save_as)"
        foreach call [lrange $fe::calls $calls end] {
            if {[lindex $call 0] eq "Query"} { fail "File > save_as told [lindex $call 1]" }
        }
        if {$::saved_to eq ""} { fail "File > save_as wrote nothing" }
        while {[bound "saved_state($m3, current, X)" X] ne [bound "saved_state($m3, first, X)" X] && !$::failed} {
            if {[g "tk_undo(0, \['$w3'\])"] ne "exit"} { fail "an Undo back to the first slot failed" }
        }
        while {[bound "saved_state($m3, current, X)" X] ne [bound "saved_state($m3, last, X)" X] && !$::failed} {
            if {[g "tk_redo(0, \['$w3'\])"] ne "exit"} { fail "a Redo to the last slot failed" }
        }
        if {!$::failed && [text_through $m3 $pairs] ne $exported} { fail "Undo and Redo across W3's replay lost W2's model" }
        if {$::failed} return

        # W2's model, saved and opened in a fresh engine.
        set ::kind "W2 saved and reopened"
        set ::saved_to ""
        set ::choice [file join $::S w2-$seed.vrl]
        g "tk_menu('$w2', file, save_as)"
        if {$::saved_to eq ""} { fail "File > save_as of W2 wrote nothing" }
        set saved [pairs_of [file_text [written $m2]]]
        catch fe::finish
        foreach w [winfo children .] { destroy $w }
        if {$::failed} return
        set fe::tmpdir ""
        set fe::prefsdir ""
        fe::start $::ENGINE
        fe::record_bindings
        lassign $::desktop m w
        set own [pairs_of [file_text [written $m]]]
        set calls [llength $fe::calls]
        g "tk_menu('$w', file, open)"
        foreach call [lrange $fe::calls $calls end] {
            if {[lindex $call 0] eq "Query"} { fail "opening W2's file told [lindex $call 1]" }
        }
        set m [lindex [binding "shows_model('$w', M)"] 0]
        # The model opened keeps the properties of its own the file does not set.
        set opened [file_text [written $m]]
        set kept {}
        foreach pair [pairs_of $opened] {
            if {$pair in $saved || $pair ni $own} { lappend kept $pair }
        }
        regsub {properties\(\[[^\n]*\]\)\.} $opened "properties(\[[join $kept ,]\])." opened
        if {[in_order $opened] ne $exported} {
            fail "W2's saved file opens to\n[in_order $opened]\n--- instead of ---\n$exported"
        }
    }
)TCL";

// One parameter is a run of seeds, replayed one after another by a single script, so what one seed
// leaves behind could reach the next. The fixture has no members; the Tcl side does the clearing.
// Each replay sets its counters, goals and ::failed anew, finishes the engine and destroys the
// windows even when the session returned early. Session files carry the seed in their names,
// s1-5.ssn and s1-6.ssn for instance. A new global that counts or remembers something across
// gestures needs resetting there too.
class RandomReplays : public ::testing::TestWithParam<Sessions> {
protected:
    // GoogleTest makes a new fixture object for each parameter and calls this before the test
    // body, so the check is repeated for every range of seeds. It comes before any script is put
    // together or any engine started.
    void SetUp() override {
        // Without the programs that show real canvases there is nothing to test, which is reported
        // as a skip and not as a failure. A skip in SetUp also keeps the test body from running,
        // so the body can take a working display for granted.
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

// Two counts in the script are easy to break. When W2's session file holds 5 pause lines, starting
// the replay in W3 accounts for the first and 4 Redos for the others; the pairs are read at that
// last pause, before one more Redo goes past it. In the slot by slot check, Undo collects texts
// from the last slot to the first: with 3 slots, index 0 is the last slot and index 2 the first,
// so the Redos compare with index 1 and then index 0.
TEST_P(RandomReplays, AReplayedSessionsExportReplaysToItsModelWhichUndoAndRedoGiveBack) {
    // The first argument must be the name of the Tcl procedure above, since it is what the calls
    // invoke. That procedure takes the seed and ignores whatever follows it, so no setting passed
    // here changes how long a session is. The script rolls its lengths itself: 6 to 11 gestures in
    // W1, then 2 to 5 more, then up to 14 replay turns in W2 and as many Redos as the replay still
    // needs. A turn whose roll asks for edits makes none unless the model stands at its last slot.
    const SeededCalls sessions = seeded_calls("replay", GetParam(), "", "");
    // The reason comes back as a value because GTEST_SKIP only returns from the function it stands
    // in; used inside a helper, it would leave this body running. The test must stop here, before
    // a front end is started for calls that are not to be made.
    if (sessions.skipped) GTEST_SKIP() << sessions.skipped;
    // The procedures go first because Tcl runs a script from top to bottom and a call placed
    // before its procedure would find no such command. All the seeds of this parameter share the
    // one front end run and its output, while each session starts an engine of its own, and a
    // second one to reopen W2's saved file. The report of one seed therefore stands among those of
    // the others, which is why the script's messages name their seed.
    const FrontEndRun run = run_visual_front_end(replay_script + sessions.calls);
    // The status speaks for the run as a whole, for instance when it breaks off without having
    // reported a broken rule. EXPECT is used and not ASSERT so that the checks below still run and
    // can print the output, which this one does not show.
    EXPECT_EQ(run.status, 0);
    // A broken rule is known only by this word: fail prints its message and returns without ending
    // the script, so the exit status need not show it. The search is for capitals anywhere in the
    // output, so no other message of the script may contain the word. A replay that stops at a
    // step it cannot make stand is not a failure here; the script prints it, adds it to the stops
    // in the seed's summary and goes on.
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    // Finding no failure would also be true of a run that replayed nothing, so some trace of a
    // session is required. The trace is the summary each replay prints when it returns, such as
    // "seed 5: 40 goals, 3 hand moves" and so on. It is printed after a failed session too, so it
    // shows that a session was run, not that its rules held. One such line is enough for this
    // check; it does not count them against the seeds.
    EXPECT_NE(run.output.find("goals"), std::string::npos) << run.output;
    // A long run asked for reports what its sessions made, seed by seed.
    if (std::getenv("RANDOM_SESSION_COUNT")) std::cout << run.output;
}

// Each pair is a first seed and a number of seeds: Sessions{5, 4} runs 5, 6, 7 and 8, and
// Sessions{29, 4} is there to reach 30. Every pair becomes a test of its own with its own front
// end run. What a seed does depends on the order of the random picks in the script, so adding,
// removing or moving a pick, or changing a list picked from, gives every seed another session. The
// seeds named below would then have to be looked for again.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomReplays,
                         // Seeds 9, 10, 12 and 30 start a second replay while the
                         // first is paused and make moves by hand after it; in
                         // seed 193 a replayed step links a compartment selected
                         // before it to a border node, and Edit > delete of all
                         // then takes both.
                         ::testing::Values(Sessions{first_default_seed, 4}, Sessions{5, 4}, Sessions{9, 4},
                                           Sessions{29, 4}, Sessions{193, 1}),
                         [](const ::testing::TestParamInfo<Sessions>& info) {
                             // The name becomes the last part of the test's name, so seeds 5 to 8
                             // run as From5. GoogleTest accepts only letters, digits and
                             // underscores here and wants each name once, so two ranges may not
                             // begin with the same seed. The name comes from the parameter alone:
                             // when the environment asks for other seeds, the seed in the output
                             // is the one to go by.
                             return "From" + std::to_string(info.param.first_seed);
                         });

}  // namespace
}  // namespace eng::testing
