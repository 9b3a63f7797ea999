// What the gesture tests played by the modeller at the screen read back
// after each gesture (tests/frontend/modeller.tcl on the visual front end).
#pragma once

#include <string>

namespace eng::testing {

// `binding goal` gives the value of the goal's last variable; `step` the
// current slot of the model's undo ring; `pending` the change log's
// entries; `in_step SLOT PATTERN` the values of X that the entries of the
// ring's slot SLOT matching PATTERN give; `model_text` the model text
// ryn_save/5 writes; `log_text` the bytes of the model's autosave log and
// `logged RE` how often RE matches them; `checked WHAT ?W MODEL?` reads the
// canvas back against the model (the start's window and model unless
// named) and prints what disagrees, or "as drawn".  The person's gestures
// that answer anything but exit are printed by `answers`.
inline const std::string modeller_checks = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    # The run's own folder, which goes when the script ends.
    set models [fe::run_folder models-X\u00e9]
    proc binding {goal} {
        set answer [person::ask $goal]
        return [lindex $answer end]
    }
    proc step {} { return [binding "saved_state($::m, current, C)"] }
    proc pending {} { return [binding {pending_changes(L)}] }
    proc in_step {slot pattern} { return [binding "findall(X, saved_state($::m, $slot, $pattern), L)"] }
    proc model_text {} {
        set file [file join $::models text.pl]
        fe::call "ryn_save('$file', $::m, d, no, yes)"
        set f [open $file rb]; set text [read $f]; close $f
        return $text
    }
    proc log_text {} {
        set f [open [string trim [binding "autosave_file_is($::m, F)"] '] rb]
        set bytes [read $f]
        close $f
        return $bytes
    }
    proc logged {pattern} { return [llength [regexp -all -inline $pattern [log_text]]] }
    proc checked {what {w ""} {model ""}} {
        if {$w eq ""} { lassign [list $::c $::m] w model }
        set person::faults {}
        person::check $w $model $what
        set faults $person::faults
        set person::faults {}
        return [expr {$faults eq {} ? "as drawn" : [join $faults "; "]}]
    }
    proc answers {} {
        set faults $person::faults
        set person::faults {}
        return [expr {$faults eq {} ? "exit" : [join $faults "; "]}]
    }
    fe::start $ENGINE
    lassign $person::desktop m c
)TCL";

// A compartment at (150, 200) with a flow to a compartment at (450, 400),
// which is wrapped into a submodel (the region [400, 350, 500, 450]), so
// that the flow crosses the submodel's border; a variable at (300, 300).
// The mode is select at the end.
inline const std::string flow_across_a_submodel = R"TCL(
        person::tool compartment
        person::click $c 150 200
        person::tool variable
        person::click $c 300 300
        person::tool compartment
        person::click $c 450 400
        person::tool flow
        person::drag_from $c 150 200 450 400
        person::tool submodel
        person::drag_from $c 400 350 500 450
        person::mode select
)TCL";

// After flow_across_a_submodel: the submodel ::s and its own window ::w,
// which a double click opens.
inline const std::string submodels_window = R"TCL(
        set s [lindex [$c gettags [fe::item_at $c 405 355]] 0]
        person::double_click $c 450 400
        set w [string trim [binding "shows_model(W, $s)"] ']
)TCL";

// A front end whose AlterModel raises once, at the move end after `set
// refuse 1`.
inline const std::string alter_model_refused_once = R"TCL(
        set refuse 0
        proc AlterModel {args} {
            fe::record AlterModel {*}$args
            if {$::refuse} {
                set ::refuse 0
                error "cannot mark the model altered"
            }
            return ""
        }
)TCL";

}  // namespace eng::testing
