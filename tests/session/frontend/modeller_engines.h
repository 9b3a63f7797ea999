// The modeller at the screen (tests/frontend/modeller.tcl) with engines
// run one after another on the same folders, each killed as a crash would
// end it, and sessions made by one of them for the next.
#pragma once

#include <string>

namespace eng::testing {

// `engine ?LOG?` kills the engine running, if any, and starts a fresh one
// on the same folders, LOG (a file of the preferences folder) named at
// start; its first model and window are ::m and ::c.  `answers` prints
// the person's gestures that answered anything but exit.  `text_of MODEL`
// is the model text ryn_save/5 writes, each node named by its caption,
// each arc by its ends and the model's own name as TOP.  `export_session
// SAVED` is an engine of its own: the model saved to m0.vrl first when
// SAVED, three variables, the session exported to a.ssn in the folder
// ::models; ::head and ::records are then the session's lines before its
// first change record and its change records.
inline const std::string modeller_engines = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    set fe::query_answer(offer_restore) apply
    set models [fe::run_folder engines-X\u00e9]
    proc Relativize {from to} { return [file tail $to] }
    proc Relate {from relative} { return [file join [file dirname $from] $relative] }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
    proc binding {goal} { return [lindex [person::ask $goal] end] }
    proc answers {} {
        set faults $person::faults
        set person::faults {}
        return [expr {$faults eq {} ? "exit" : [join $faults "; "]}]
    }
    proc engine {{log ""}} {
        if {$fe::chan ne ""} { fe::kill }
        foreach w [winfo children .] { destroy $w }
        set fe::startfile [expr {$log eq "" ? "" : [file join $fe::prefsdir $log]}]
        set person::warnings {}
        fe::start $::ENGINE
        lassign $person::desktop ::m ::c
    }
    proc text_of {model} { return [fe::text_by_captions $model [file join $::models text.pl]] }
    proc export_session {saved} {
        engine
        if {$saved} {
            set person::files [list [file join $::models m0.vrl]]
            person::menu $::c file save_as
        }
        foreach x {100 200 300} {
            person::tool variable
            person::click $::c $x 100
        }
        set person::files [list [file join $::models a.ssn]]
        person::menu $::c file export_session
        set ::head {}
        set ::records {}
        foreach line [split [string trimright [read_file [file join $::models a.ssn]] \n] \n] {
            if {[string index $line 0] eq "\["} { lappend ::records $line } else { lappend ::head $line }
        }
    }
    # The session of window W exported to File with a pause after each
    # record: its lines.
    proc exported_with_pauses {w file} {
        set person::files [list $file]
        person::menu $w file export_session
        set steps {}
        foreach line [split [string trimright [read_file $file] \n] \n] {
            if {$line eq "pause."} continue
            lappend steps $line
            if {[string index $line 0] eq "\["} { lappend steps pause. }
        }
        write_file $file [join $steps \n]\n
        return $steps
    }
)TCL";

}  // namespace eng::testing
