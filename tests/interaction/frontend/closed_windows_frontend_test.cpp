// Windows that close, end to end: the probe, driven by the test front end
// as a person works over several windows.  The front end forgets a window
// once ZapWindow closes it and, as Tk does, raises "bad window path name"
// for any command that names it afterwards.  A window left open on a
// submodel that an Undo took away, the front end listing only the window
// pressed, is closed with the step and never steers another model's ring,
// even once the identifier counters have passed the store's last slot; a
// window closed while a caption is typed in it takes the caption editing
// with it, so that the next tool choices ask it nothing.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `g GOAL` sends a goal, `say GOAL` also prints it with its answer (W and
// W2 for the top-level windows, WS for the submodel's); `new_window` makes
// the second top-level model ::M2 in W2.  `parts M` lists the components M
// draws, `added BEFORE M` those that BEFORE did not list; `counters N` sets
// the node and arc counters to N.  The front end keeps the boxes the engine
// draws in each window, and `drawn_at W X Y` gives the element drawn last
// under a point, as a press there finds it.  `open_submodel` draws the
// submodel ::S in W by a press and a drag and opens it in the window ::WS
// by a double click on what is drawn there.  GetText answers
// ::typed(Window,Element), noting the window in ::read, or /no_caption/
// when nothing was typed there.  The save question is answered abandon;
// ::asked lists the commands that named a closed window.
const std::string prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend model_session_stubs.tcl]
    set ::closed {}
    set ::asked {}
    set ::read {}
    proc names {text} {
        set map {}
        foreach var {::WS ::W2 ::W} {
            if {[info exists $var]} { lappend map [set $var] [string trimleft $var :] }
        }
        return [string map $map $text]
    }
    proc ZapWindow {w} { lappend ::closed $w; return "" }
    proc refuse_closed {command} {
        foreach word $command {
            foreach w $::closed {
                if {$word eq $w || [string match $w.* $word]} {
                    lappend ::asked [names $command]
                    error "bad window path name \"$word\""
                }
            }
        }
    }
    proc unknown {args} {
        refuse_closed $args
        if {[string match Put* [lindex $args 0]]} { note_drawn $args }
        return ""
    }
    # What the engine draws, as a canvas keeps it: each box by its corners
    # and the element its tags name.
    proc note_drawn {command} {
        lassign $command kind w x1 y1 x2 y2
        if {![string is double -strict $x1] || ![string is double -strict $y2]} return
        set id [lindex [lindex $command end] 0]
        if {[string match node* $id]} { lappend ::drawn($w) [list $x1 $y1 $x2 $y2 $id] }
    }
    # The element drawn last under a point of a window, as a press there
    # finds it.
    proc drawn_at {w x y} {
        foreach item [lreverse $::drawn($w)] {
            lassign $item x1 y1 x2 y2 id
            if {$x >= $x1 && $x <= $x2 && $y >= $y1 && $y <= $y2} { return $id }
        }
        return ""
    }
    proc GetText {w element} {
        refuse_closed [list GetText $w $element]
        if {[info exists ::typed($w,$element)]} {
            lappend ::read $w
            return $::typed($w,$element)
        }
        return /no_caption/
    }
    # Closing a top-level window: the front end has the engine remove the
    # model before it closes the window.
    proc CertainDeathNode {w} {
        refuse_closed [list CertainDeathNode $w]
        fe::call "tk_certain_death_node('$w')"
        return ""
    }
    proc g {goal} { return [fe::call $goal] }
    proc say {goal} { puts "[names $goal]: [names [fe::call $goal]]" }
    proc binding {goal} {
        if {[fe::call $goal] ne "exit"} { return "" }
        return [string trim [lindex $fe::bindings 1] ']
    }
    proc parts {m} {
        fe::call "findall(E, find_all_comps($m, E), L)"
        return [lsort [split [string trim [lindex $fe::bindings 3] {[]}] ,]]
    }
    proc added {before m} { return [lmap e [parts $m] { if {$e in $before} continue; set e }] }
    proc counters {n} {
        foreach kind {node arc} { fe::call "retractall(genint($kind, _)), assertz(genint($kind, $n))" }
    }
    proc start {} {
        set fe::tmpdir ""
        set fe::prefsdir ""
        fe::start $::ENGINE
        lassign $::fromProlog ::M ::W
    }
    proc open_submodel {} {
        g "tk_menu_select(submodel, from_box)"
        g "tk_click('$::W', 200, 200, 0)"
        g "tk_drag(500, 400)"
        g "tk_unclick(0, 0)"
        set ::S [drawn_at $::W 350 300]
        g "tk_mode_select(select)"
        g "tk_click_obj('$::W', doubleclick, 350, 300, $::S, 0)"
        g "tk_unclick(0, 0)"
        set ::WS [binding "shows_model(W, $::S)"]
    }
)TCL";

std::string run(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// W's Undo takes the submodel S away while WS shows it; WS is closed with
// the step.  W's next move drops the Redo slot that named S, and W2's new
// compartment, made with the counters past the last slot, may take S's
// identifier again; an Undo, a Redo or a press in WS then does nothing.
TEST(ClosedWindowsFrontEnd, AWindowOnASubmodelAnUnlistedUndoTookAwayClosesAndStepsNoOtherModel) {
    EXPECT_EQ(run(R"TCL(
        start
        new_window
        open_submodel
        add variable $W2 100 100
        say "tk_undo(0, \['$W'\])"
        puts "  WS closed: [expr {$WS in $::closed}], WS shows: {[binding "shows_model('$WS', M)"]}"
        add variable $W 600 100
        counters 65534
        set before [parts $M2]
        add compartment $W2 300 300
        set made [added $before $M2]
        puts "  S: $S, W2's new compartment: {$made}"
        set ring [binding "saved_state($M2, current, X)"]
        say "tk_undo(0, \['$WS'\])"
        say "tk_redo(0, \['$WS'\])"
        say "tk_click('$WS', 100, 100, 0)"
        set now [parts $M2]
        set kept [expr {[llength [lmap e $made { if {$e in $now} { set e } else continue }]] == [llength $made]}]
        puts "  W2's ring from slot $ring to [binding "saved_state($M2, current, X)"], its compartment kept: $kept"
        puts "  asked of closed windows: {$::asked}"
    )TCL"),
              "tk_undo(0, ['W']): exit\n"
              "  WS closed: 1, WS shows: {}\n"
              "  S: node00002, W2's new compartment: {arc00003 node00002 node00103}\n"
              "tk_undo(0, ['WS']): fail\n"
              "tk_redo(0, ['WS']): fail\n"
              "tk_click('WS', 100, 100, 0): fail\n"
              "  W2's ring from slot 3 to 3, its compartment kept: 1\n"
              "  asked of closed windows: {}\n"
              "status 0\n");
}

// A compartment is added in a window and its caption typed there; the
// window is closed: the submodel window WS, or the window W2 of a second
// top-level model.  The close commits the caption; the tool choices after
// it ask the closed window nothing and take effect.
TEST(ClosedWindowsFrontEnd, AWindowClosedWhileACaptionIsTypedInItCommitsItAndIsAskedNothingMore) {
    EXPECT_EQ(run(R"TCL(
        foreach closing {WS W2} {
            puts "-- $closing"
            start
            if {$closing eq "WS"} {
                open_submodel
                set model $S
            } else {
                new_window
                set model $M2
            }
            set window [set $closing]
            add compartment $window 100 100
            set c [drawn_at $window 100 100]
            set ::typed($window,$c) stock
            say "tk_off_window('$window', 0)"
            puts "  typed caption read in: [names $::read], closed: [names $::closed]"
            if {$closing eq "WS"} { puts "  the compartment's caption: [binding "caption_for($c, X)"]" }
            say "tk_mode_select(select)"
            say "tk_menu_select(variable, from_box)"
            puts "  mode: [binding "get_mode(X)"], class to add: [binding "get_adding_object(X)"]"
            puts "  asked of closed windows: {$::asked}"
            fe::finish
            set ::closed {}
            set ::read {}
            unset -nocomplain ::M2 ::W2 ::S ::WS ::typed ::drawn
        }
    )TCL"),
              "-- WS\n"
              "tk_off_window('WS', 0): exit\n"
              "  typed caption read in: WS, closed: WS\n"
              "  the compartment's caption: stock\n"
              "tk_mode_select(select): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "  mode: add, class to add: variable\n"
              "  asked of closed windows: {}\n"
              "-- W2\n"
              "tk_off_window('W2', 0): exit\n"
              "  typed caption read in: W2, closed: W2\n"
              "tk_mode_select(select): exit\n"
              "tk_menu_select(variable, from_box): exit\n"
              "  mode: add, class to add: variable\n"
              "  asked of closed windows: {}\n");
}

}  // namespace
}  // namespace eng::testing
