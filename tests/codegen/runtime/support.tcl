# Run-time support of a generated simulation program in Tcl, sourced
# before the program: the procedures its statements call, with the names
# and argument orders of the C++ support (support1.cpp).  This is the test
# stand-in for the front end's own support code.  Routines that the
# program also calls inside expr are functions of tcl::mathfunc as well.

# The index stream of a member lookup: get_pointer takes its subscripts
# from here, one per step_list call; whoever looks a member up fills it.
set ryn_indices {}

proc step_list {dims n} {
    set index [lindex $::ryn_indices 0]
    set ::ryn_indices [lrange $::ryn_indices 1 end]
    return $index
}

# A record submodel is asked for its count when the index is negative.
proc requests_record_count {dims} {
    expr {[lindex $::ryn_indices 0] < 0}
}

# Element K of the global array Name (ts, dts).
proc glob_element {name k} {
    upvar #0 $name values
    return $values($k)
}

proc abort_check {this} {}

# One sequence of draws, the same as the C++ support's: a 48-bit linear
# congruential generator, each state an exact double in [0, 1).  The run's
# own sequence lives in ryn_state; a model that keeps a seed of its own
# (seed_rand, use_rand) steps that seed by the same rule.
set ryn_state 0x1234ABCD330E

# The state a seed starts from: the seed above the fixed low bits 0x330E.
# seed_rand N and ryn_seed N start the same sequence.
proc seed_rand {seed} { expr {((entier($seed) << 16) | 0x330E) & 0xFFFFFFFFFFFF} }

proc ryn_seed {seed} { set ::ryn_state [seed_rand $seed] }

# ryn_next Name: the next draw from the state that the variable Name holds,
# which steps on.
proc ryn_next {name} {
    upvar #0 $name state
    set state [expr {(0x5DEECE66D * (entier($state) & 0xFFFFFFFFFFFF) + 0xB) & 0xFFFFFFFFFFFF}]
    expr {double($state) / 281474976710656.0}
}

proc ryn_draw {} { ryn_next ::ryn_state }

proc ryn_rand {{lo 0.0} {hi 1.0}} {
    set u [ryn_draw]
    expr {double($lo) + (double($hi) - double($lo)) * $u}
}

# use_rand Name: the next draw of the sequence that the variable Name
# holds; Name steps on.
proc use_rand {name} { ryn_next $name }

# loses Rate Phase: a member goes in this stage with probability Rate
# times the stage's time step.
proc loses {rate phase} {
    expr {[ryn_draw] < $rate * $::dts($phase)}
}

proc myabs {x} { expr {abs($x)} }

# max(A, B) and min(A, B) of the equations, as the C++ support has them in
# place of Tcl's own, which keep the winning argument as it was: two
# integers give an integer; any other pair compares as doubles and gives a
# double.  Of two equal values the first is kept.
proc ryn_extremes {a b} {
    if {[string is entier -strict $a] && [string is entier -strict $b]} { return [list $a $b] }
    list [expr {double($a)}] [expr {double($b)}]
}

proc tcl::mathfunc::max {a b} {
    lassign [ryn_extremes $a $b] x y
    expr {$x < $y ? $y : $x}
}

proc tcl::mathfunc::min {a b} {
    lassign [ryn_extremes $a $b] x y
    expr {$y < $x ? $y : $x}
}

# stage_incr Level Store Phase Change Bounds Min Max Position: the Euler
# increment of the variable Level over one stage; the change is kept in the
# derivative store, the variable Store; bit 1 of Bounds keeps the new level
# at Min or above, bit 2 at Max or below.  Without bounds the increment is
# the product itself, as in the compiled support.
proc stage_incr {level rate_store phase change bounds min max position} {
    set $rate_store $change
    set increment [expr {$change * $::dts($phase)}]
    if {!($bounds & 3)} { return $increment }
    set old [set $level]
    set next [expr {$old + $increment}]
    if {($bounds & 1) && $next < $min} { set next $min }
    if {($bounds & 2) && $next > $max} { set next $max }
    expr {$next - $old}
}

# The routines below take variables by name: a name with its namespace as
# the program writes it, or a global name.

# check_limit Value Min Max Bounds Position Phase History: whether Value
# lies outside the bounds that Bounds names (bit 1 Min, bit 2 Max; the
# value on a bound is inside).  With one bound the answer is 1 outside and
# 0 inside; with both it also tells the side, -1 below Min and 1 above Max.
# The answer of the last check is kept in the variable History.
proc check_limit {value min max bounds position phase history} {
    set outside 0
    if {($bounds & 1) && $value < $min} {
        set outside [expr {($bounds & 2) ? -1 : 1}]
    } elseif {($bounds & 2) && $value > $max} {
        set outside 1
    }
    upvar #0 $history kept
    set kept $outside
    return $outside
}

# assign_if_min Value Payload Best Kept: a candidate of an aggregate with a
# payload.  When Value beats the best so far, the variable Best, it becomes
# the best and its payload goes into the variable Kept; a tie keeps the
# earlier candidate.
proc assign_if_min {value payload best kept} {
    upvar #0 $best so_far $kept held
    if {$value < $so_far} {
        set so_far $value
        set held $payload
    }
}

proc assign_if_max {value payload best kept} {
    upvar #0 $best so_far $kept held
    if {$value > $so_far} {
        set so_far $value
        set held $payload
    }
}

# A delay pipe is a variable holding the values on their way, each as a
# pair of the time it is due and the value.  The pipes keep the time of
# the first phase; a due time up to half a step ahead counts as now, so
# that a delay of D arrives D / DT steps later.

# insert_to_pipe Pipe Delay Value: Value goes in, due Delay time units from
# now.  It arrives after the whole number of steps nearest to the delay,
# one at least: within a step the pipe is emptied before it is filled.
proc insert_to_pipe {pipe delay value} {
    upvar #0 $pipe items
    lappend items [list [expr {$::ts(0) + $delay}] $value]
}

# retract_from_pipe Pipe Id: the sum of the values that are due, which
# leave the pipe; 0 when none is.
proc retract_from_pipe {pipe id} {
    upvar #0 $pipe items
    set due 0
    set waiting {}
    if {[info exists items]} {
        foreach item $items {
            lassign $item at value
            if {$at <= $::ts(0) + $::dts(0) / 2.0} {
                set due [expr {$due + $value}]
            } else {
                lappend waiting $item
            }
        }
    }
    set items $waiting
    return $due
}

# Graph tables, by the name number of their component: the points of a
# curve over evenly spaced inputs from the first point's to the last's.
#
# setup_graph_data Id I1 I2 I3 D1 D2 D3 I4 Count Point...: the curve of the
# graph Id.  D1 and D2 are the inputs of the first and the last point; I1
# is 1 for a curve in steps and any other number for straight lines
# between the points.  I2, I3, D3, I4 and Count belong to the front end's
# graph editor (the number of points is the number given).
proc setup_graph_data {id steps i2 i3 first last d3 i4 count args} {
    set ::ryn_graphs($id) [list [expr {$steps == 1}] $first $last $args]
}

# graphpoint Value Id: the curve of graph Id at Value, held at its end
# points outside their range; a graph without a curve, or with no points,
# passes Value through.
proc graphpoint {value id} {
    if {![info exists ::ryn_graphs($id)]} { return $value }
    lassign $::ryn_graphs($id) steps first last points
    set end [expr {[llength $points] - 1}]
    if {$end < 0} { return $value }
    if {$end == 0 || $last == $first} { return [expr {double([lindex $points 0])}] }
    set at [expr {(double($value) - $first) / (double($last) - $first) * $end}]
    if {$at <= 0} { return [expr {double([lindex $points 0])}] }
    if {$at >= $end} { return [expr {double([lindex $points $end])}] }
    set below [expr {int($at)}]
    set low [expr {double([lindex $points $below])}]
    if {$steps} { return $low }
    set high [lindex $points [expr {$below + 1}]]
    expr {$low + ($at - $below) * ($high - $low)}
}

# stop_on_id Id Condition: Condition; when it holds, the run is asked to
# stop (ryn_stop_id names the component that asked first).  The runner
# ends the run after the step in which the request was made.
set ryn_stop_id 0

proc stop_on_id {id condition} {
    if {$condition && !$::ryn_stop_id} { set ::ryn_stop_id $id }
    return $condition
}

# collect Target Item Count Index...: the value of a parameter or the count
# of a record submodel from the front end's run settings.  Without that
# feed a run here keeps the value the program computed; a target that holds
# none (a record count) is 0.
proc collect {target item args} {
    upvar #0 $target value
    if {![info exists value]} { set value 0 }
}

# The routines above that the program calls inside expr besides those the
# list at the end names.
foreach name {seed_rand retract_from_pipe} {
    proc tcl::mathfunc::$name {args} "::$name {*}\$args"
}

# init_pop_member Link Id Channel: the new member that the variable Link
# names (the link it was just stored into) gets its ids, its channel, is
# new in this step, ends the list, and has no progenitor yet (a breeding
# channel records the parent after this; the member loops read the slot
# for every member).
proc init_pop_member {link id channel} {
    set member [set $link]
    set ${member}::instanceid [list $id]
    set ${member}::channelId $channel
    set ${member}::new_instance 1
    set ${member}::next 0
    set ${member}::baseptrs(0) 0
}

# init_pop Meta Count Made Channel Maker Name: Count new members made by
# Maker and linked at the insertion point that the variable Meta names;
# the number made so far, Made, grows by as many.
proc init_pop {meta count made channel maker name} {
    for {set k 0} {$k < int($count)} {incr k} {
        incr made
        set member [$maker $name<$made>]
        set [set $meta] $member
        init_pop_member [set $meta] $made $channel
        set $meta ${member}::next
    }
    return $made
}

# Frees a list of instances from its head on.
proc delete_list {head} {
    while {$head ne "" && $head ne "0"} {
        set next [set ${head}::next]
        namespace delete $head
        set head $next
    }
}

# prune Ids Meta Count: the member at the insertion point is the one with
# the ids of the list Ids.  Meta names the caller's variable that holds the
# name of the link at the insertion point.
proc prune {ids meta count} {
    upvar 1 $meta link
    set member [set $link]
    if {$member eq "" || $member eq "0"} { return 0 }
    expr {[set ${member}::instanceid] eq $ids}
}

# locate Pointer Count Ids...: the member with these ids of the list whose
# head the caller's variable Pointer holds; Pointer is set to it.  0, and
# Pointer left as it was, when the list has no such member.  Ids are
# compared as integers, as the C++ support casts them.
proc locate {pointer count args} {
    upvar 1 $pointer found
    set wanted [lmap id $args { expr {int($id)} }]
    for {set m $found} {$m ne "" && $m ne "0"} {set m [set ${m}::next]} {
        if {[set ${m}::instanceid] eq $wanted} {
            set found $m
            return 1
        }
    }
    return 0
}

# The evaluation procedures stand in the root's namespace, which the
# global `this` names.
proc do_evalmodel {phase} {
    ${::this}::evalmodel $phase
    return 0
}

foreach name {ryn_rand loses myabs use_rand graphpoint stop_on_id glob_element} {
    proc tcl::mathfunc::$name {args} "::$name {*}\$args"
}

# ---------------------------------------------------------------------------
# Neighbour lists of grid submodels
# ---------------------------------------------------------------------------
#
# As in the C++ support (support1.cpp), where the layout is described: the
# cell (I1, I2) of a Width x Height grid, rows counted from the south; a
# neighbour list holds the cells next to it inside the grid (no wrap), in
# direction order (sw s se w e nw n ne; 7h 5h 9h 3h 11h 1h), each link
# tagged with its direction; an even row of a hexagonal grid lies half a
# cell east of the odd rows, and a row's parity is 1 + I1 % 2.  A link is
# the namespace nbrs<Direction> inside the cell whose list it belongs to,
# holding payload, next and direction; the list ends with 0.  Pointers are
# passed as the names of the variables that hold them.

# The neighbourhood of a cell of the given parity, as {direction rows
# columns} steps; empty for a kind other than 1 and 2.
proc ryn_nbr_steps {kind parity} {
    if {$kind == 1} {
        return {{1 -1 -1} {2 -1 0} {3 -1 1} {4 0 -1} {5 0 1} {6 1 -1} {7 1 0} {8 1 1}}
    }
    if {$kind != 2} { return {} }
    if {$parity == 2} { return {{1 -1 -1} {2 -1 0} {3 0 -1} {4 0 1} {5 1 -1} {6 1 0}} }
    return {{1 -1 0} {2 -1 1} {3 0 -1} {4 0 1} {5 1 0} {6 1 1}}
}

proc ryn_row_parity {row} { expr {1 + $row % 2} }

# The steps to the neighbours of cell (I1, I2) that lie inside the grid, in
# direction order; empty for another kind or a cell outside the grid.
proc ryn_grid_nbrs {kind width height i1 i2} {
    set inside {}
    if {$i1 < 1 || $i1 > $width || $i2 < 1 || $i2 > $height} { return $inside }
    foreach step [ryn_nbr_steps $kind [ryn_row_parity $i1]] {
        lassign $step direction rows columns
        set r [expr {$i1 + $rows}]
        set c [expr {$i2 + $columns}]
        if {$r >= 1 && $r <= $width && $c >= 1 && $c <= $height} { lappend inside $step }
    }
    return $inside
}

proc ryn_opposite_direction {kind direction} { expr {($kind == 1 ? 9 : 7) - $direction} }

proc ryn_no_cell {pointer} { expr {$pointer eq "" || $pointer eq "0" || $pointer eq "NULL"} }

# Links Neighbour into the neighbour list of Cell, behind the links there.
# A cell has one neighbour in each direction: a second would reuse the
# first one's link and turn the list into a loop.
proc ryn_append_nbr {cell neighbour direction} {
    set new ${cell}::nbrs<$direction>
    if {[namespace exists $new]} { error "$cell has a neighbour in direction $direction already" }
    set link ${cell}::nbrs
    while {![ryn_no_cell [set $link]]} { set link [set $link]::next }
    namespace eval $new {}
    set ${new}::payload $neighbour
    set ${new}::next 0
    set ${new}::direction $direction
    set $link $new
}

# make_fixed_nbr_list Cell Kind Width Height I1 I2: the neighbour list of
# cell (I1, I2) of a grid submodel of fixed membership, made anew.  The
# cells are the namespaces Name<Indices>, the grid's indices last, so a
# neighbour's name is the cell's with those two replaced.  A kind other
# than 1 and 2, indices outside the grid or a cell name of another form
# are reported on standard error and leave the list empty.
proc make_fixed_nbr_list {pointer kind width height i1 i2} {
    upvar 1 $pointer cell
    if {[info exists ${cell}::nbrs]} { delete_list [set ${cell}::nbrs] }
    set ${cell}::nbrs 0
    set qualifiers [namespace qualifiers $cell]
    if {($kind != 1 && $kind != 2) || $i1 < 1 || $i1 > $width || $i2 < 1 || $i2 > $height
            || ![regexp {^(.*)<(.*)>$} [namespace tail $cell] -> base indices] || [llength $indices] < 2} {
        puts stderr "make_fixed_nbr_list: no cell ($i1, $i2) in a grid of kind $kind, $width x $height"
        return
    }
    foreach step [ryn_grid_nbrs $kind $width $height $i1 $i2] {
        lassign $step direction rows columns
        set at [lreplace $indices end-1 end [expr {$i1 + $rows}] [expr {$i2 + $columns}]]
        ryn_append_nbr $cell ${qualifiers}::${base}<$at> $direction
    }
}

# fill_nbr_ptrs X Trail TrailPt Parity Length: the neighbour list of the
# cell X of a grid whose cells come and go, made from the array Trail of
# the cells met before it (see the C++ support for the trail's layout);
# the earlier neighbours get X into their lists, and X takes its slot.
proc fill_nbr_ptrs {pointer trail trail_pt parity length} {
    upvar 1 $pointer x $trail slots
    set ${x}::nbrs 0
    if {$length < 3 || $parity < 0 || $parity > 2} {
        puts stderr "fill_nbr_ptrs: no grid of parity $parity with a trail of $length"
        return
    }
    set kind [expr {$parity == 0 ? 1 : 2}]
    set here [expr {$trail_pt % $length}]
    # Slot offset, rows and columns of each earlier cell from X.
    set earlier {{0 -1 -1} {1 -1 0} {2 -1 1} {-1 0 -1}}
    foreach step [ryn_nbr_steps $kind $parity] {
        lassign $step direction rows columns
        foreach e $earlier {
            lassign $e offset r c
            if {$r != $rows || $c != $columns} continue
            set slot [expr {($here + $offset + $length) % $length}]
            if {![info exists slots($slot)] || [ryn_no_cell $slots($slot)]} continue
            set neighbour $slots($slot)
            ryn_append_nbr $x $neighbour $direction
            ryn_append_nbr $neighbour $x [ryn_opposite_direction $kind $direction]
        }
    }
    set slots($here) $x
}

# locate_nbr Neighbours Found K: the neighbour in direction K.
proc locate_nbr {nbrs found k} {
    upvar 1 $found target
    for {set link $nbrs} {![ryn_no_cell $link]} {set link [set ${link}::next]} {
        if {[set ${link}::direction] == $k && ![ryn_no_cell [set ${link}::payload]]} {
            set target [set ${link}::payload]
            return 1
        }
    }
    return 0
}
