# The modeller at the screen: the visual test front end (visual_canvas.tcl)
# played as a person uses it.  Sourced by a test script after the visual
# front end's procedures.
#
# The person knows no element identifiers.  A press goes where something
# is drawn or on empty canvas: the front end looks at the canvas under the
# pointer and sends tk_click_obj with the identifier read off the tags of
# the item there (clicktext when it is a caption), or tk_click.  Captions
# are typed into the caption item that GoEdit gave the focus and SelectText
# selected; GetText answers from that item, or "/no_caption/" when no
# caption of the element asked about is being edited.  The equation dialog
# is answered as the graphical front end answers it: while destroy_equation
# waits, the exchange tk_interactively_parse runs on the equation holder
# that fill_table named, and each interact_equation takes the next reply
# the person types (person::type_equation); no reply left closes the
# dialog.  Files are chosen from person::files, and a model file is its
# model text: SaveFile copies the folder's model.pl, LoadFile puts it back
# (a file that is not there, or a session file, it answers as no model
# file).
#
# person::check reads the canvas back against the model (through the
# probe) and keeps what disagrees; person::snapshot leaves a picture.

namespace eval person {
    variable replies {}     ;# equation replies still to type
    variable dialogs {}     ;# {caption answer} of each dialog closed
    variable holder ""
    variable caption ""
    variable files {}       ;# the files the person will choose, in order
    variable warnings {}    ;# the message keys of the questions shown
    variable pictures ""    ;# folder for snapshots ("" for none)
    variable shots 0
    variable faults {}      ;# what checks found, one line each
    variable desktop {}     ;# the model and window made last
    variable at_turn ""     ;# a script run at each turn of the dialog
}

# --- Goals the person's actions send ---

# Sends a goal and returns its answer; an answer other than exit is kept
# as a fault.
proc person::send {goal} {
    set answer [fe::call $goal]
    if {$answer ne "exit"} { lappend person::faults "$goal answered $answer" }
    return $answer
}

proc person::tool {class} { person::send "tk_menu_select($class, from_box)" }
proc person::mode {mode} { person::send "tk_mode_select($mode)" }

# A press at (X, Y) of canvas W: on the element drawn there, else on the
# canvas.  CODE 2 is the context press.
proc person::press {w x y {code 0}} {
    set item [fe::item_at $w $x $y]
    if {$item eq ""} { return [person::send "tk_click('$w', $x, $y, $code)"] }
    set element [lindex [$w gettags $item] 0]
    set kind [expr {[$w type $item] eq "text" ? "clicktext" : "click"}]
    return [person::send "tk_click_obj('$w', $kind, $x, $y, $element, $code)"]
}

# The pointer moves with the button down to (X, Y), in a few steps from
# (FX, FY).
proc person::drag {fx fy x y} {
    foreach step {1 2 3 4} {
        set px [expr {round($fx + ($x - $fx) * $step / 4.0)}]
        set py [expr {round($fy + ($y - $fy) * $step / 4.0)}]
        person::send "tk_drag($px, $py)"
    }
}

proc person::release {x y} { person::send "tk_unclick($x, $y)" }

# Press and release at one point.
proc person::click {w x y {code 0}} {
    person::press $w $x $y $code
    person::release $x $y
}

# Press at one point, drag to another and release there.
proc person::drag_from {w fx fy x y} {
    person::press $w $fx $fy
    person::drag $fx $fy $x $y
    person::release $x $y
}

# A double click on what is drawn at (X, Y): the first press and release,
# then the second press reported on the element and on the canvas.
proc person::double_click {w x y} {
    person::click $w $x $y
    set item [fe::item_at $w $x $y]
    if {$item eq ""} {
        lappend person::faults "double click at $x $y: nothing drawn there"
        return
    }
    set element [lindex [$w gettags $item] 0]
    person::send "tk_click_obj('$w', doubleclick, $x, $y, $element, 0)"
    person::send "tk_doubleclick('$w', $x, $y, 0)"
    person::release $x $y
}

# A menu command; an Edit command first has the menu opened.
proc person::menu {w menu item} {
    if {$menu eq "edit"} { person::send "tk_bar_edit_menu('$w')" }
    person::send "tk_menu('$w', $menu, $item)"
}

# The context menu opened by a press of the other button at (X, Y), and
# ITEM chosen from it; the release belongs to the menu.
proc person::context_menu {w x y item} {
    person::press $w $x $y 2
    person::menu $w edit $item
}

proc person::undo {w} { person::send "tk_undo(0, \['$w'\])" }
proc person::redo {w} { person::send "tk_redo(0, \['$w'\])" }

# --- Typing a caption ---

# Types TEXT into the caption in editing on canvas W, over its selected
# text.
proc person::type {w text} {
    set item [$w focus]
    if {$item eq ""} {
        lappend person::faults "typing \"$text\": no caption in editing"
        return
    }
    if {[$w select item] eq $item} {
        set first [$w index $item sel.first]
        $w dchars $item sel.first sel.last
        $w icursor $item $first
    }
    $w insert $item insert $text
}

proc GetText {w element} {
    fe::record GetText $w $element
    fe::ensure_canvas $w
    set item [$w focus]
    if {$item eq "" || [lindex [$w gettags $item] 0] ne $element} { return /no_caption/ }
    return [$w itemcget $item -text]
}

# --- The equation dialog ---

# The replies the person will type in the next equation dialog, each a
# list of seven texts: equation, units, kind, description, comment,
# minimum, maximum.
proc person::type_equation {args} { set person::replies $args }

proc create_equation {w kind caption indices types} {
    fe::record create_equation $w $kind $caption $indices $types
    set person::caption $caption
    return ""
}
proc fill_table {holder items text} {
    fe::record fill_table $holder $items $text
    set person::holder $holder
    return ""
}
proc destroy_equation {} {
    fe::record destroy_equation
    set answer [fe::call "tk_interactively_parse($person::holder)"]
    lappend person::dialogs [list $person::caption $answer]
    return ""
}
proc interact_equation {} {
    fe::record interact_equation
    if {$person::at_turn ne ""} { uplevel #0 $person::at_turn }
    set reply [lindex $person::replies 0]
    set person::replies [lrange $person::replies 1 end]
    return $reply
}

# Builds: the functions are fresh and nothing earlier is reused.
foreach command {CheckFnsFresh ReuseShareLib ReuseSourceCode} {
    proc $command {args} "fe::record $command {*}\$args; return 0"
}

# The front end's other commands change nothing the person looks at: they
# are recorded and answered empty.
rename ::unknown ::person::tcl_unknown
proc ::unknown {args} {
    if {[string is upper [string index [lindex $args 0] 0]] || [lindex $args 0] in {fill_equation fill_inputs}} {
        fe::record {*}$args
        return ""
    }
    uplevel 1 [list ::person::tcl_unknown {*}$args]
}
proc ::probe_bindings {args} { return "" }

proc Query {message icon parent extra buttons} {
    fe::record Query $message $icon $parent $extra $buttons
    lappend person::warnings [lindex $message 0]
    set key [lindex $message 0]
    if {[info exists fe::query_answer($key)]} { return $fe::query_answer($key) }
    return [lindex $buttons 0]
}

# --- Files ---

proc ChooseFile {default title flag model} {
    fe::record ChooseFile $default $title $flag $model
    set file [lindex $person::files 0]
    set person::files [lrange $person::files 1 end]
    return $file
}
proc GetSystemName {path} { return "\"$path\"." }
proc CanvasSavesSelected {} { return 0 }
proc SaveFile {model folder file flag} {
    fe::record SaveFile $model $folder $file $flag
    file copy -force [file join $folder model.pl] $file
    return ""
}
proc LoadFile {model folder file} {
    fe::record LoadFile $model $folder $file
    # A file that is not there is no model file: the engine reads it
    # itself, and says it cannot.  Nor is a session file, which the
    # engine reads itself.
    if {![file isfile $file]} { return "cannot read $file" }
    if {[file extension $file] eq ".ssn"} { return none }
    file mkdir $folder
    file copy -force $file [file join $folder model.pl]
    return yes
}

# --- Reading the canvas back ---

# The probe's bindings of a goal's variables, as a dict; {} when it fails.
proc person::ask {goal} {
    set ::fe::last_bindings {}
    proc ::probe_bindings {args} { set ::fe::last_bindings $args; return "" }
    set answer [fe::call $goal]
    proc ::probe_bindings {args} { return "" }
    if {$answer ne "exit"} { return {} }
    return $::fe::last_bindings
}

# A list term written by the probe ([a,b,[1,2]]) as a Tcl list.
proc person::list_of {term} {
    return [lindex [string map {[ "\{" ] "\}" , " " ' ""} $term] 0]
}

proc person::near {a b {by 2.0}} { return [expr {abs($a - $b) <= $by}] }

# The union of the bounding boxes of ITEMS.
proc person::bbox_of {w items} {
    if {$items eq {}} { return {} }
    return [$w bbox {*}$items]
}

# The elements that window W shows of model M, drawn at DEPTH through the
# translation T (from the window into M's frame), and within each submodel
# whose contents the window shows, at any depth: {element box {X1 Y1 X2 Y2}
# caption} or {element line route caption}, places in window coordinates,
# the caption "" for a kind without one or where captions are not drawn.
proc person::shown {w m {depth 0} {t {[0, 0, 1, 1]}}} {
    set shown {}
    set captions [expr {[fe::call "draws_at('$w', caption, $depth)"] eq "exit"}]
    foreach e [person::list_of [dict get [person::ask "findall(E, find_all_comps($m, E), L)"] L]] {
        if {[fe::call "appears($e)"] ne "exit"} continue
        set caption ""
        if {$captions && [fe::call "is_of_sort($e, captionless)"] ne "exit"} {
            set caption [string trim [dict get [person::ask "caption_for($e, C)"] C] ']
        }
        set form [person::ask "get_link_route($e, R)"]
        if {$form ne {}} {
            # A ghost's link has a style of its own, drawn at the depths
            # the window's detail setting gives it.
            set style [dict get [person::ask "draw_style_for($e, S)"] S]
            if {[fe::call "draws_at('$w', $style, $depth)"] ne "exit"} continue
            # A chain shows its caption once, at the section with the bow tie.
            if {[dict get [person::ask "find_base($e, B)"] B] ne $e} { set caption "" }
            set route [dict get [person::ask "untranslate([dict get $form R], $t, P)"] P]
            lappend shown [list $e line [concat {*}[person::list_of $route]] $caption]
            continue
        }
        set form [person::ask "get_drawing_form($e, S, B)"]
        if {$form eq {}} continue
        set style [dict get $form S]
        if {[fe::call "draws_at('$w', $style, $depth)"] ne "exit"} continue
        set box [dict get [person::ask "untranslate([dict get $form B], $t, P)"] P]
        lappend shown [list $e box [person::list_of $box] $caption]
        if {$style eq "submodel" && [fe::call "get_shape($e, hide_contents, 1)"] ne "exit"
            && [fe::call "draws_at('$w', submodel, [expr {$depth + 1}])"] eq "exit"} {
            set inner [person::ask "add_to_translation($t, $e, T)"]
            if {$inner ne {}} {
                lappend shown {*}[person::shown $w $e [expr {$depth + 1}] [dict get $inner T]]
            }
        }
    }
    return $shown
}

# Checks canvas W against model M after the gesture named WHAT: each
# element shown has its items where the model puts it (a box's items
# centred on its box and inside it, a text box's text centred on its
# place, a link's line along its route) and its
# caption text where its kind has one; every element drawn is one shown.
# Disagreements go to person::faults.
proc person::check {w m what} {
    set expected {}
    foreach entry [person::shown $w $m] {
        lassign $entry e form place caption
        lappend expected $e
        set shapes {}
        set texts {}
        foreach item [$w find withtag $e] {
            if {[$w type $item] eq "text"} { lappend texts $item } else { lappend shapes $item }
        }
        lassign $place x1 y1 x2 y2
        if {$form eq "box" && $x1 == $x2 && $y1 == $y2} {
            # A text box: its text centred on its place.
            lassign [person::bbox_of $w $texts] bx1 by1 bx2 by2
            if {$texts eq {} || ![person::near [expr {($bx1 + $bx2) / 2.0}] $x1]
                || ![person::near [expr {($by1 + $by2) / 2.0}] $y1]} {
                lappend person::faults "$what: text $e is not drawn at {$x1 $y1}"
            }
            continue
        }
        if {$shapes eq {}} {
            lappend person::faults "$what: $e is not drawn"
            continue
        }
        if {$form eq "box"} {
            lassign [person::bbox_of $w $shapes] bx1 by1 bx2 by2
            if {![person::near [expr {($bx1 + $bx2) / 2.0}] [expr {($x1 + $x2) / 2.0}]] ||
                ![person::near [expr {($by1 + $by2) / 2.0}] [expr {($y1 + $y2) / 2.0}]] ||
                $bx1 < $x1 - 3 || $by1 < $y1 - 3 || $bx2 > $x2 + 3 || $by2 > $y2 + 3} {
                lappend person::faults "$what: $e drawn at {$bx1 $by1 $bx2 $by2}, stored at {$place}"
            }
        } else {
            # The route runs finish end first; the line from the start.
            set route {}
            foreach {x y} $place { set route [linsert $route 0 $x $y] }
            set along 0
            foreach item $shapes {
                if {[$w type $item] ne "line"} continue
                set coords [$w coords $item]
                if {[llength $coords] != [llength $route]} continue
                set same 1
                foreach a $coords b $route { if {![person::near $a $b 1.0]} { set same 0 } }
                if {$same} { set along 1 }
            }
            if {!$along} { lappend person::faults "$what: $e has no line along its route {$route}" }
        }
        if {$caption ne ""} {
            set shown_texts [lmap item $texts { $w itemcget $item -text }]
            if {$caption ni $shown_texts} {
                lappend person::faults "$what: $e shows the caption {$shown_texts}, not {$caption}"
            }
        }
    }
    set drawn [fe::elements_of $w [$w find all]]
    foreach e $drawn {
        if {$e ni $expected && $e ni {unfinished_line unfinished_component /background/}} {
            lappend person::faults "$what: $e is drawn but not in the model's view"
        }
    }
    person::snapshot $w $what
    return $expected
}

# A picture of canvas W under person::pictures, numbered in order.
proc person::snapshot {w what} {
    if {$person::pictures eq ""} return
    set name [format "%02d-%s.ps" [incr person::shots] [regsub -all {[^A-Za-z0-9]+} $what -]]
    fe::picture $w [file join $person::pictures $name]
}

# A new top-level model's window is drawn on a canvas of its own, at the
# start as after File > new: the engine makes the model while the command
# waits, and its answer (the model and the window) is the front end's.
proc MakeDesktopNode {} {
    fe::record MakeDesktopNode
    fe::call "tk_make_desktop_node(0)"
    set person::desktop $::fromProlog
    return $::fromProlog
}

# The person leaves the front end: the engine ends and its windows close.
proc person::quit {} {
    set status [fe::finish]
    foreach child [winfo children .] { destroy $child }
    set fe::tmpdir ""
    set fe::prefsdir ""
    return $status
}

# Where the person sees something drawn of TYPE (a Tk item type) within
# REACH of (X, Y): the centre of those items' bounding box, as {X Y}.
proc person::seen {w type x y {reach 30}} {
    set items {}
    foreach item [$w find overlapping [expr {$x - $reach}] [expr {$y - $reach}] [expr {$x + $reach}] [expr {$y + $reach}]] {
        if {[$w type $item] eq $type} { lappend items $item }
    }
    if {$items eq {}} {
        lappend person::faults "no $type drawn near $x $y"
        return [list $x $y]
    }
    lassign [$w bbox {*}$items] x1 y1 x2 y2
    return [list [expr {round(($x1 + $x2) / 2.0)}] [expr {round(($y1 + $y2) / 2.0)}]]
}
