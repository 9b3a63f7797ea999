// Seeded random editing sessions over several top-level models with a
// second editor on the same temporary and preferences folders, as a user
// who starts the editor twice has: engine A makes the gestures of the
// random model sessions (random_model_sessions.tcl); engine B, started at
// a random moment, or beside a restarted A, opens the files A has saved,
// makes models of its own and moves in them, and answers an offer to
// restore now with apply, now with ignore.  Each editor has windows and a
// test front end of its own (an interpreter of its own), and follows its
// own models with every check of the sessions of one engine.  Now and
// then A, B or both are killed (kill -9), and each engine killed is
// followed by a fresh one, the two started at the same moment (both
// processes made before either start-up is served) or one after the
// other; the fresh engines restore the models the killed ones left: one
// each through the log named at start, the others by File > open of their
// files, the second fresh engine opening the files whose models the first
// did not get back.  What holds besides:
//   - whatever one engine does (a gesture, its start-up, its restores),
//     the logs the models of the other running engine write keep their
//     bytes: no engine appends to, scrubs, replaces or deletes a log of
//     another running engine, whether it chose the same name or was
//     offered that log and applied or ignored it;
//   - no log is written by models of two running engines;
//   - no engine appends to a log a killed engine left without restoring
//     it first;
//   - every restore, by a fresh engine or by a File > open in a gesture,
//     restores a log that a killed engine left, never a log of a running
//     engine, and gives the model the last slot that the engine which
//     wrote the log recorded for it, its ring one slot for each record.
// A failure prints the seed and the goals of both editors in the order
// they were sent.  By default three instances run two seeds each, seeds 1
// to 6 (120 gestures over both editors, 3 kills, B started at one or two
// random moments); RANDOM_SESSION_SEED, RANDOM_SESSION_LENGTH,
// RANDOM_SESSION_KILLS and RANDOM_SESSION_COUNT work as for the sessions
// of one engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "random_seeds.h"

namespace eng::testing {
namespace {

const std::string session_script = R"TCL(
    set ::sessions [file join [file dirname $fe::home] session frontend]
    proc rnd {n} { return [expr {int(rand() * $n)}] }
    proc pick {list} { return [lindex $list [rnd [llength $list]]] }

    # --- The two editors ---
    # Each editor is an interpreter of its own, as the front end of an
    # editor started twice is a program of its own: windows of its own
    # (the two engines name theirs alike), the test front end driving its
    # engine, and what the session follows of its models.  A failure there
    # and every goal it sends are reported here.
    proc editor {name {gestures {}}} {
        interp create $name
        load {} Tk $name
        $name eval [list set ::ENGINE $::ENGINE]
        foreach file [list [file join $fe::home frontend.tcl] [file join $fe::home visual_canvas.tcl] \
                          [file join $::sessions random_model_sessions.tcl]] {
            $name eval [list source $file]
        }
        $name eval [list set ::editor $name]
        if {$gestures ne ""} { $name eval [list set ::gestures $gestures] }
        $name alias report report $name
        $name alias note_goal note_goal $name
        $name eval {
            proc fail {message} {
                if {$::failed} return
                set ::failed 1
                report $message
            }
            trace add variable ::goals write {apply {args {
                set goal [lindex $::goals end]
                if {$goal ne ""} { note_goal $goal }
            }}}
        }
    }
    # B makes the gestures of A but the saves: it opens the files A saved.
    editor A
    editor B {
        add add add add link_drag link_drag link_two_clicks move move rubber_band caption
        edit_menu undo undo redo double_click preferences redraw
        new_toplevel new_toplevel transfer insert file_new open_saved open_saved open_saved close
        dialog_open revert paste_undo insert_undo file_new_twice
    }
    set ::S [A eval {set ::S}]

    proc note_goal {editor goal} { lappend ::goals "$editor $goal" }
    proc report {editor message} {
        if {$::failed} return
        set ::failed 1
        puts "FAIL seed $::seed gesture $::gesture_count ([acting]): $message"
        puts "goals of the session:"
        foreach goal $::goals { puts "  $goal" }
        puts "logs:"
        set prefs [A eval {set fe::prefsdir}]
        foreach log [lsort [concat [glob -nocomplain -directory $prefs *.vrx *.bad] [glob -nocomplain -directory $::S *.vrx *.bad]]] {
            puts "  [file tail $log]: [string range [lindex [file_state $log] 1] 0 3000]"
        }
    }
    # What the editor acting last did: its gesture, start-up or restores.
    proc acting {} {
        lassign $::acting e what
        if {$what eq "gesture"} { set what "gesture [$e eval {set ::kind}]" }
        return "$e's $what"
    }
    proc running {e} { return [$e eval {expr {$fe::chan ne ""}}] }
    proc live {} { return [lmap e {A B} { if {[running $e]} { set e } else continue }] }
    # B's engine starts in A's temporary, preferences and installation
    # folders, which go when A's engine is finished: the base folder B's
    # test front end names for folders of its own is never made.  A first
    # model of B brings the properties of its own that A's brought.
    proc share_folders {} {
        foreach var {fe::tmpdir fe::prefsdir ::VORELA_PATH ::first_own} {
            B eval [list set $var [A eval [list set $var]]]
        }
        incr ::b_starts
    }

    # --- What one engine does to the logs of the other ---
    # ::claims(E) lists, as Model Log pairs, the logs the models of E's
    # engine wrote after its last action: only E's own goals change them.
    proc file_state {path} {
        if {![file exists $path]} { return absent }
        set f [open $path rb]
        set bytes [read $f]
        close $f
        return [list [string length $bytes] $bytes]
    }
    # The logs of the running engines but EXCEPT, with their bytes.
    proc snapshot {except} {
        set snap {}
        foreach e [live] {
            if {$e eq $except} continue
            foreach {m log} $::claims($e) { dict set snap $log [list $e $m [file_state $log]] }
        }
        return $snap
    }
    proc untouched {snap who} {
        dict for {log held} $snap {
            lassign $held e m before
            set now [file_state $log]
            if {$now eq $before} continue
            set said [lmap state [list $before $now] { expr {$state eq "absent" ? "absent" : "[lindex $state 0] bytes"} }]
            report main "$who changed the log $log, which $e's model $m writes ([lindex $said 0] before, [lindex $said 1] after):\n[lindex $now 1]"
            return
        }
    }
    # The logs of the models the killed engines left, with their bytes.
    proc leftover_logs {} {
        set logs {}
        dict for {key e} $::leftovers { dict set logs [dict get $e log] [list $key [file_state [dict get $e log]]] }
        return $logs
    }
    # An engine restores a log a killed engine left, or deletes it, or
    # starts a log of its own under that name, but never appends to it.
    # A log that holds its header alone gives nothing back: a new log may
    # begin where it lies.
    proc not_appended {logs} {
        dict for {log left} $logs {
            lassign $left key before
            set now [file_state $log]
            if {![dict exists $::leftovers $key] || $before eq "absent" || $now eq "absent" || [A eval [list bare [lindex $before 1]]]} continue
            if {$now ne $before && [string first [lindex $before 1] [lindex $now 1]] == 0} {
                report main "[acting] appended to the log $log, which the killed engine's model $key left, without restoring it:\n[lindex $now 1]"
                return
            }
        }
    }
    # No model of E writes a log a model of another running engine writes.
    proc apart_engines {e} {
        set ::claims($e) [$e eval claims]
        foreach other [live] {
            if {$other eq $e} continue
            foreach {m log} $::claims($e) {
                foreach {n theirs} $::claims($other) {
                    if {$log eq $theirs} { report main "$e's model $m and $other's model $n both write the log $log"; return }
                }
            }
        }
    }
    # Runs SCRIPT in editor E, which does WHAT, E's goals as the only ones
    # sent meanwhile.  E's editor knows the files A saved, the models the
    # killed engines left and the logs the other engine's models write;
    # the logs of the other running engine keep their bytes, no log a
    # killed engine left is appended to, and afterwards E's models write
    # no log of the other engine's.
    proc act {e script what} {
        if {$e eq "B"} { B eval [list set ::saved [A eval {set ::saved}]] }
        $e eval [list set ::leftovers $::leftovers]
        set snap [snapshot $e]
        $e eval [list set ::held [dict map {log held} $snap { lassign $held other m; set held "$other's model $m" }]]
        set left [leftover_logs]
        set ::acting [list $e $what]
        set result [$e eval $script]
        if {$::failed} { return $result }
        set ::leftovers [$e eval {set ::leftovers}]
        not_appended $left
        set answered [$e eval {expr {[offered] ? " (offered a restore, answered $fe::query_answer(offer_restore))" : ""}}]
        untouched $snap "[acting]$answered"
        if {!$::failed && [running $e]} { apart_engines $e }
        prune_leftovers
        return $result
    }

    # --- Kills and restores ---
    # ::leftovers holds, as capture gives them, the models the killed
    # engines left that no engine has restored yet, for as long as their
    # logs are there and no running engine took their place, their files
    # bring them back, or a fresh engine is about to name their logs at
    # start (::starts).
    proc prune_leftovers {} {
        set taken {}
        foreach e [live] { foreach {m log} $::claims($e) { lappend taken $log } }
        dict for {key e} $::leftovers {
            set log [dict get $e log]
            if {$log in $::starts} continue
            if {$log in $taken || (![file exists $log] && ![A eval [list restorable $e]])} { dict unset ::leftovers $key }
        }
    }
    # A, B or both killed, now and then in the middle of a gesture; each
    # followed by a fresh engine, and, when B is not running, a first start
    # of B now and then beside A's.  Each fresh engine names at start the
    # log of a model never saved, when one is left, and restores others by
    # File > open; the user gives up the logs of the models never saved
    # that no fresh engine named, or leaves them.
    proc kill_event {} {
        set victims [expr {[running B] ? [pick {A B {A B}}] : "A"}]
        note_goal main "-- kill -9 of $victims"
        set dead {}
        foreach v $victims {
            act $v {hold_before_kill [window]} "last gesture"
            if {$::failed} return
            set dead [dict merge $dead [$v eval capture]]
            if {$::failed} return
        }
        A eval logs_apart
        if {$::failed} return
        foreach v $victims {
            $v eval kill_engine
            set ::claims($v) {}
        }
        incr ::kill_events
        dict for {key e} $dead {
            dict for {older left} $::leftovers {
                if {[dict get $left log] eq [dict get $e log]} { dict unset ::leftovers $older }
            }
        }
        set ::leftovers [dict merge $::leftovers $dead]
        set fresh $victims
        if {$victims eq "A" && ![running B] && [rnd 3] == 0} { lappend fresh B }
        set ::starts {}
        foreach f $fresh {
            set start($f) [A eval [list start_log $::leftovers $::starts]]
            lappend ::starts $start($f)
        }
        A eval [list give_up_logs $dead $::starts]
        prune_leftovers
        if {"B" in $fresh} share_folders
        foreach f $fresh { $f eval reset_editor }
        if {[llength $fresh] > 1 && [rnd 2]} {
            incr ::together
            note_goal main "-- $fresh started at the same moment"
            foreach f $fresh { $f eval [list launch_fresh $start($f)] }
            foreach f $fresh {
                act $f serve_fresh "start-up"
                if {$::failed} return
            }
            foreach f $fresh { restore $f $start($f) }
            set ::starts {}
        } else {
            foreach f $fresh {
                $f eval [list launch_fresh $start($f)]
                act $f serve_fresh "start-up"
                if {$::failed} return
                restore $f $start($f)
            }
            set ::starts {}
        }
    }
    # The restores in the fresh engine of editor F, START named at start,
    # of the models the killed engines left.
    proc restore {f start} {
        if {$::failed} return
        set got [act $f [list restore_dead $::leftovers $start] "restores"]
        foreach key $got {
            dict unset ::leftovers $key
            if {![string match $f.* $key]} { incr ::crossed }
        }
        if {!$::failed} { act $f settle_restores "restores" }
        if {!$::failed} { act $f check "restores" }
    }

    proc two_engine_session {seed length kills} {
        set ::seed $seed
        expr {srand($seed)}
        set ::goals {}
        set ::failed 0
        set ::gesture_count 0
        set ::acting {A start-up}
        set ::kill_events 0
        set ::together 0
        set ::b_starts 0
        set ::crossed 0
        set ::leftovers {}
        set ::starts {}
        array set ::claims {A {} B {}}
        A eval [list reset_session $seed]
        B eval [list reset_session [expr {$seed + 7919}]]
        set at_kill {}
        for {set k 0} {$k < $kills} {incr k} { lappend at_kill [expr {5 + [rnd [expr {$length - 5}]]}] }
        set at_start {}
        for {set k [expr {1 + [rnd 2]}]} {$k > 0} {incr k -1} { lappend at_start [expr {1 + [rnd [expr {$length / 2}]]}] }
        act A begin "start-up"
        while {$::gesture_count < $length && !$::failed} {
            incr ::gesture_count
            if {$::gesture_count in $at_start && ![running B]} {
                share_folders
                B eval reset_editor
                note_goal main "-- B starts"
                act B begin "start-up"
                if {$::failed} break
            }
            if {$::gesture_count in $at_kill} {
                kill_event
                continue
            }
            set e [expr {[running B] && [rnd 3] == 0 ? "B" : "A"}]
            if {$e eq "B"} { B eval [list set fe::query_answer(offer_restore) [pick {apply apply ignore}]] }
            act $e {one_gesture [pick $::gestures]} "gesture"
            if {$e eq "B"} { B eval {set fe::query_answer(offer_restore) apply} }
        }
        foreach e [live] {
            if {$::failed} break
            act $e walk_rings "walk through its rings"
        }
        if {!$::failed} { A eval logs_apart }
        foreach e {B A} {
            if {[running $e]} { $e eval {fe::finish} }
            $e eval {foreach w [winfo children .] { destroy $w }}
        }
        A eval {if {$fe::made_base ne ""} { file delete -force $fe::made_base; set fe::made_base "" }}
        set counts [lmap what {steps restores} { expr {[A eval [list set ::$what]] + [B eval [list set ::$what]]} }]
        puts "seed $seed: $::gesture_count gestures, [lindex $counts 0] steps, [llength $::goals] goals, $::kill_events kills, [lindex $counts 1] models restored ($::crossed by the other editor's engine), B started $::b_starts times, $::together at the same moment as A, [dict size [A eval {set ::saved}]] files"
    }
)TCL";

class RandomTwoEngineSessions : public ::testing::TestWithParam<Sessions> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(RandomTwoEngineSessions, NoEngineTouchesTheLogOfAnotherAndEachRestoreGivesTheLastSlotOfItsOwnEngine) {
    const SeededCalls sessions = seeded_calls("two_engine_session", GetParam(), "120", "3");
    if (sessions.skipped) GTEST_SKIP() << sessions.skipped;
    const FrontEndRun run = run_visual_front_end(session_script + sessions.calls);
    expect_sessions_held(run);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTwoEngineSessions,
                         ::testing::Values(Sessions{first_default_seed, 2}, Sessions{3, 2}, Sessions{5, 2}),
                         [](const ::testing::TestParamInfo<Sessions>& info) {
                             return "From" + std::to_string(info.param.first_seed);
                         });

}  // namespace
}  // namespace eng::testing
