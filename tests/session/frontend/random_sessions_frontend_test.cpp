// Seeded random editing sessions on real canvases: the visual test front
// end plays gestures (random_gestures.tcl, shared with the sessions over
// several models) through the front end's entry goals, finding what to
// press from what the engine drew, and checks what holds over any
// session in one model:
//   - after every gesture the change log holds nothing a move end would
//     record (the drawing's own caches may wait for the next move), and
//     the model has the text of the undo ring's current slot;
//   - after every goal, a move that ended took the next slot, and each
//     Undo and Redo gives back the text of the slot it arrives at (texts
//     compared without the drawing's caches);
//   - while the 32-slot ring has not wrapped, undoing to the first slot
//     gives the starting text back and redoing to the last the last one;
//   - every file saved opens in a fresh engine to the text it was saved
//     from (the model's name, an empty top-level enum_types and the
//     properties of its own that the opening model keeps aside).
// A failure prints the seed and the goals of its session; the environment
// variable RANDOM_SESSION_SEED (with RANDOM_SESSION_LENGTH) replays one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string session_script = R"TCL(
    source [file join [file dirname $fe::home] session frontend random_gestures.tcl]
    proc fail {message} {
        if {$::failed} return
        set ::failed 1
        puts "FAIL seed $::seed gesture $::gesture_count ($::kind): $message"
        puts "goals of the session:"
        foreach goal $::goals { puts "  $goal" }
    }
    proc after_goal {goal answer} { follow_ring [regexp {^tk_(undo|redo)} $goal] }
    proc after_save {model file} {}
    set gestures {
        add add add add link_drag link_drag link_two_clicks link_two_clicks move move rubber_band caption
        edit_menu undo undo redo double_click preferences save redraw redraw
    }

    proc ring {which} { return [binding "saved_state($::top, $which, X)"] }
    # After every goal: a move that ended took the next slot, whose text
    # is kept; an Undo or Redo gives back the text kept for the slot it
    # arrives at.
    proc follow_ring {stepped} {
        if {$::failed || ![info exists ::at]} return
        set current [ring current]
        if {$current eq $::at} return
        set text [model_text]
        if {!$stepped && $current eq [expr {$::at % 32 + 1}]} {
            incr ::steps
        } elseif {!$stepped} {
            fail "a goal took the ring from slot $::at to $current"
        } elseif {![info exists ::slot($current)]} {
            fail "an Undo or Redo took the ring from slot $::at to $current, a slot no move reached"
        } elseif {$::slot($current) ne $text} {
            fail "slot $current (from $::at) does not give back its text:\n$::slot($current)\n--- but ---\n$text"
        }
        set ::slot($current) $text
        set ::at $current
    }
    # After every gesture: nothing left for a move end to record, and the
    # model as the current slot has it.
    proc check {} {
        if {$::failed} return
        if {[fe::call move_to_record] eq "exit"} {
            fe::call {pending_changes(L)}
            fail "a change left outside any undo step: [lindex $fe::last_bindings 1]"
            return
        }
        set text [model_text]
        if {$::slot($::at) ne $text} {
            fail "the model differs from slot $::at:\n$::slot($::at)\n--- but ---\n$text"
        }
    }
    # The window a gesture works in: the first one mostly, else one that
    # a double click opened on a submodel.
    proc window {} {
        set windows [windows]
        if {$windows eq "" || [rnd 3]} { return $::win }
        return [pick $windows]
    }

    proc session {seed length} {
        set ::seed $seed
        expr {srand($seed)}
        set ::goals {}
        set ::failed 0
        set ::steps 0
        set ::saved {}
        set ::gesture_count 0
        set ::kind start
        array unset ::slot
        unset -nocomplain ::at
        set fe::tmpdir ""
        set fe::prefsdir ""
        foreach p [array names fe::pref] { if {$p ne "gridH" && $p ne "gridV"} { set fe::pref($p) 0 } }
        fe::start $::ENGINE
        fe::record_bindings
        lassign $::fromProlog ::top ::win
        set ::at [ring current]
        set start [model_text]
        set ::slot($::at) $start
        while {$::gesture_count < $length && !$::failed} {
            incr ::gesture_count
            set ::kind [pick $::gestures]
            set fe::calls {}
            gesture_$::kind [window]
            settle [window]
            check
        }
        # Back to the start and forward to the end, while the ring holds
        # every step of the session.
        if {!$::failed && $::steps < 31} {
            set ::kind undo
            set final $::slot([ring last])
            for {set n 0} {!$::failed && [ring current] ne [ring first] && $n < 40} {incr n} {
                gesture_undo [window]
                check
            }
            if {!$::failed && [model_text] ne $start} { fail "undoing every step does not give the start" }
            set ::kind redo
            for {set n 0} {!$::failed && [ring current] ne [ring last] && $n < 40} {incr n} {
                gesture_redo [window]
                check
            }
            if {!$::failed && [model_text] ne $final} { fail "redoing every step does not give the end" }
        }
        fe::finish
        foreach w [winfo children .] { destroy $w }
        # Every file saved, opened in a fresh engine.
        foreach {file text} $::saved {
            if {$::failed} break
            set fe::tmpdir ""
            set fe::prefsdir ""
            fe::start $::ENGINE
            fe::record_bindings
            lassign $::fromProlog ::top ::win
            set ::choice $file
            set own [pairs_of [file_text [model_text]]]
            fe::call "tk_menu('$::win', file, open)"
            set ::top [lindex [binding "shows_model('$::win', M)"] 0]
            # The target keeps the properties of its own that the file does
            # not set.
            set opened [file_text [model_text]]
            set saved [pairs_of $text]
            set kept {}
            foreach pair [pairs_of $opened] {
                if {$pair in $saved || $pair ni $own} { lappend kept $pair }
            }
            regsub {properties\(\[[^\n]*\]\)\.} $opened "properties(\[[join $kept ,]\])." opened
            fe::finish
            foreach w [winfo children .] { destroy $w }
            if {$opened ne $text} { fail "$file opens to\n$opened\n--- instead of ---\n$text" }
        }
        puts "seed $seed: $::gesture_count gestures, $::steps steps, [dict size $::saved] files"
    }
)TCL";

std::string seeds_run(const std::string& sessions) {
    const FrontEndRun run = run_visual_front_end(session_script + sessions);
    EXPECT_EQ(run.status, 0);
    return run.output;
}

class RandomSessions : public ::testing::Test {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_F(RandomSessions, EveryChangeIsOneUndoStepAndEverySlotAndSavedFileGivesBackItsText) {
    std::string sessions;
    if (const char* seed = std::getenv("RANDOM_SESSION_SEED")) {
        const char* length = std::getenv("RANDOM_SESSION_LENGTH");
        sessions = "session " + std::string(seed) + " " + (length ? length : "60") + "\n";
    } else {
        for (int seed : {1, 2, 3, 4}) sessions += "session " + std::to_string(seed) + " 70\n";
    }
    const std::string output = seeds_run(sessions);
    EXPECT_EQ(output.find("FAIL"), std::string::npos) << output;
    EXPECT_NE(output.find("gestures"), std::string::npos) << output;
}

}  // namespace
}  // namespace eng::testing
