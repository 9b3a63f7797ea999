// Identifiers across a long session, end to end: the probe, driven by the
// test front end, plays what a modeller does for an afternoon (File > new
// and File > open of the saved file again and again, paste and Undo of a
// block, Model > Insert and Undo) in the first window W and a second one
// W2.  An identifier is withheld from a new element only while something
// could still bring its old element back: a file opened into an emptied
// window keeps its identifiers, and once the unique-name counter has
// passed the store's last slot the numbering starts again from the slots
// nothing holds.  The counters are set near the last slot, as a run that
// has made some 65,000 elements leaves them.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `g GOAL` sends a goal, `say GOAL` also prints it with its answer (W and
// W2 for the windows).  `models` prints the components each window's
// model draws and those drawn in both.  `counters N` sets the node and arc
// counters to N.  `refusals` counts the identifiers_used_up warnings since
// the last call.  Questions are answered with their first button (abandon
// to the save question).
const std::string prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend model_session_stubs.tcl]
    proc Query {message icon parent extra buttons} { return [lindex $buttons 0] }
    proc names {text} {
        set map {}
        foreach {var name} {::W2 W2 ::W W} { if {[info exists $var]} { lappend map [set $var] $name } }
        return [string map $map $text]
    }
    proc g {goal} { return [fe::call $goal] }
    proc say {goal} { puts "[names $goal]: [fe::call $goal]" }
    proc binding {goal} {
        if {[fe::call $goal] ne "exit"} { return "" }
        return [lindex $fe::bindings 1]
    }
    proc parts {m} {
        fe::call "findall(E, find_all_comps($m, E), L)"
        return [lsort [split [string trim [lindex $fe::bindings 3] {[]}] ,]]
    }
    proc models {} {
        set a [parts $::M]
        set b [expr {[info exists ::M2] ? [parts $::M2] : {}}]
        puts "  W draws {$a}, W2 draws {$b}, both draw {[lmap e $a { if {$e in $b} { set e } else continue }]}"
    }
    proc edit {window item} {
        fe::call "tk_bar_edit_menu('$window')"
        g "tk_menu('$window', edit, $item)"
    }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        fe::start $::ENGINE
        lassign $::fromProlog ::M ::W
    }
    proc counters {n} {
        foreach kind {node arc} { fe::call "retractall(genint($kind, _)), assertz(genint($kind, $n))" }
    }
    proc refusals {} {
        set n 0
        foreach call $fe::calls {
            if {[lindex $call 0] eq "Query" && [lindex $call 1 0] eq "identifiers_used_up"} { incr n }
        }
        set fe::calls {}
        return $n
    }
    # A block of three compartments (each with its function node and the
    # influence into it) and a variable.
    proc block {window} {
        add compartment $window 100 100
        add compartment $window 300 100
        add compartment $window 500 100
        add variable $window 300 300
    }
)TCL";

std::string run(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The model is saved, then reverted to its file forty times by File > new
// and File > open in its one window: each opening keeps the file's
// identifiers (File > open starts the model's ring afresh, so the emptied
// model's ring holds none of them), and none is refused.
TEST(IdentifierReuseFrontEnd, RevertingToTheSavedFileKeepsItsIdentifiersEveryTime) {
    EXPECT_EQ(run(R"TCL(
        start
        block $W
        set ::choice [file join $fe::prefsdir reverted.vrl]
        g "tk_menu('$W', file, save_as)"
        set saved [parts $M]
        puts "saved: $saved"
        counters 65500
        set fe::calls {}
        set same 0
        for {set n 1} {$n <= 40} {incr n} {
            g "tk_menu('$W', file, new)"
            if {[g "tk_menu('$W', file, open)"] ne "exit"} { puts "opening $n failed" }
            if {[parts $M] eq $saved} { incr same } else { puts "opening $n: [parts $M]" }
        }
        puts "the file's identifiers kept: $same of 40 times, refusals: [refusals]"
    )TCL"),
              "saved: arc00001 arc00002 arc00003 arc00004 node00001 node00002 node00003 node00004 node00005 node00006 "
              "node00007 node00008\n"
              "the file's identifiers kept: 40 of 40 times, refusals: 0\n"
              "status 0\n");
}

// A block is copied from W and deleted there, then pasted into W2 and
// undone 200 times, then Model > Insert of its saved file into W2 and Undo
// 40 times: once the counter has passed the last slot, what the undone
// pastes took comes back (a Redo slot that the next paste drops holds
// nothing), while the deletion W's Undo can reach keeps the block's
// identifiers.  No element ever lies in both models, and W's Undo brings
// its own block back beside a last paste into W2.
TEST(IdentifierReuseFrontEnd, PasteOrInsertAndUndoOverAndOverGiveTheirIdentifiersBack) {
    EXPECT_EQ(run(R"TCL(
        start
        block $W
        set ::choice [file join $fe::prefsdir block.vrl]
        g "tk_menu('$W', file, save_as)"
        edit $W selall
        edit $W copy
        edit $W delete
        new_window
        counters 65500
        set fe::calls {}
        set both 0
        for {set n 1} {$n <= 200} {incr n} {
            edit $W2 paste
            foreach e [parts $M2] { if {$e in [parts $M]} { incr both } }
            g "tk_undo(0, \['$W2'\])"
        }
        puts "pastes: W2 draws {[parts $M2]}, elements in both: $both, refusals: [refusals]"
        for {set n 1} {$n <= 40} {incr n} {
            set ::choice [file join $fe::prefsdir block.vrl]
            g "tk_menu('$W2', model, insert)"
            foreach e [parts $M2] { if {$e in [parts $M]} { incr both } }
            g "tk_undo(0, \['$W2'\])"
        }
        puts "inserts: W2 draws {[parts $M2]}, elements in both: $both, refusals: [refusals]"
        edit $W2 paste
        set pasted [parts $M2]
        say "tk_undo(0, \['$W'\])"
        models
        puts "  W2 keeps its paste: [expr {[parts $M2] eq $pasted}], refusals: [refusals]"
    )TCL"),
              "pastes: W2 draws {}, elements in both: 0, refusals: 0\n"
              "inserts: W2 draws {}, elements in both: 0, refusals: 0\n"
              "tk_undo(0, ['W']): exit\n"
              "  W draws {arc00001 arc00002 arc00003 arc00004 node00001 node00002 node00003 node00004 node00005 "
              "node00006 node00007 node00008}, W2 draws {arc00931 arc00932 arc00933 arc00934 node01896 node01897 "
              "node01898 node01899 node01900 node01901 node01902 node01903}, both draw {}\n"
              "  W2 keeps its paste: 1, refusals: 0\n"
              "status 0\n");
}

// W makes a compartment (W2 in the last case) and gets rid of it in one
// of four ways; W2 then adds one with the counters past the last slot,
// which takes the lowest identifiers nothing holds.  The compartment's
// identifiers come back only when nothing can bring it back: after 32 more
// moves its deletion has fallen off W's ring, W's next move dropped the
// Redo slot of its addition, its window was closed (the model's own
// identifier comes back with it); while W's Undo can reach its deletion
// they stay withheld, and that Undo brings the compartment back into W
// alone.
TEST(IdentifierReuseFrontEnd, OnlyAnIdentifierNoUndoCanBringBackIsGivenAgain) {
    EXPECT_EQ(run(R"TCL(
        proc case {how} {
            puts "-- $how"
            start
            add variable $::W 400 100
            new_window
            set host [expr {$how eq "window closed" ? $::W2 : $::W}]
            set model [expr {$how eq "window closed" ? $::M2 : $::M}]
            set was [parts $model]
            add compartment $host 200 200
            set gone [lmap e [parts $model] { if {$e in $was} continue; set e }]
            switch $how {
                "deletion undoable" - "step off the ring" {
                    edit $host selall
                    edit $host delete
                    if {$how eq "step off the ring"} {
                        for {set n 0} {$n < 32} {incr n} { add variable $host [expr {60 + 70 * ($n % 8)}] [expr {260 + 60 * ($n / 8)}] }
                        puts "  W's ring from slot [binding "saved_state($::M, first, X)"] to [binding "saved_state($::M, last, X)"]"
                    }
                }
                "redo dropped" {
                    g "tk_undo(0, \['$host'\])"
                    add variable $host 400 400
                }
                "window closed" {
                    g "tk_off_window('$::W2', 0)"
                    g "tk_certain_death_node('$::W2')"
                    new_window
                }
            }
            set before [parts $::M2]
            counters 65534
            add compartment $::W2 300 300
            set taken [lmap e [parts $::M2] { if {$e in $before} continue; set e }]
            puts "  the compartment: {$gone}, W2's new one: {$taken}"
            if {$how eq "deletion undoable"} {
                say "tk_undo(0, \['$::W'\])"
                models
            }
            fe::finish
            unset -nocomplain ::M2 ::W2
        }
        foreach how {"deletion undoable" "step off the ring" "redo dropped" "window closed"} { case $how }
    )TCL"),
              "-- deletion undoable\n"
              "  the compartment: {arc00002 node00004 node00005}, W2's new one: {arc00003 node00006 node00007}\n"
              "tk_undo(0, ['W']): exit\n"
              "  W draws {arc00001 arc00002 node00001 node00002 node00004 node00005}, "
              "W2 draws {arc00003 node00006 node00007}, both draw {}\n"
              "-- step off the ring\n"
              "  W's ring from slot 5 to 4\n"
              "  the compartment: {arc00002 node00004 node00005}, W2's new one: {arc00001 node00001 node00002}\n"
              "-- redo dropped\n"
              "  the compartment: {arc00002 node00004 node00005}, W2's new one: {arc00002 node00004 node00005}\n"
              "-- window closed\n"
              "  the compartment: {arc00002 node00004 node00005}, W2's new one: {arc00002 node00003 node00004}\n");
}


// Seeded random cut, copy, paste (from the Edit menu or at a context
// press), Undo and Redo in two top-level models W and W2, with the
// counters set near the last slot now and then, as a long session leaves
// them: after every step no identifier names two elements of the models,
// and each model's text, opened in a second engine and saved there, comes
// back the same.  A failure prints the seed and the steps so far.
TEST(IdentifierReuseFrontEnd, RandomCutPasteUndoAndRedoNearTheLastSlotNeverGiveAnIdentifierTwice) {
    EXPECT_EQ(run(R"TCL(
        proc rnd {n} { return [expr {int(rand() * $n)}] }
        proc pick {items} { return [lindex $items [rnd [llength $items]]] }
        proc raw {m} {
            set path [file join $::checks text.pl]
            if {[fe::call "ryn_save('[string map {' ''} $path]', $m, d, no, yes)"] ne "exit"} { return "" }
            return [read_file $path]
        }
        # The node and arc records of a text, in order, without the
        # completeness a load works out again.
        proc records {text} {
            set lines [regexp -all -line -inline {^(?:node|arc)\((?:node|arc)[0-9]+,.*$} $text]
            return [lsort [lmap line $lines { regsub -all {complete=(?:true|false),?} $line {} }]]
        }
        # The identifiers that two records of the models' texts name.
        proc named_twice {} {
            set twice {}
            array set seen {}
            foreach m [list $::M $::M2] {
                foreach {- id} [regexp -all -line -inline {^(?:node|arc)\(((?:node|arc)[0-9]+),} [raw $m]] {
                    if {[info exists seen($id)]} { lappend twice $id }
                    set seen($id) 1
                }
            }
            return $twice
        }
        # The text of M opened by File > open in the checking engine's one
        # window, and saved there again: the records both texts hold.
        proc round_trip {m} {
            set text [raw $m]
            set file [file join $::checks model.vrl]
            set f [open $file wb]
            puts -nonewline $f $text
            close $f
            fe::engine check
            g "tk_menu('$::CW', file, new)"
            set ::choice $file
            g "tk_menu('$::CW', file, open)"
            set back [raw node00000]
            fe::engine main
            return [expr {[records $text] eq [records $back] ? "" : "$text\n--- came back as ---\n$back"}]
        }
        proc step {} {
            set w [pick [list $::W $::W2]]
            switch [pick {add add cut copy copy paste paste context_paste undo undo redo redo counters}] {
                add { set s "add in $w"; add [pick {compartment variable}] $w [expr {40 + [rnd 600]}] [expr {40 + [rnd 400]}] }
                cut - copy {
                    set s "[expr {[rnd 2] ? "selall" : "rubber band"}] and"
                    if {[string match selall* $s]} { edit $w selall } else {
                        g {tk_mode_select(select)}
                        g "tk_click('$w', [rnd 300], [rnd 200], 0)"
                        g "tk_drag([expr {300 + [rnd 400]}], [expr {200 + [rnd 300]}])"
                        g {tk_unclick(0, 0)}
                    }
                    set item [pick {cut copy}]
                    append s " $item in $w"
                    edit $w $item
                }
                paste { set s "paste in $w"; edit $w paste }
                context_paste {
                    set s "paste at a press in $w"
                    g "tk_click('$w', [expr {40 + [rnd 600]}], [expr {40 + [rnd 400]}], 2)"
                    edit $w paste
                    g {tk_unclick(0, 0)}
                }
                undo { set s "undo in $w"; g "tk_undo(0, \['$w'\])" }
                redo { set s "redo in $w"; g "tk_redo(0, \['$w'\])" }
                counters {
                    set n [expr {65534 - [rnd 60]}]
                    set s "counters $n"
                    counters $n
                }
            }
            return $s
        }
        set ::checks [fe::run_folder checks]
        foreach seed {1 2 3} {
            expr {srand($seed)}
            fe::engine check
            start
            set ::CW $::W
            fe::engine main
            start
            block $W
            new_window
            block $W2
            counters 65500
            set steps {}
            for {set n 0} {$n < 40} {incr n} {
                lappend steps [step]
                set twice [named_twice]
                set lost [expr {$twice eq "" ? "[round_trip $M][round_trip $M2]" : ""}]
                if {$twice ne "" || $lost ne ""} {
                    puts "seed $seed: after [join $steps {; }]"
                    puts [expr {$twice ne "" ? "named twice: $twice" : "a text changed: $lost"}]
                    break
                }
            }
            fe::engine check
            fe::finish
            fe::engine main
            fe::finish
            unset -nocomplain ::M2 ::W2
            puts "seed $seed: [llength $steps] steps, refusals: [refusals]"
        }
    )TCL"),
              "seed 1: 40 steps, refusals: 0\n"
              "seed 2: 40 steps, refusals: 0\n"
              "seed 3: 40 steps, refusals: 0\n");
}

}  // namespace
}  // namespace eng::testing
