# The visual test front end: the front end's drawing and window commands
# on real Tk canvases, for `wish frontend.tcl visual ENGINE SCRIPT` (under
# xvfb-run).  Sourced after frontend.tcl's own procedures and before the
# test script, which may still redefine any of them.
#
# A window is a canvas: MainWindowDraw makes a toplevel of the name it is
# given and answers its canvas, <Name>.c, so the raw item commands the engine
# sends (W delete Tag, W addtag ..., W dtag ...) are Tk's own.  Every item
# carries the tags of the command that drew it.  The colour key of a command
# colours an item's outline, or the fill of a line or a text.  The answers
# that are no drawing come from tables the script may set: fe::pref (PrefValue),
# fe::message (ExpandMessage), fe::query_answer (Query, by message key) and
# fe::found (FindAllObjs, by window).  Every command is also recorded in
# fe::calls.

package require Tk
wm withdraw .

namespace eval fe {
    variable colour_of_key
    array set colour_of_key {
        normal black incomplete red select blue highlight orange target green affect purple
    }
    variable pref
    array set pref {flowRouting 0 infRouting 30 roleRouting 0}
    variable message
    array set message {model Model unsaved unsaved desktop_abbrev Model}
    variable query_answer
    array set query_answer {}
    variable found
    array set found {}
    variable canvas_background white
    variable scale
    array set scale {}
    variable group_depth
    array set group_depth {}
}

proc fe::record {args} {
    lappend fe::calls $args
}

proc fe::colour {key} {
    variable colour_of_key
    if {![info exists colour_of_key($key)]} {
        return -code error "unknown colour key \"$key\""
    }
    return $colour_of_key($key)
}

# The options a stipple word gives a closed item's outline, or a line.
proc fe::outline_style {stipple} {
    switch -- $stipple {
        "" { return {} }
        gray50 { return {-outlinestipple gray50} }
        dashed { return {-dash {6 3}} }
    }
    return -code error "unknown stipple \"$stipple\""
}
proc fe::line_style {stipple} {
    switch -- $stipple {
        "" { return {} }
        gray50 { return {-stipple gray50} }
        dashed { return {-dash {6 3}} }
    }
    return -code error "unknown stipple \"$stipple\""
}

# The line width of a fatness (percent of the normal weight).
proc fe::width {fatness {weight 1.0}} {
    return [expr {max(1.0, $weight * $fatness / 100.0)}]
}

# The multiplicity code inside a draw code: the code is M + 10 x kind, plus
# 100 or 120 for an event, with M from -3 to 4.
proc fe::multiplicity {code} {
    return [expr {(int($code) + 3) % 10 - 3}]
}

# Closed outlines of one shape: the outline itself, and for a multiple
# shape copies behind it, offset down and right (one per further instance,
# one dashed for a conditional, derived or population count).
proc fe::closed {w kind coords code fatness stipple key tags {extra {}}} {
    set options [list -outline [fe::colour $key] -width [fe::width $fatness] -fill {} -tags $tags \
                     {*}[fe::outline_style $stipple] {*}$extra]
    set m [expr {$code eq "" ? 1 : [fe::multiplicity $code]}]
    set copies [expr {$m > 1 ? $m - 1 : ($m < 1 ? 1 : 0)}]
    for {set i $copies} {$i > 0} {incr i -1} {
        set shifted {}
        foreach {x y} $coords { lappend shifted [expr {$x + 3 * $i}] [expr {$y + 3 * $i}] }
        set copy [$w create $kind $shifted {*}$options]
        if {$m < 1} { $w itemconfigure $copy -dash {2 2} }
    }
    return [$w create $kind $coords {*}$options]
}

# --- Windows ---

# The canvas of a window.  A window that the engine names without asking
# MainWindowDraw (as the session's window naming does where it stands in)
# gets a canvas of that name on first use, in the hidden main window.
proc fe::ensure_canvas {w} {
    if {![winfo exists $w]} {
        canvas $w -width 800 -height 480 -background white -highlightthickness 0
        set fe::scale($w) 1
        set fe::group_depth($w) 0
    }
}

proc MainWindowDraw {top name header x1 y1 x2 y2 colours number istop args} {
    fe::record MainWindowDraw $top $name $header $x1 $y1 $x2 $y2 $colours $number $istop {*}$args
    if {[winfo exists $name]} { return -code error "window $name exists already" }
    toplevel $name
    wm title $name $header
    set c [canvas $name.c -width [expr {$x2 - $x1}] -height [expr {$y2 - $y1}] \
               -background [lindex $colours 0] -scrollregion [list $x1 $y1 $x2 $y2] -highlightthickness 0]
    pack $c -fill both -expand 1
    set fe::scale($c) 1
    set fe::group_depth($c) 0
    return $c
}

proc ChangeParentTitle {w title colours} {
    fe::record ChangeParentTitle $w $title $colours
    wm title [winfo toplevel $w] $title
    $w configure -background [lindex $colours 0]
    return ""
}

# Closes a window's toplevel, or only the canvas when it lives in the
# hidden main window (which ends wish when destroyed).
proc ZapWindow {w} {
    fe::record ZapWindow $w
    set top [winfo toplevel $w]
    destroy [expr {$top eq "." ? $w : $top}]
    return ""
}

proc ClearWindow {w} {
    fe::record ClearWindow $w
    fe::ensure_canvas $w
    $w delete all
    return ""
}

proc ChangeRegion {w x1 y1 x2 y2} {
    fe::record ChangeRegion $w $x1 $y1 $x2 $y2
    fe::ensure_canvas $w
    $w configure -scrollregion [list $x1 $y1 $x2 $y2]
    return ""
}

# The drawing scale of a window: every item is scaled about the origin from
# the scale it had to the new one.
proc ChangeScale {w factor} {
    fe::record ChangeScale $w $factor
    fe::ensure_canvas $w
    set old [expr {[info exists fe::scale($w)] ? $fe::scale($w) : 1}]
    set ratio [expr {double($factor) / $old}]
    $w scale all 0 0 $ratio $ratio
    set fe::scale($w) $factor
    return ""
}

# The items of the named elements grow by Width about the window's origin
# and then move to (X, Y): the origin of the old drawing lands there.
proc ZoomBitsIn {w submodel width x y args} {
    fe::record ZoomBitsIn $w $submodel $width $x $y {*}$args
    fe::ensure_canvas $w
    foreach element $args {
        $w scale $element 0 0 $width $width
        $w move $element $x $y
    }
    return ""
}

proc CanvasDefBG {} {
    fe::record CanvasDefBG
    return $fe::canvas_background
}

# --- Drawing groups ---

proc StartGroup {w args} {
    fe::record StartGroup $w {*}$args
    fe::ensure_canvas $w
    incr fe::group_depth($w)
    return ""
}

proc EndGroup {w args} {
    fe::record EndGroup $w {*}$args
    fe::ensure_canvas $w
    if {[incr fe::group_depth($w) -1] < 0} {
        set fe::group_depth($w) 0
        return -code error "EndGroup without StartGroup in $w"
    }
    return ""
}

# --- Node shapes ---

proc PutRectangle {w x1 y1 x2 y2 code fatness stipple key tags} {
    fe::record PutRectangle $w $x1 $y1 $x2 $y2 $code $fatness $stipple $key $tags
    fe::ensure_canvas $w
    fe::closed $w rectangle [list $x1 $y1 $x2 $y2] $code $fatness $stipple $key $tags
    return ""
}

# A hexagon whose left and right points stand at half height on the box's
# sides, its top and bottom sides inset by a quarter of the box's height.
proc PutHexagon {w x1 y1 x2 y2 code fatness stipple key tags} {
    fe::record PutHexagon $w $x1 $y1 $x2 $y2 $code $fatness $stipple $key $tags
    fe::ensure_canvas $w
    set h [expr {($y2 - $y1) / 4.0}]
    set my [expr {($y1 + $y2) / 2.0}]
    set points [list $x1 $my [expr {$x1 + $h}] $y1 [expr {$x2 - $h}] $y1 \
                    $x2 $my [expr {$x2 - $h}] $y2 [expr {$x1 + $h}] $y2]
    fe::closed $w polygon $points $code $fatness $stipple $key $tags
    return ""
}

# A circle crossed by its two diagonals; an event (a code of 97 or more)
# has a second, inner circle.
proc PutCrossedCirc {w x1 y1 x2 y2 code fatness stipple key tags} {
    fe::record PutCrossedCirc $w $x1 $y1 $x2 $y2 $code $fatness $stipple $key $tags
    fe::ensure_canvas $w
    fe::closed $w oval [list $x1 $y1 $x2 $y2] $code $fatness $stipple $key $tags
    set cx [expr {($x1 + $x2) / 2.0}]
    set cy [expr {($y1 + $y2) / 2.0}]
    set dx [expr {($x2 - $x1) / 2.0 / sqrt(2)}]
    set dy [expr {($y2 - $y1) / 2.0 / sqrt(2)}]
    set line [list -fill [fe::colour $key] -width [fe::width $fatness] -tags $tags {*}[fe::line_style $stipple]]
    $w create line [expr {$cx - $dx}] [expr {$cy - $dy}] [expr {$cx + $dx}] [expr {$cy + $dy}] {*}$line
    $w create line [expr {$cx - $dx}] [expr {$cy + $dy}] [expr {$cx + $dx}] [expr {$cy - $dy}] {*}$line
    if {$code >= 97} {
        set ix [expr {($x2 - $x1) / 6.0}]
        set iy [expr {($y2 - $y1) / 6.0}]
        $w create oval [expr {$x1 + $ix}] [expr {$y1 + $iy}] [expr {$x2 - $ix}] [expr {$y2 - $iy}] \
            -outline [fe::colour $key] -width [fe::width $fatness] -tags $tags {*}[fe::outline_style $stipple]
    }
    return ""
}

# Three lobes of radius (Y2 - Y1)/3: lower left, lower right, upper middle.
proc PutCloud {w x1 y1 x2 y2 code fatness stipple key tags} {
    fe::record PutCloud $w $x1 $y1 $x2 $y2 $code $fatness $stipple $key $tags
    fe::ensure_canvas $w
    set r [expr {($y2 - $y1) / 3.0}]
    set low [expr {($y1 + 2.0 * $y2) / 3.0}]
    foreach {cx cy} [list [expr {(2.0 * $x1 + $x2) / 3.0}] $low [expr {($x1 + 2.0 * $x2) / 3.0}] $low \
                         [expr {($x1 + $x2) / 2.0}] [expr {(2.0 * $y1 + $y2) / 3.0}]] {
        $w create oval [expr {$cx - $r}] [expr {$cy - $r}] [expr {$cx + $r}] [expr {$cy + $r}] \
            -outline [fe::colour $key] -width [fe::width $fatness] -tags $tags {*}[fe::outline_style $stipple]
    }
    return ""
}

# A channel: its box with the glyph of its class inside.
proc PutShape {w x1 y1 x2 y2 class fatness key tags} {
    fe::record PutShape $w $x1 $y1 $x2 $y2 $class $fatness $key $tags
    fe::ensure_canvas $w
    set cx [expr {($x1 + $x2) / 2.0}]
    set cy [expr {($y1 + $y2) / 2.0}]
    set rx [expr {($x2 - $x1) / 4.0}]
    set ry [expr {($y2 - $y1) / 4.0}]
    set l [expr {$cx - $rx}]; set r [expr {$cx + $rx}]
    set t [expr {$cy - $ry}]; set b [expr {$cy + $ry}]
    # The glyph: kind-coordinates pairs.
    switch -- $class {
        creation { set glyph [list line [list $l $cy $r $cy] line [list $cx $t $cx $b]] }
        loss { set glyph [list line [list $l $cy $r $cy]] }
        immigration { set glyph [list arrow [list $l $cy $r $cy]] }
        reproduction { set glyph [list oval [list $l $t $r $b] line [list $l $cy $r $cy] line [list $cx $t $cx $b]] }
        condition { set glyph [list polygon [list $cx $t $r $cy $cx $b $l $cy]] }
        alarm { set glyph [list polygon [list $cx $t $r $b $l $b] line [list $cx [expr {$t + $ry / 2}] $cx $cy]] }
        default { return -code error "no glyph for channel class \"$class\"" }
    }
    set colour [fe::colour $key]
    set width [fe::width $fatness]
    $w create rectangle $x1 $y1 $x2 $y2 -outline $colour -width $width -tags $tags
    foreach {kind coords} $glyph {
        switch -- $kind {
            line { $w create line $coords -fill $colour -width $width -tags $tags }
            arrow { $w create line $coords -fill $colour -width $width -arrow last -tags $tags }
            default { $w create $kind $coords -outline $colour -width $width -fill {} -tags $tags }
        }
    }
    return ""
}

# A submodel: a box with rounded corners (radius an eighth of its smaller
# side), filled with its fill colour unless that is clear.
proc PutRoundedRect {w x1 y1 x2 y2 code fatness fill image position innerx innery background innerfatness key tags} {
    fe::record PutRoundedRect $w $x1 $y1 $x2 $y2 $code $fatness $fill $image $position $innerx $innery \
        $background $innerfatness $key $tags
    fe::ensure_canvas $w
    set r [expr {min($x2 - $x1, $y2 - $y1) / 8.0}]
    set a [expr {$x1 + $r}]; set b [expr {$x2 - $r}]
    set c [expr {$y1 + $r}]; set d [expr {$y2 - $r}]
    # Doubled points keep the sides straight; the corner points alone are
    # smoothed into arcs.
    set points [list $a $y1 $a $y1 $b $y1 $b $y1 $x2 $y1 $x2 $c $x2 $c $x2 $d $x2 $d $x2 $y2 \
                    $b $y2 $b $y2 $a $y2 $a $y2 $x1 $y2 $x1 $d $x1 $d $x1 $c $x1 $c $x1 $y1]
    set item [fe::closed $w polygon $points $code $fatness {} $key $tags {-smooth true}]
    if {$fill ne "clear"} { $w itemconfigure $item -fill $fill }
    return ""
}

# --- Links ---

# The bow tie: two triangles meeting at the box's centre, their bases on
# the box's longer sides (left and right for a box taller than wide).
proc PutBowTie {w x1 y1 x2 y2 fatness stipple key tags} {
    fe::record PutBowTie $w $x1 $y1 $x2 $y2 $fatness $stipple $key $tags
    fe::ensure_canvas $w
    set cx [expr {($x1 + $x2) / 2.0}]
    set cy [expr {($y1 + $y2) / 2.0}]
    if {$y2 - $y1 >= $x2 - $x1} {
        set triangles [list [list $x1 $y1 $x1 $y2 $cx $cy] [list $x2 $y1 $x2 $y2 $cx $cy]]
    } else {
        set triangles [list [list $x1 $y1 $x2 $y1 $cx $cy] [list $x1 $y2 $x2 $y2 $cx $cy]]
    }
    foreach triangle $triangles {
        fe::closed $w polygon $triangle "" $fatness $stipple $key $tags
    }
    return ""
}

proc fe::arrow {w coords code fatness weight stipple key tags {extra {}}} {
    set m [expr {$code eq "" ? 1 : [fe::multiplicity $code]}]
    set options [list -fill [fe::colour $key] -width [fe::width $fatness $weight] -tags $tags \
                     {*}[fe::line_style $stipple] {*}$extra]
    if {$m != 1} {
        # A second, thin line beside a multiple flow's.
        set shifted {}
        foreach {x y} $coords { lappend shifted [expr {$x + 3}] [expr {$y + 3}] }
        $w create line $shifted {*}$options -width 1 -dash {2 2}
    }
    return [$w create line $coords {*}$options]
}

proc PutFatArrow {w coords code fatness key tags} {
    fe::record PutFatArrow $w $coords $code $fatness $key $tags
    fe::ensure_canvas $w
    fe::arrow $w $coords $code $fatness 4.0 {} $key $tags {-arrow last -arrowshape {14 16 6}}
    return ""
}

proc PutThinArrow {w coords code fatness stipple key tags} {
    fe::record PutThinArrow $w $coords $code $fatness $stipple $key $tags
    fe::ensure_canvas $w
    # An influence on roles (code 4) has a second arrowhead at its start.
    set heads [expr {$code == 4 ? "both" : "last"}]
    fe::arrow $w $coords 1 $fatness 1.0 $stipple $key $tags [list -arrow $heads]
    return ""
}

proc PutRelation {w coords fatness key tags} {
    fe::record PutRelation $w $coords $fatness $key $tags
    fe::ensure_canvas $w
    fe::arrow $w $coords 1 $fatness 1.0 gray50 $key $tags {-smooth true}
    return ""
}

# --- Text ---

proc PutText {w point kind tags size options key text} {
    fe::record PutText $w $point $kind $tags $size $options $key $text
    fe::ensure_canvas $w
    lassign $point x y
    set points [expr {max(1, round(10 * $size / 100.0))}]
    $w create text $x $y -text $text -fill [fe::colour $key] -font [list Helvetica $points] -tags $tags
    return ""
}

proc ChangeObjectTitle {w element text} {
    fe::record ChangeObjectTitle $w $element $text
    fe::ensure_canvas $w
    foreach item [fe::items_of $w $element text] { $w itemconfigure $item -text $text }
    return ""
}

proc GetText {w element} {
    fe::record GetText $w $element
    fe::ensure_canvas $w
    set item [lindex [fe::items_of $w $element text] 0]
    if {$item eq ""} { return "" }
    return [$w itemcget $item -text]
}

proc GetEdit {w} {
    fe::record GetEdit $w
    fe::ensure_canvas $w
    set item [$w focus]
    if {$item eq ""} { return 0 }
    return [lindex [$w gettags $item] 0]
}

proc GoEdit {w element} {
    fe::record GoEdit $w $element
    fe::ensure_canvas $w
    $w focus [lindex [fe::items_of $w $element text] 0]
    return ""
}

proc SelectText {w element} {
    fe::record SelectText $w $element
    fe::ensure_canvas $w
    set item [lindex [fe::items_of $w $element text] 0]
    if {$item ne ""} { $w select from $item 0; $w select to $item end }
    return ""
}

# --- Canvas editing ---

# The items of an element of one item type (all types when none is given).
proc fe::items_of {w element {type ""}} {
    set items {}
    foreach item [$w find withtag $element] {
        if {$type eq "" || [$w type $item] in $type} { lappend items $item }
    }
    return $items
}

proc MoveObj {w tag offset} {
    fe::record MoveObj $w $tag $offset
    fe::ensure_canvas $w
    $w move $tag {*}$offset
    return ""
}

proc MoveText {w element offset} {
    fe::record MoveText $w $element $offset
    fe::ensure_canvas $w
    foreach item [fe::items_of $w $element text] { $w move $item {*}$offset }
    return ""
}

# A link's route anew: its lines take the new points.
proc MoveLine {w link coords} {
    fe::record MoveLine $w $link $coords
    fe::ensure_canvas $w
    foreach item [fe::items_of $w $link line] { $w coords $item $coords }
    return ""
}

proc MoveBowtie {w element offset} {
    fe::record MoveBowtie $w $element $offset
    fe::ensure_canvas $w
    foreach item [fe::items_of $w $element polygon] { $w move $item {*}$offset }
    return ""
}

# Recolours an element's items: lines and texts take the colour as their
# fill, other items as their outline; a fill other than `unchanged` fills
# the closed items.
proc ColorSymbol {w element style fill key} {
    fe::record ColorSymbol $w $element $style $fill $key
    fe::ensure_canvas $w
    set colour [fe::colour $key]
    foreach item [$w find withtag $element] {
        if {[$w type $item] in {line text}} {
            $w itemconfigure $item -fill $colour
        } else {
            $w itemconfigure $item -outline $colour
            if {$fill ne "unchanged"} { $w itemconfigure $item -fill $fill }
        }
    }
    return ""
}

# The first tags (element identifiers) of items, each once.
proc fe::elements_of {w items} {
    set elements {}
    foreach item $items {
        set element [lindex [$w gettags $item] 0]
        if {$element ne "" && $element ni $elements} { lappend elements $element }
    }
    return $elements
}

# The elements whose items overlap a box; the script's table fe::found
# answers for a window instead when it holds one.
proc FindAllObjs {w x1 y1 x2 y2} {
    fe::record FindAllObjs $w $x1 $y1 $x2 $y2
    fe::ensure_canvas $w
    if {[info exists fe::found($w)]} { return $fe::found($w) }
    return [fe::elements_of $w [$w find overlapping $x1 $y1 $x2 $y2]]
}

# The topmost item of an element whose bounding box holds the point (an
# empty box is hit inside as well as on its outline); "" for none.  What
# the engine draws for a gesture in progress (a link or an outline being
# dragged) is no element and is looked through.
proc fe::item_at {w x y} {
    foreach item [lreverse [$w find all]] {
        if {[lindex [$w gettags $item] 0] in {unfinished_line unfinished_component /background/}} continue
        lassign [$w bbox $item] x1 y1 x2 y2
        if {$x1 <= $x && $x <= $x2 && $y1 <= $y && $y <= $y2} { return $item }
    }
    return ""
}

# The element of the topmost item at the point.
proc FindObj {w x y} {
    fe::record FindObj $w $x $y
    fe::ensure_canvas $w
    set item [fe::item_at $w $x $y]
    if {$item eq ""} { return "" }
    return [lindex [fe::elements_of $w [list $item]] 0]
}

# --- Answers from tables ---

proc PrefValue {name key} {
    fe::record PrefValue $name $key
    if {![info exists fe::pref($key)]} { return -code error "no preference \"$key\"" }
    return $fe::pref($key)
}

proc ExpandMessage {key} {
    fe::record ExpandMessage $key
    if {[info exists fe::message($key)]} { return $fe::message($key) }
    return $key
}

# The button the script chose for the message's key, else the first.
proc Query {message icon parent extra buttons} {
    fe::record Query $message $icon $parent $extra $buttons
    set key [lindex $message 0]
    if {[info exists fe::query_answer($key)]} { return $fe::query_answer($key) }
    return [lindex $buttons 0]
}

# Commands that change nothing a canvas shows: recorded and answered empty.
foreach command {EnableEdits DisableEdits UpdateAbility UpdateCursors DisplayArea ScrubRun DestroyHelpers} {
    proc $command {args} "fe::record $command {*}\$args; return {}"
}

# --- Reading the canvas back ---

# One line for each item of a window that carries TAG, in stacking order:
# its type, its coordinates, its colour (a line's or text's fill, another
# item's outline) and those of its options that are set: the fill of a
# closed item, stipple, dash, arrowheads, smoothing, the text.
proc fe::describe {w tag} {
    set lines {}
    foreach item [$w find withtag $tag] {
        set type [$w type $item]
        set line [list $type [$w coords $item]]
        if {$type in {line text}} {
            lappend line [$w itemcget $item -fill]
            set extras {-stipple -dash -arrow -smooth -text}
        } else {
            lappend line [$w itemcget $item -outline]
            set extras {-fill -outlinestipple -dash -smooth}
        }
        foreach option $extras {
            if {[catch {$w itemcget $item $option} value]} continue
            if {$value ni {"" none 0 false}} { lappend line $option $value }
        }
        lappend lines $line
    }
    return $lines
}

# --- Pictures ---

# Saves the drawing of a window as PostScript in FILE and, where the Img
# package is present, as PNG beside it (FILE with the extension .png);
# answers the files written.
proc fe::picture {w file} {
    update idletasks
    set box [$w bbox all]
    if {$box eq ""} { set box [list 0 0 [winfo reqwidth $w] [winfo reqheight $w]] }
    lassign $box x1 y1 x2 y2
    file mkdir [file dirname $file]
    $w postscript -file $file -x $x1 -y $y1 -width [expr {$x2 - $x1}] -height [expr {$y2 - $y1}]
    set written [list $file]
    if {![catch {package require Img}]} {
        update
        set photo [image create photo -format window -data $w]
        set png [file rootname $file].png
        $photo write $png -format png
        image delete $photo
        lappend written $png
    }
    return $written
}
