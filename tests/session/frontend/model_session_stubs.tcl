# What the front end of a test over several top-level models answers in
# every such test: preferences, the canvas's background, a caption no one
# types, any other command with nothing; the date of a cut or copy fixed.
# `read_file PATH` gives a file's bytes, `add CLASS WINDOW X Y` adds a
# component by a press and release (through the test's own `g`),
# `new_window` makes the second top-level model M2 and its window W2, and
# `text_of MODEL` is the model text ryn_save/5 writes, identifiers
# replaced by <caption> for nodes, by <from-to> for arcs and by TOP for
# the model's own name.  File > open and File > save_as take the file
# ::choice names.
set fe::keep_start_model 1
proc probe_bindings {args} { set ::fe::bindings $args; return "" }
array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0 flowRouting 0 infRouting 0 roleRouting 0}
proc PrefValue {name key} { return $::pref($key) }
proc unknown {args} { return "" }
proc CanvasDefBG {} { return "#e0e0e0" }
proc GetText {w element} { return /no_caption/ }
rename clock fe::real_clock
proc clock {args} {
    if {[lindex $args 0] eq "format"} { return "Mon Dec 14 12:00:00 GMT 2026" }
    fe::real_clock {*}$args
}
proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
proc add {class window x y} {
    g "tk_menu_select($class, from_box)"
    g "tk_click('$window', $x, $y, 0)"
    g "tk_unclick(0, 0)"
}
proc new_window {} {
    g "tk_menu('$::W', file, new_toplevel)"
    lassign $::fromProlog ::M2 ::W2
}
proc text_of {model} {
    set path [file join $fe::prefsdir text-[pid].pl]
    if {[fe::call "ryn_save('$path', $model, d, no, yes)"] ne "exit"} { return "" }
    set text [read_file $path]
    file delete $path
    set names {}
    foreach {- id name} [regexp -all -inline {node\((node[0-9]+),[a-z_]+,\[[^]]*\],\[(?:[^]]*,)?name=([^],]+)} $text] {
        dict set names $id <$name>
    }
    foreach {- id from to} [regexp -all -inline {arc\((arc[0-9]+),([^,]+),([^,]+),} $text] {
        set ends {}
        foreach end [list $from $to] { lappend ends [expr {[dict exists $names $end] ? [dict get $names $end] : $end}] }
        dict set names $id <[join $ends -]>
    }
    # Line by line, each with the names of its own identifiers: a map of
    # every name over the whole text costs the product of their sizes.
    set lines {}
    foreach line [split $text \n] {
        set map {}
        foreach id [regexp -all -inline {(?:node|arc)[0-9]+} $line] {
            if {[dict exists $names $id]} { lappend map $id [dict get $names $id] }
        }
        lappend lines [string map $map $line]
    }
    regsub {name-desktop[0-9]*} [join $lines \n] {name-TOP} text
    return $text
}
source [file join $fe::home model_file_stubs.tcl]
