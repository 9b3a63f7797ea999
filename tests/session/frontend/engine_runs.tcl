# Engines run one after another, or side by side, on the same temporary
# and preferences folders, each killed as a crash would end it.
# `g GOAL` sends a goal to the engine `as` last chose and prints it, with
# W and W2 for the windows and PREFS for the preferences folder, and its
# answer.  `text_of MODEL` is the model text ryn_save/5 writes,
# identifiers replaced by captions and ends and the model's own name by
# TOP.  `kill` kills the engine, `start` starts a fresh one (naming the
# log ::startfile names, if any).  Questions are answered with their first
# button (abandon to the save question), offer_restore with apply; every
# other message is printed as `told:`, a file's size and digest as `..`.
# File > open and save_as take the file ::choice names, in the
# preferences folder; a session file names its model file by its name
# alone, beside it.  `as NAME` chooses the engine the next commands
# talk to (`main` first), each with its own M, W, M2 and W2;
# `start_together NAMES` starts an engine under each name at the same
# moment.
source [file join [file dirname $fe::home] session frontend model_session_stubs.tcl]
proc Query {message icon parent extra buttons} {
    if {[lindex $message 0] eq "offer_restore"} { puts "  asked: offer_restore"; return apply }
    if {[lindex $message 0] ne "abandon"} {
        set words [lmap word $message { names $word }]
        puts "  told: [regsub -all {,[0-9]+,[0-9a-f]{16}\)} [join $words] {,..)}]"
    }
    return [lindex $buttons 0]
}
proc Disaggregate {args} { return $::reply }
proc names {text} {
    set map [list $fe::prefsdir PREFS]
    foreach {var name} {::W2 W2 ::W W} { if {[info exists $var]} { lappend map [set $var] $name } }
    return [string map $map $text]
}
proc g {goal} { puts "[names $goal]: [fe::call $goal]" }
proc start {} {
    set fe::startfile [expr {$::startfile eq "" ? "" : [file join $fe::prefsdir $::startfile]}]
    fe::start $::ENGINE
    lassign $::fromProlog ::M ::W
    set ::startfile ""
}
set ::startfile ""
proc kill {} { puts "killed: [fe::kill]" }
proc log_of {model} {
    fe::call "autosave_file_is($model, F)"
    return [names [string trim [lindex $fe::bindings 1] ']]
}
proc prefs {name} { return [file join $fe::prefsdir $name] }
proc Relativize {from to} { return [file tail $to] }
proc Relate {from relative} { return [file join [file dirname $from] $relative] }
proc choose {name} { set ::choice [prefs $name] }
proc properties {model} { regexp {properties\(\[([^\n]*)\]\)\.} [text_of $model] -> p; return $p }
proc as {name} {
    set ::first_models($fe::engine_name) [lmap v {::M ::W ::M2 ::W2} { expr {[info exists $v] ? [set $v] : ""} }]
    fe::engine $name
    if {[info exists ::first_models($name)]} { lassign $::first_models($name) ::M ::W ::M2 ::W2 }
    puts "-- $name"
}
proc start_together {names} {
    fe::start_together $::ENGINE $names
    foreach name $names {
        fe::engine $name
        lassign $::fromProlog ::M ::W
        set ::first_models($name) [list $::M $::W "" ""]
    }
    foreach name $names { puts "-- $name" }
}
