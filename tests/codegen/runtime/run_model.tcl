# tclsh run_model.tcl PROGRAM DT STEPS CAPTION...: runs a simulation
# program written in Tcl as model-runner runs one built from C++: sources
# the support and the program at global level, the global `this` naming the
# root's namespace; sets every phase's time step to DT and its time to 0,
# evaluates the set-up phase and prints line 0, then STEPS times updates,
# advances the times by DT, evaluates and prints the next line, and ends
# the program.  A line is the step number and, for each caption, the values
# it names joined by commas.  A stop condition that holds ends the stepping
# after the line of the evaluation that found it (line 0 for the set-up
# phase); the program is still ended.  Status 2 for an unknown caption or a
# bad argument.

namespace eval ryn {}

proc ryn::until_zero {codes} {
    set out {}
    foreach code $codes {
        if {$code eq "0"} break
        lappend out $code
    }
    return $out
}

proc ryn::row_at {path} {
    foreach key [array names ::nodedata] {
        if {[until_zero [lindex $::nodedata($key) 8]] eq $path} { return $::nodedata($key) }
    }
    return {}
}

# Every index combination of fixed sizes, 1-based, last index fastest;
# none when a size is not fixed.
proc ryn::index_sets {sizes} {
    set sets [list {}]
    foreach size $sizes {
        if {![string is integer -strict $size] || $size <= 0} { return {} }
        set longer {}
        foreach set $sets {
            for {set i 1} {$i <= $size} {incr i} { lappend longer [concat $set $i] }
        }
        set sets $longer
    }
    return $sets
}

# The name of member Id of the instance Ns, its subscripts Indices.
proc ryn::member {ns id indices} {
    set ::ryn_indices $indices
    return ${ns}::[${ns}::get_pointer $id {}]
}

proc ryn::live {member} { expr {$member ne "" && $member ne "0"} }

proc ryn::value {row name} {
    set v [set $name]
    if {[lindex $row 1] eq "REAL"} { return [format %.17g [expr {double($v)}]] }
    return [expr {int($v)}]
}

# The values of the member that Row describes, from level Depth of its
# path down, inside the instance Ns.
proc ryn::walk {row path depth ns} {
    set id [lindex $path $depth]
    set list [expr {[lindex $path [expr {$depth + 1}]] eq "-1"}]
    set next [expr {$depth + ($list ? 2 : 1)}]
    set out {}
    if {$list} {
        set member [set [member $ns $id {}]]
        if {$next == [llength $path]} {
            set count 0
            for {} {[live $member]} {set member [set [member $member 1 {}]]} { incr count }
            return [list $count]
        }
        for {} {[live $member]} {set member [set [member $member 1 {}]]} {
            lappend out {*}[walk $row $path $next $member]
        }
        return $out
    }
    if {$next == [llength $path]} {
        set own $row
    } else {
        set own [row_at [lrange $path 0 [expr {$next - 1}]]]
    }
    set sizes [expr {$own eq "" ? {} : [until_zero [lindex $own 7]]}]
    foreach indices [index_sets $sizes] {
        set name [member $ns $id $indices]
        if {$next == [llength $path]} {
            lappend out [value $row $name]
        } else {
            lappend out {*}[walk $row $path $next $name]
        }
    }
    return $out
}

proc ryn::caption_of {row} {
    set text [lindex $row 13 0]
    if {$text eq "NULL"} { return "" }
    return [set ::$text]
}

proc ryn::values {caption} {
    foreach key [lsort -integer [array names ::nodedata]] {
        set row $::nodedata($key)
        if {[caption_of $row] ne $caption} continue
        return [list 1 [join [walk $row [until_zero [lindex $row 8]] 0 $::this] ,]]
    }
    return [list 0 {}]
}

# The program's procedures stand in the root's namespace, whose class the
# writer keeps open around them.
proc ryn::run {name args} {
    set procedure ${::this}::$name
    if {[info procs $procedure] eq ""} { set procedure ::$name }
    $procedure {*}$args
}

proc ryn::line {step captions} {
    set line $step
    foreach caption $captions {
        lassign [values $caption] known values
        if {!$known} {
            puts stderr "run_model: no value is named $caption"
            return 0
        }
        append line " " $values
    }
    puts $line
    return 1
}

if {$argc < 3 || ![string is double -strict [lindex $argv 1]] || ![string is integer -strict [lindex $argv 2]]} {
    puts stderr "usage: tclsh run_model.tcl PROGRAM DT STEPS CAPTION..."
    exit 2
}
lassign $argv ryn_program ryn_dt ryn_steps
set ryn_captions [lrange $argv 3 end]
set this ::RYN_model<>
source [file join [file dirname [info script]] support.tcl]
source $ryn_program
for {set k 0} {$k <= $phasecount} {incr k} {
    set ts($k) 0
    set dts($k) $ryn_dt
}
ryn::run evalmodel -2
set ryn_known [ryn::line 0 $ryn_captions]
for {set n 1} {$ryn_known && !$ryn_stop_id && $n <= $ryn_steps} {incr n} {
    ryn::run updatemodel 1
    for {set k 0} {$k <= $phasecount} {incr k} { set ts($k) [expr {$ts($k) + $ryn_dt}] }
    ryn::run evalmodel 1
    set ryn_known [ryn::line $n $ryn_captions]
}
ryn::run do_exitmodel
exit [expr {$ryn_known ? 0 : 2}]
