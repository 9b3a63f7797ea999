# The pieces of the seeded random editing sessions that every session test
# shares: the front end's answers, the gestures a user makes on a window,
# found from what the engine drew, and the readers of the engine's state
# through the probe.  Sourced by a visual test script, which defines
#   after_goal GOAL ANSWER   run after every goal a gesture sends
#   after_save MODEL FILE    run after a model was saved under FILE
#   fail MESSAGE             report a broken property (once)
set S [fe::run_folder sessions-X\u00e9]
set fe::keep_start_model 1
array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0
    flowRouting 0 infRouting 0 roleRouting 0}
source [file join $fe::home model_file_stubs.tcl]
proc CanvasDefBG {} { return "#e0e0e0" }
foreach command {AlterModel FixSize RunIfPackage UpdateCursors OpenProgressBox FillProgressBox CloseProgressBox
        WriteDesc InjectGraphics TransCnvNames CanvasSavesSelected ShiftImages fill_inputs RedoChangeOfCause
        create_equation fill_equation ScrubRun DestroyHelpers ShiftDll TrimTree} {
    proc $command {args} "fe::record $command {*}\$args; return {}"
}
# GetText reads the caption item being edited; with none drawn, no
# caption is being edited.
rename GetText fe::canvas_get_text
proc GetText {w element} {
    set text [fe::canvas_get_text $w $element]
    if {[fe::items_of $w $element text] eq ""} { return /no_caption/ }
    return $text
}
proc EatNumber {sample} { return $sample }
# The equation dialog: fill_table names the holder; the user's replies
# are taken from ::replies ({} ends the exchange).  The exchange runs
# while the dialog's last command waits, or after it, or not at all.
set ::holder ""
proc fill_table {holder args} { set ::holder $holder; return "" }
proc destroy_equation {} {
    if {$::exchange eq "inside"} { exchange }
    return ""
}
proc exchange {} {
    set ::replies [list [pick {{7 {} 0 {} {} {} {}} {(7 {} 0 {} {} {} {}} {2.5 {} 0 note {} {} {}}}] {}]
    g "tk_interactively_parse($::holder)"
}
proc interact_equation {} {
    set reply [lindex $::replies 0]
    set ::replies [lrange $::replies 1 end]
    return $reply
}
# The dialogs' replies, one drawn at random for each dialog.
set disaggregate_replies {
    {}
    {white none none generated none 1.0 {} Default note {} Default 0 0 none none {} {}}
    {white none none generated ( 1.0 {} Default half {} Default 0 1 none none {} {}}
    {white none none lattice none 1.0 {} Default half {} Default 0 0 none none {} {}}
    {white none none generated none 1.0 1 Default dims {} Default 0 0 none none {} {}}
    {white none none generated none 1.0 3 Default three {} Default 0 0 none none {} {{colour red green}}}
}
proc Disaggregate {args} { return [lindex $::disaggregate_replies [rnd [llength $::disaggregate_replies]]] }
proc RelationCheck {args} { return [lindex {{0 {}} {1 seen}} [rnd 2]] }
proc TextCheckAndSet {args} { return [lindex {0 {1 20 -10} {1 0 0}} [rnd 3]] }

proc rnd {n} { return [expr {int(rand() * $n)}] }
proc pick {list} { return [lindex $list [rnd [llength $list]]] }

# The goals of the session so far, for a replay.
proc g {goal} {
    set answer [fe::call $goal]
    lappend ::goals "$goal: $answer"
    after_goal $goal $answer
    colours_hold $goal
    return $answer
}
# After every goal, whatever it did: every item of every element each
# window draws has the colour of the key get_flash/2 gives the element,
# so what a person sees selected is what is selected.
proc colours_hold {goal} {
    if {$::failed} return
    foreach {key colour} [array get fe::colour_of_key] { set key_of($colour) $key }
    foreach w [windows] {
        array unset seen
        foreach item [$w find all] {
            set e [lindex [$w gettags $item] 0]
            if {![regexp {^(?:node|arc)[0-9]+$} $e]} continue
            set colour [$w itemcget $item [expr {[$w type $item] in {line text} ? "-fill" : "-outline"}]]
            dict set seen($e) $key_of($colour) 1
        }
        if {[array size seen] == 0} continue
        # One goal for the window, get_flash(E, Kn) for each element.
        set elements [array names seen]
        set n 0
        set asked [lmap e $elements { format "get_flash(%s, K%d)" $e [incr n] }]
        set fe::last_bindings {}
        if {[fe::call [join $asked ", "]] ne "exit"} {
            fail "after $goal, get_flash/2 fails for an element $w draws: $elements"
            return
        }
        set n 0
        foreach e $elements {
            set key [dict get $fe::last_bindings K[incr n]]
            set shown [dict keys $seen($e)]
            if {$shown ne [list $key]} {
                fail "after $goal, $w shows $e as $shown, but get_flash/2 gives $key"
                return
            }
        }
    }
}

# What the engine drew: the canvas of a window, the elements drawn in
# it (nodes and links, by their items' first tags), an element's
# middle and its caption's place.
proc canvas_of {w} { return [expr {[winfo exists $w.c] ? "$w.c" : $w}] }
proc drawn {w {prefix node}} {
    set c [canvas_of $w]
    set out {}
    foreach item [$c find all] {
        set e [lindex [$c gettags $item] 0]
        if {[string match $prefix* $e] && $e ni $out} { lappend out $e }
    }
    return $out
}
proc middle {w e} {
    set c [canvas_of $w]
    set box {}
    foreach item [$c find withtag $e] {
        if {[$c type $item] eq "text"} continue
        set b [$c bbox $item]
        if {$b eq ""} continue
        if {$box eq ""} { set box $b } else {
            lassign $box x1 y1 x2 y2
            lassign $b a1 b1 a2 b2
            set box [list [expr {min($x1, $a1)}] [expr {min($y1, $b1)}] [expr {max($x2, $a2)}] [expr {max($y2, $b2)}]]
        }
    }
    if {$box eq ""} { return "" }
    lassign $box x1 y1 x2 y2
    return [list [expr {($x1 + $x2) / 2}] [expr {($y1 + $y2) / 2}]]
}
proc caption_at {w e} {
    set c [canvas_of $w]
    foreach item [$c find withtag $e] {
        if {[$c type $item] eq "text"} { return [$c coords $item] }
    }
    return ""
}
# A point of the canvas; now and then one at or beyond the edge of the
# drawing area, where a press may be refused.
proc point {} {
    if {[rnd 8] == 0} { return [list [expr {[rnd 840] - 20}] [expr {[rnd 540] - 20}]] }
    return [list [expr {40 + [rnd 700]}] [expr {40 + [rnd 400]}]]
}
# A point of the canvas just beyond the drawing area of a new window.
proc beyond {} {
    switch [rnd 4] {
        0 { return [list [expr {[rnd 800]}] [expr {485 + [rnd 30]}]] }
        1 { return [list [expr {805 + [rnd 15]}] [expr {[rnd 480]}]] }
        2 { return [list [expr {[rnd 800]}] [expr {-5 - [rnd 15]}]] }
        3 { return [list [expr {-5 - [rnd 15]}] [expr {[rnd 480]}]] }
    }
}
# A press where the front end finds what lies under the pointer.
proc press {w x y {code 0}} {
    set e [FindObj [canvas_of $w] $x $y]
    if {$e eq ""} { return [g "tk_click('$w', $x, $y, $code)"] }
    return [g "tk_click_obj('$w', click, $x, $y, $e, $code)"]
}
proc some_node {w} {
    set nodes [drawn $w]
    if {$nodes eq ""} { return "" }
    return [pick $nodes]
}
# Typing into the caption the gesture opened for editing, if any: the
# front end's text item takes the new text, which the next event
# commits; the user then picks the select tool, which commits it.
proc type_caption {w} {
    set c [canvas_of $w]
    set item [$c focus]
    set opened 0
    foreach call $fe::calls { if {[lindex $call 0] eq "GoEdit"} { set opened 1 } }
    if {$item eq "" || !$opened || [rnd 2]} return
    $c itemconfigure $item -text "n[incr ::typed]"
    g {tk_mode_select(select)}
    $c focus ""
}

# --- The gestures on one window ---
proc gesture_add {w} {
    set class [pick {compartment compartment variable variable function event state cloud text submodel}]
    g "tk_menu_select($class, from_box)"
    lassign [point] x y
    press $w $x $y
    if {$class eq "submodel"} { g "tk_drag([expr {$x + 90}], [expr {$y + 70}])" }
    g {tk_unclick(0, 0)}
    type_caption $w
}
proc link_class {} { return [pick {flow flow influence influence squirt}] }
proc gesture_link_drag {w} {
    set from [some_node $w]
    if {$from eq ""} return
    set p [middle $w $from]
    if {$p eq ""} return
    g "tk_menu_select([link_class], from_box)"
    g "tk_click_obj('$w', click, [lindex $p 0], [lindex $p 1], $from, 0)"
    set to [some_node $w]
    set q [expr {$to ne "" && [rnd 4] ? [middle $w $to] : [point]}]
    if {$q eq ""} { set q [point] }
    g "tk_drag([lindex $q 0], [lindex $q 1])"
    g {tk_unclick(0, 0)}
    type_caption $w
}
proc gesture_link_two_clicks {w} {
    g "tk_menu_select([link_class], from_box)"
    set from [some_node $w]
    set p [expr {$from ne "" && [rnd 2] ? [middle $w $from] : [point]}]
    if {$p eq ""} { set p [point] }
    press $w {*}$p
    g {tk_unclick(0, 0)}
    switch [rnd 6] {
        0 { g "tk_undo(0, \['$w'\])" }
        1 { g {tk_mode_select(select)} }
        2 { g "tk_menu_select([pick {variable submodel}], from_box)" }
        3 {
            press $w {*}[beyond]
            g {tk_unclick(0, 0)}
        }
        default {
            set to [some_node $w]
            set q [expr {$to ne "" && [rnd 3] ? [middle $w $to] : [point]}]
            if {$q eq ""} { set q [point] }
            press $w {*}$q
            g {tk_unclick(0, 0)}
        }
    }
    type_caption $w
}
# A link still waiting for its second click when the gesture is over
# (the engine left the crosshair cursor: its first click was refused,
# so the next began a link, or its second click was refused) is given up
# as a user would.
proc settle {w} {
    set cursor ""
    foreach call $fe::calls { if {[lindex $call 0] eq "UpdateCursors"} { set cursor [lindex $call 1] } }
    if {$cursor ne "crosshair"} return
    switch [rnd 3] {
        0 { g "tk_undo(0, \['$w'\])" }
        1 { g {tk_mode_select(select)} }
        2 { g "tk_menu_select([pick {variable submodel}], from_box)" }
    }
}
proc gesture_move {w} {
    set e [some_node $w]
    if {$e eq ""} return
    set p [middle $w $e]
    if {$p eq ""} return
    g {tk_mode_select(select)}
    lassign $p x y
    g "tk_click_obj('$w', click, $x, $y, $e, [pick {0 0 1}])"
    for {set i [rnd 3]} {$i > 0} {incr i -1} {
        set x [expr {$x + [rnd 81] - 40}]
        set y [expr {$y + [rnd 81] - 40}]
        g "tk_drag($x, $y)"
    }
    g {tk_unclick(0, 0)}
}
proc gesture_rubber_band {w} {
    g {tk_mode_select(select)}
    lassign [point] x y
    press $w $x $y
    g "tk_drag([expr {$x + [rnd 300] - 150}], [expr {$y + [rnd 200] - 100}])"
    g {tk_unclick(0, 0)}
}
proc gesture_caption {w} {
    set e [pick [concat [drawn $w] [drawn $w arc]]]
    if {$e eq ""} return
    set p [caption_at $w $e]
    if {$p eq ""} return
    g {tk_mode_select(select)}
    g "tk_click_obj('$w', clicktext, [expr {round([lindex $p 0])}], [expr {round([lindex $p 1])}], $e, 0)"
    if {[rnd 3] == 0} { g "tk_drag([expr {round([lindex $p 0]) + 15}], [expr {round([lindex $p 1]) + 10}])" }
    g {tk_unclick(0, 0)}
    type_caption $w
}
proc edit_command {w item} {
    g "tk_bar_edit_menu('$w')"
    g "tk_menu('$w', edit, $item)"
}
proc gesture_edit_menu {w} {
    edit_command $w [pick {delete delete selall unselall invsel copy paste cut flip_v flip_h snap reroute}]
}
proc gesture_undo {w} { g "tk_undo(0, \['$w'\])" }
proc gesture_redo {w} { g "tk_redo(0, \['$w'\])" }
proc gesture_double_click {w} {
    g {tk_mode_select(select)}
    set e [some_node $w]
    if {$e eq "" || [rnd 3] == 0} {
        lassign [point] x y
        if {[FindObj [canvas_of $w] $x $y] eq ""} { g "tk_doubleclick('$w', $x, $y, 0)" }
        return
    }
    set p [middle $w $e]
    if {$p eq ""} return
    set ::holder ""
    set ::exchange [pick {inside after none}]
    g "tk_click_obj('$w', doubleclick, [lindex $p 0], [lindex $p 1], $e, 0)"
    if {$::exchange eq "after" && $::holder ne ""} { exchange }
    set ::exchange none
    g {tk_unclick(0, 0)}
}
proc gesture_preferences {w} {
    set key [pick {gridSnap flowRouting infRouting roleRouting}]
    set fe::pref($key) [expr {!$fe::pref($key)}]
}
proc gesture_redraw {w} {
    g "tk_menu('$w', window, 'detail([pick {compartment variable flow influence}], 32, 1)')"
}
# File > save_as under a new name in the session's folder, or now and then
# File > save, which asks for a name only when the model has no file yet.
# Every file saved is kept with the text it was last saved from, for the
# checks.
proc gesture_save {w} {
    set model [binding "shows_model('$w', M)"]
    set ::choice [file join $::S "saved[incr ::saves].vrl"]
    set ::saved_to ""
    g "tk_menu('$w', file, [pick {save_as save_as save}])"
    if {$::saved_to eq "" || ![file exists $::saved_to]} return
    dict set ::saved $::saved_to [file_text [model_text $model]]
    after_save $model $::saved_to
}

# --- Reading the engine back ---
proc binding {goal} {
    set fe::last_bindings {}
    if {[fe::call $goal] ne "exit"} { return "" }
    return [lindex $fe::last_bindings 1]
}
# The value of the variable NAME after GOAL; "" when the goal fails.
proc bound {goal name} {
    set fe::last_bindings {}
    if {[fe::call $goal] ne "exit"} { return "" }
    return [dict get $fe::last_bindings $name]
}
# A list term written by the probe, its atoms unquoted, as a Tcl list.
proc term_list {term} {
    return [lindex [string map {[ "\{" ] "\}" , " " ' ""} $term] 0]
}
# The model text of a model (the session's top-level model unless
# another is named), the drawing's caches left out.
proc model_text {{model ""}} {
    if {$model eq ""} { set model $::top }
    set file [file join $::S text.pl]
    fe::call "ryn_save('[string map {' ''} $file]', $model, d, no, yes)"
    set f [open $file rb]
    set text [read $f]
    close $f
    return [without_caches $text]
}
proc without_caches {text} {
    regsub -all {complete[=-](true|false),?} $text {} text
    regsub -all {caption_offset=\[0,0\],?} $text {} text
    regsub -all {,\]} $text {]} text
    return $text
}
# The items of a list's text, split at its own commas.
proc items_of {text} {
    set items {}
    set item ""
    set depth 0
    set quoted 0
    foreach ch [split [string range $text 1 end-1] ""] {
        if {$ch eq "'"} { set quoted [expr {!$quoted}] }
        if {!$quoted && $ch in {( [}} { incr depth }
        if {!$quoted && $ch in {) ]}} { incr depth -1 }
        if {!$quoted && $depth == 0 && $ch eq ","} {
            lappend items $item
            set item ""
            continue
        }
        append item $ch
    }
    if {$item ne ""} { lappend items $item }
    return $items
}
# The pairs of a model text's properties record.
proc pairs_of {text} {
    if {![regexp {properties\((\[[^\n]*\])\)\.} $text -> list]} { return {} }
    return [items_of $list]
}
# A saved or opened model text, the model's name and an empty
# top-level enum_types left out.
proc file_text {text} {
    set lines {}
    foreach line [split $text \n] {
        if {[string match properties(* $line]} {
            regsub {name-[^,\]]*} $line {name-} line
            regsub {enum_types-\[\],?} $line {} line
            regsub {,\]} $line {]} line
        }
        lappend lines $line
    }
    return [join $lines \n]
}
# The windows on the screen: each top-level window's canvas.
proc windows {} {
    set windows {}
    foreach top [winfo children .] {
        if {[string match .mswindow* $top] && [winfo exists $top.c]} { lappend windows $top.c }
    }
    return $windows
}
set ::typed 0
set ::saves 0
set ::exchange none
