# The seeded random editing sessions over several top-level models, as one
# editor sees them: the gestures over several models, what the session
# follows of each model (its ring, the texts of its slots, its log and
# file), the checks after every goal and gesture, the crash and the
# restore in a fresh engine, and `session`, a whole session of one engine.
# Sourced by the visual test script of one engine, and by the interpreter
# of each editor of a session over two engines.
source [file join [file dirname $fe::home] session frontend random_gestures.tcl]
set fe::query_answer(offer_restore) apply
# Closing a top-level window: the front end has the engine remove the
# model before it closes the window.
proc CertainDeathNode {w} {
    fe::record CertainDeathNode $w
    fe::call "tk_certain_death_node($w)"
    return ""
}
proc fail {message} {
    if {$::failed} return
    set ::failed 1
    puts "FAIL seed $::seed gesture $::gesture_count ($::kind): $message"
    puts "goals of the session:"
    foreach goal $::goals { puts "  $goal" }
    puts "logs:"
    foreach log [lsort [concat [glob -nocomplain -directory $fe::prefsdir *.vrx *.bad] [glob -nocomplain -directory $::S *.vrx *.bad]]] {
        set f [open $log rb]
        puts "  [file tail $log]: [string range [read $f] 0 3000]"
        close $f
    }
}
set gestures {
    add add add add link_drag link_drag link_two_clicks link_two_clicks move move rubber_band caption
    edit_menu undo undo redo double_click preferences save save redraw
    new_toplevel new_toplevel transfer transfer transfer insert file_new open_saved open_saved close
    undo_save
    save_over save_over file_new_twice dialog_open
    revert paste_undo insert_undo
}

# --- The models the session follows ---
# ::tops lists the top-level models; for each model M, ::at(M) is the
# slot its ring stands at, ::slot(M,N) the text kept for slot N and
# ::hist(M) the texts the model had since its autosave log began: the
# first, then one for each move, Undo and Redo logged.
proc tops {} { return [term_list [bound "findall(T, is_toplevel(T), L)" L]] }
proc ring {m which} { return [binding "saved_state($m, $which, X)"] }
proc model_of {w} { return [binding "shows_model('$w', M)"] }
# Each window and the model it shows, as a dictionary.
proc shown {} { return [string map {- " " ' ""} [term_list [bound "findall(W-M, shows_model(W, M), L)" L]]] }
proc top_of {model} {
    foreach m [tops] { if {[fe::call "contains($m, $model)"] eq "exit"} { return $m } }
    return ""
}
proc follow {m} {
    set ::at($m) [ring $m current]
    array unset ::slot $m,*
    set ::slot($m,$::at($m)) [text_of $m]
    set ::hist($m) [list $::slot($m,$::at($m))]
    set ::lead($m) 0
    if {$m ni $::tops} { lappend ::tops $m }
}
proc forget {m} {
    set ::tops [lsearch -all -inline -not -exact $::tops $m]
    array unset ::slot $m,*
    unset -nocomplain ::at($m) ::hist($m) ::own($m) ::lead($m) ::loose($m)
}
proc after_save {model file} {
    take_file $model $file
    lappend ::goals "-- $model saved [file tail $file]"
    if {$model in $::tops} {
        set ::hist($model) [list $::slot($model,$::at($model))]
        set ::lead($model) 0
    }
}

# After every goal: no element in two models, and the rings as the
# goal may move them.
proc after_goal {goal answer} {
    set restored [expr {[regexp {^tk_menu\([^,]*, file, open\)} $goal] && [restore_applied]}]
    set ::calls_seen [llength $fe::calls]
    if {$::failed} return
    no_refusal $goal
    # The model each window showed, and each element's model, before
    # the goal.
    set showed $::shown
    array unset before
    array set before [array get ::home]
    set ::shown [shown]
    apart
    if {$::restoring || $::failed} return
    set now [tops]
    foreach m $::tops {
        if {$m in $now} continue
        if {![string match tk_off_window* $goal]} { fail "$goal took the top-level model $m away" }
        forget $m
    }
    set made [regexp {^tk_menu\([^,]*, file, (new_toplevel|open)\)} $goal]
    foreach m $now {
        if {$m in $::tops} continue
        if {!$made} { fail "$goal made the top-level model $m" }
        follow $m
        note_owner $m
        if {$restored} { restored_at_open $m $::first_own }
    }
    # A file opened into an empty model gives it a fresh ring, or the ring
    # of the log it restored.
    if {$::reload ne ""} {
        lassign $::reload m markers kept
        set ::reload ""
        if {$m in $now && $restored} {
            restored_at_open $m $kept
            note_owner $m
        } elseif {$m in $now} {
            set fresh [list [ring $m first] [ring $m last] [ring $m current]]
            if {[llength [lsort -unique $fresh]] == 1 &&
                ($fresh ne $markers || [text_of $m] ne $::slot($m,$::at($m)))} {
                follow $m
                note_owner $m
            }
        }
    }
    set moved {}
    set currents [string map {- " "} [term_list [bound "findall(T-C, saved_state(T, current, C), L)" L]]]
    foreach m $::tops {
        if {![dict exists $currents $m] || [dict get $currents $m] ne $::at($m)} { lappend moved $m }
    }
    if {[llength $moved] > 1} { fail "$goal moved the rings of $moved"; return }
    if {$moved eq ""} return
    set m [lindex $moved 0]
    set current [ring $m current]
    set text [text_of $m]
    set at $::at($m)
    if {[regexp {^tk_(undo|redo)\(0, \['([^']*)'\]\)} $goal -> - w]} {
        # A window left open on a submodel that was cut belongs to no
        # model.
        set own $m
        if {[dict exists $showed $w] && [info exists before([dict get $showed $w])]} {
            set own $before([dict get $showed $w])
        }
        if {$own ne $m} {
            fail "$goal in a window of $own moved the ring of $m"
        } elseif {![info exists ::slot($m,$current)]} {
            fail "$goal took the ring of $m from slot $at to $current, a slot no move reached"
        } elseif {![same $m $::slot($m,$current) $text]} {
            fail "$goal: slot $current of $m (from $at) does not give back its text:\n$::slot($m,$current)\n--- but ---\n$text"
        }
    } elseif {$current ne [expr {$at % 32 + 1}]} {
        fail "$goal took the ring of $m from slot $at to $current"
    } else {
        incr ::steps
        # The step holds changes of its own model only.
        foreach id [ids_of [bound "findall(E, saved_state($m, $at, E), L)" L]] {
            if {[info exists ::home($id)] && $::home($id) ne $m} {
                set where [expr {$::home($id) eq $id ? "the model $id" : "$id, which lies in $::home($id)"}]
                fail "$goal: the undo step of $m holds a change of $where"
                break
            }
        }
    }
    set ::slot($m,$current) $text
    set ::at($m) $current
    lappend ::hist($m) $text
}
# No element lies in two top-level models (::home gives each
# element's model), and each model writes an autosave log of its own.
proc apart {} {
    array unset ::home
    foreach m [tops] {
        set ::home($m) $m
        foreach e [term_list [bound "findall(E, contains($m, E), L)" L]] {
            if {$e eq $m} continue
            if {[info exists ::home($e)]} {
                fail "$e lies in the models $::home($e) and $m"
                return
            }
            set ::home($e) $m
        }
    }
    set logs [bound "findall(T-F, autosave_file_is(T, F), L)" L]
    array set writer {}
    foreach m [tops] {
        if {![regexp [format {(?:\[|,)%s-('(?:[^']|'')*'|[^,\]]*)} $m] $logs -> log]} {
            fail "$m has no autosave log: a crash would lose its moves"
            return
        }
        if {[info exists writer($log)]} { fail "$writer($log) and $m write the same autosave log $log"; return }
        set writer($log) $m
    }
}
# The keys that a model text's properties hold twice, as "properties
# Key", and those that a node or arc holds twice in one of its lists
# of Key=Value pairs, as "Element Key".
proc keys_twice {text} {
    set twice {}
    set keys [lmap pair [pairs_of $text] { key_of $pair }]
    foreach key [lsort -unique $keys] {
        if {[llength [lsearch -all -exact $keys $key]] > 1} { lappend twice "properties $key" }
    }
    foreach line [split $text \n] {
        if {![regexp {^(?:node|arc)\(([^,]*),} $line -> e]} continue
        # Only a line where some key comes twice is read closely.
        set seen [regexp -all -inline {[\[,]([a-z_]+)=} $line]
        set all [lmap {- key} $seen { set key }]
        if {[llength [lsort -unique $all]] == [llength $all]} continue
        set depth 0
        set quoted 0
        set item ""
        set keys {}
        foreach ch [split $line ""] {
            if {$ch eq "'"} { set quoted [expr {!$quoted}] }
            if {!$quoted && $ch in {( [}} {
                if {[incr depth] == 2} { set keys {}; set item ""; continue }
            } elseif {!$quoted && ($ch in {) ]} && $depth == 2 || $ch eq "," && $depth == 2)} {
                set key [lindex [split $item =] 0]
                if {$key ne $item} {
                    if {$key in $keys} { lappend twice "$e $key" }
                    lappend keys $key
                }
                set item ""
                if {$ch ne ","} { incr depth -1 }
                continue
            } elseif {!$quoted && $ch in {) ]}} {
                incr depth -1
            }
            if {$depth >= 2} { append item $ch }
        }
    }
    return $twice
}
# A model text as the checks compare it, in order: without the
# drawing's caches, the model's name, an empty top-level enum_types
# (which a saved file leaves out), and the properties of its own that
# a model kept when a file was opened into it or File > new emptied
# it, or brought to a restore (::own), which neither a file nor a log
# sets.
proc plain {raw {own {}}} { return [in_order [without_properties [without_caches $raw] $own]] }
# The roots, nodes, links and arcs of a model text in order: the store
# keeps them in the order they came, which a restore need not repeat.
proc in_order {text} {
    set lines {}
    set run {}
    foreach line [split $text \n] {
        if {[regexp {^roots\(\[(.*)\]\)\.$} $line -> roots]} {
            set line "roots(\[[join [lsort [split $roots ,]] ,]\])."
        }
        if {[regexp {^(node|arc|links)\(} $line]} {
            lappend run $line
            continue
        }
        lappend lines {*}[lsort $run] $line
        set run {}
    }
    return [join [concat $lines [lsort $run]] \n]
}
proc text_of {m} { return [plain [raw_text $m] [own_of $m]] }
# Whether two texts of model M agree.  The drawing area that a load
# into one of its submodels fitted is a change left for a later move,
# which an Undo, Redo or abandoned link may withdraw first: from then
# on that submodel's area is not compared (::loose).
proc same {m a b} {
    if {[info exists ::loose($m)]} {
        foreach e $::loose($m) {
            set pattern [format {(node\(%s,[^\n]*internal_extent=)\[[^]]*\]} $e]
            regsub $pattern $a {\1?} a
            regsub $pattern $b {\1?} b
        }
    }
    return [expr {$a eq $b}]
}
proc own_of {m} { return [expr {[info exists ::own($m)] ? $::own($m) : {}}] }
# The properties a model had when its log began from no file (kept
# through a load or File > new) join its own, and the texts kept for
# it leave them out too.
proc reown {m pairs} {
    set ::own($m) [lsort -unique [concat [own_of $m] [lsearch -all -inline -not -glob $pairs name-*]]]
    foreach key [array names ::slot $m,*] { set ::slot($key) [plain $::slot($key) $::own($m)] }
    set ::hist($m) [lmap text $::hist($m) { plain $text $::own($m) }]
}
proc key_of {pair} { return [lindex [split $pair -] 0] }
proc without_properties {text own} {
    if {![regexp -indices {properties\(\[[^\n]*\]\)\.} $text span]} { return $text }
    set pairs {}
    foreach pair [pairs_of $text] {
        if {![string match name-* $pair] && $pair ne "enum_types-\[\]" && $pair ni $own} { lappend pairs $pair }
    }
    return [string replace $text {*}$span "properties(\[[join [lsort $pairs] ,]\])."]
}
proc raw_text {m} {
    set file [file join $::S text.pl]
    fe::call "ryn_save('[string map {' ''} $file]', $m, d, no, yes)"
    set f [open $file rb]
    set text [read $f]
    close $f
    return $text
}
# After every gesture: nothing left for a move end to record but the
# drawing area that a load fitted to a model or submodel, which waits
# for its model's next move; each model as its current slot has it,
# without an attribute of two values.
proc check {} {
    if {$::failed} return
    if {[fe::call move_to_record] eq "exit"} {
        foreach entry [items_of [bound {pending_changes(L)} L]] {
            if {[regexp {^(add|remove)\((node_refinement|arc_info)\([^,]+,complete,} $entry] ||
                [regexp {^add\(graphical_info\([^,]+,caption_offset,\[0,0\]\)\)$} $entry] ||
                [regexp {^(?:add|remove)\(graphical_info\([^,]+,internal_extent,} $entry]} continue
            fail "a change left outside any undo step: $entry"
            return
        }
    }
    foreach m $::tops {
        set raw [raw_text $m]
        set twice [keys_twice $raw]
        if {$twice ne ""} { fail "$m holds two values of one attribute ($twice):\n$raw"; return }
        set text [plain $raw [own_of $m]]
        if {![same $m $::slot($m,$::at($m)) $text]} {
            fail "$m differs from its slot $::at($m):\n$::slot($m,$::at($m))\n--- but ---\n$text"
            return
        }
    }
}

# --- The gestures over several models ---
# The window a gesture works in: any window on the screen.
proc window {} { return [pick [windows]] }
proc gesture_new_toplevel {w} {
    if {[llength $::tops] >= 5} return
    g "tk_menu('$w', file, new_toplevel)"
}
# Cut or copy in one window, perhaps Undo or Redo there, paste in
# another window (now and then the same), perhaps Undo or Redo in
# either.
proc gesture_transfer {w} {
    set to [pick [windows]]
    if {$to eq $w} { set to [pick [windows]] }
    if {[rnd 2]} { edit_command $w selall } else { gesture_rubber_band $w }
    edit_command $w [pick {cut copy}]
    for {set n [rnd 3]} {$n > 0} {incr n -1} { g "tk_[pick {undo undo redo}](0, \['$w'\])" }
    edit_command $to paste
    for {set n [rnd 3]} {$n > 0} {incr n -1} { g "tk_[pick {undo redo}](0, \['[pick [list $w $to]]'\])" }
}
proc saved_file {} {
    if {![info exists ::saved] || $::saved eq ""} { return "" }
    return [pick [dict keys $::saved]]
}
proc gesture_insert {w} {
    set ::choice [saved_file]
    if {$::choice eq ""} return
    g "tk_menu('$w', model, insert)"
}
# File > open into an empty top-level model loads into it, with a
# fresh ring and log; into one that holds components, into a window
# of its own.
proc gesture_open_saved {w} {
    set ::choice [saved_file]
    if {$::choice eq ""} return
    set m [model_of $w]
    if {$m in $::tops && [fe::call "find_all_comps($m, _)"] ne "exit"} {
        set ::reload [list $m [list [ring $m first] [ring $m last] [ring $m current]] [pairs_of [raw_text $m]]]
    }
    lappend ::goals "-- File > open of [file tail $::choice]"
    g "tk_menu('$w', file, open)"
    if {$m ni $::tops && [set top [top_of $m]] ne ""} { lappend ::loose($top) $m }
    # A file opened into the window's own model, even one that looks the
    # same after, is continued by that model's log; the check of its
    # log disables Save.
    if {[winfo exists $w] && [set m [model_of $w]] in $::tops &&
        [lsearch -exact $fe::calls [list UpdateAbility $w save file Save 0]] >= 0} { note_owner $m }
}
# File > new empties the window's model; a top-level model starts its
# log afresh, with the emptying as its first record or after it.
proc gesture_file_new {w} {
    set answer [pick {abandon abandon cancel}]
    set fe::query_answer(abandon) $answer
    set m [model_of $w]
    set tracked [expr {$m in $::tops}]
    if {$tracked} {
        set before $::slot($m,$::at($m))
        set at $::at($m)
        set log_before [log_state $m]
    }
    g "tk_menu('$w', file, new)"
    unset fe::query_answer(abandon)
    set asked 0
    foreach call $fe::calls { if {[lindex $call 0] eq "Query" && [lindex $call 1 0] eq "abandon"} { set asked 1 } }
    if {!$tracked || ($asked && $answer eq "cancel") || $m ni $::tops} return
    if {$::at($m) eq $at} {
        # An emptying that changed nothing keeps the log as it was.
        if {[log_state $m] eq $log_before && [text_of $m] eq $before} return
        set ::hist($m) [list $before]
        set ::lead($m) 0
    } else {
        set ::hist($m) [list $before $::slot($m,$::at($m))]
        set ::lead($m) 1
    }
    reown $m [pairs_of [raw_text $m]]
}
# Undo, File > save (or save_as) while the Undo's redraw may have left
# the drawing's caches pending, Undo past the save, a new component.
proc gesture_undo_save {w} {
    # An Undo may take away the submodel a window shows, and the window
    # with it.
    foreach step {undo save undo add} {
        if {[winfo exists $w]} { gesture_$step $w }
    }
}
# Closing a window; the last top-level window stays (closing it ends
# the program).
proc gesture_close {w} {
    set m [model_of $w]
    if {$m in $::tops && [llength $::tops] < 2} return
    set fe::query_answer(abandon) [pick {abandon abandon cancel}]
    g "tk_off_window('$w', 0)"
    unset fe::query_answer(abandon)
}

# --- Logs over several engines, files and File > new ---
# The model that saved or opened a file last (::owner) is the one whose
# log continues it, as long as the file holds what it held then (::took):
# a model whose file another one, or another editor, replaced is not
# restored through it.
proc note_owner {m} {
    set file [string trim [binding "get_model_file($m, F)"] ']
    if {$file ne ""} {
        take_file $m $file
        lappend ::goals "-- $m opened [file tail $file]"
    }
}
proc take_file {m file} {
    set ::owner($file) $m
    set ::took($file) [bytes_of $file]
}
proc owns {m file} {
    return [expr {[info exists ::owner($file)] && $::owner($file) eq $m && [bytes_of $file] eq $::took($file)}]
}
# Whether the bytes of a log are its header alone, one that carries no
# property: a restore gives nothing back from such a log, which a new log
# may take the place of.
proc bare {bytes} {
    set end [string first \n $bytes]
    if {$end < 0} { set end [string length $bytes] }
    set header [string range $bytes 0 [expr {$end - 1}]]
    if {![string match continues(*). $header] || [string trim [string range $bytes $end end]] ne ""} { return 0 }
    set depth 0
    set quoted 0
    foreach ch [split $header ""] {
        if {$ch eq "'"} { set quoted [expr {!$quoted}] }
        if {$quoted} continue
        if {$ch in {( [}} { incr depth }
        if {$ch in {) ]}} { incr depth -1 }
        if {$ch eq "," && $depth == 1} { return 0 }
    }
    return 1
}
# A file's bytes; "" for none.
proc bytes_of {path} {
    if {![file exists $path]} { return "" }
    set f [open $path rb]
    set bytes [read $f]
    close $f
    return $bytes
}
# The logs this engine's models write, as a list of Model Log pairs.
proc claims {} {
    set out {}
    set logs [bound "findall(T-F, autosave_file_is(T, F), L)" L]
    foreach {- m log} [regexp -all -inline {([a-z]+[0-9]+)-'((?:[^']|'')*)'} $logs] {
        lappend out $m [string map {'' '} $log]
    }
    return $out
}
# Whether the user applied a log offered since the last goal.
proc restore_applied {} {
    if {$fe::query_answer(offer_restore) ne "apply"} { return 0 }
    foreach call [lrange $fe::calls $::calls_seen end] {
        if {[lindex $call 0] eq "Query" && [lindex $call 1 0] eq "offer_restore"} { return 1 }
    }
    return 0
}
# A File > open in a gesture that restored a log into M, which had the
# properties OWN of its own: the log is that of a model a killed engine
# left (::leftovers, as capture gives them), never one a model of another
# running engine writes (::held names that model for each of its logs),
# and M equals what the killed engine recorded for it.
proc restored_at_open {m own} {
    set log [string trim [binding "autosave_file_is($m, F)"] ']
    set key [writer_of $::leftovers $log]
    if {[dict exists $::held $log]} {
        fail "File > open restored into $m the log $log, which [dict get $::held $log] writes"
        return
    }
    if {$key eq ""} {
        fail "File > open restored $log into $m: no model a killed engine left wrote it"
        return
    }
    compare_restored $m [dict get $::leftovers $key] $own "the restore of $log by File > open"
    dict unset ::leftovers $key
    incr ::restores
}
# The model's log and the bytes it holds.
proc log_state {m} {
    set log [string trim [binding "autosave_file_is($m, F)"] ']
    if {$log eq "" || ![file exists $log]} { return [list $log] }
    set f [open $log rb]
    set text [read $f]
    close $f
    return [list $log $text]
}
# The user gives up the logs named at start of the models not restored
# (those of DEAD but the STARTS), or leaves them where they lie for the
# next engines.
proc give_up_logs {dead starts} {
    set logs {}
    dict for {key e} $dead {
        if {[dict get $e via] eq "log"} { lappend logs [dict get $e log] }
    }
    if {$logs eq ""} return
    set keep [rnd 2]
    foreach log $logs {
        if {$log in $starts} continue
        if {$keep} { lappend ::goals "-- left over: $log" } else { file delete $log }
    }
}
# No log holds records of two models: one header, first, and one
# top_level_is.
proc logs_apart {} {
    foreach log [concat [glob -nocomplain -directory $fe::prefsdir *.vrx] [glob -nocomplain -directory $::S *.vrx]] {
        set f [open $log rb]
        set lines [split [string trimright [read $f] \n] \n]
        close $f
        set headers [lsearch -all -glob $lines {continues(*}]
        set firsts [lsearch -all -glob $lines {\[top_level_is(*}]
        if {[llength $headers] > 1 || ($headers ne "" && $headers ne "0") || [llength $firsts] > 1} {
            fail "the log $log holds records of two models:\n[join $lines \n]"
            return
        }
    }
}
# --- What a long session does ---
# The engine's identifier counters put near the store's last slot, as
# a run that has made some 65,000 elements leaves them: the numbering
# soon starts again from the slots nothing holds.
proc long_session_counters {} {
    foreach kind {node arc} {
        fe::call "retractall(genint($kind, _)), assertz(genint($kind, [expr {65534 - [rnd 400]}]))"
    }
}
# No addition is refused for want of identifiers: the models hold far
# fewer elements than the store's bound.
proc no_refusal {goal} {
    foreach call $fe::calls {
        if {[lindex $call 0] eq "Query" && [lindex $call 1 0] eq "identifiers_used_up"} {
            fail "$goal was refused for want of identifiers: [lindex $call 1]"
            return
        }
    }
}
# Save as over the file of another model of the session, or over that
# name with the extension in upper case.
proc gesture_save_over {w} {
    set model [model_of $w]
    set others {}
    foreach m $::tops {
        if {$m eq $model} continue
        set file [string trim [binding "get_model_file($m, F)"] ']
        if {$file ne "" && [file exists $file]} { lappend others $file }
    }
    if {$others eq ""} return
    set ::choice [pick $others]
    if {[rnd 2]} { set ::choice [file rootname $::choice].[pick {vrl VRL}] }
    set ::saved_to ""
    g "tk_menu('$w', file, save_as)"
    if {$::saved_to eq "" || ![file exists $::saved_to]} return
    dict set ::saved $::saved_to [file_text [model_text $model]]
    after_save $model $::saved_to
}
proc gesture_file_new_twice {w} {
    gesture_file_new $w
    if {[winfo exists $w]} { gesture_file_new $w }
}
# The model's dialog of an empty top-level model, then File > open of
# a saved file into it.
proc gesture_dialog_open {w} {
    set m [model_of $w]
    if {$m ni $::tops || [fe::call "find_all_comps($m, _)"] eq "exit" || [saved_file] eq ""} return
    g {tk_mode_select(select)}
    lassign [point] x y
    if {[FindObj [canvas_of $w] $x $y] eq ""} {
        g "tk_doubleclick('$w', $x, $y, 0)"
        g {tk_unclick(0, 0)}
    }
    gesture_open_saved $w
}
# File > open of a file the window's empty model or a new window then
# shows, as gesture_open_saved does with a file of its choice.
proc open_file {w file} {
    set ::choice $file
    set m [model_of $w]
    if {$m in $::tops && [fe::call "find_all_comps($m, _)"] ne "exit"} {
        set ::reload [list $m [list [ring $m first] [ring $m last] [ring $m current]] [pairs_of [raw_text $m]]]
    }
    g "tk_menu('$w', file, open)"
    if {$m ni $::tops && [set top [top_of $m]] ne ""} { lappend ::loose($top) $m }
}
# Reverting to a saved file again and again: File > new, then File >
# open of the same file.
proc gesture_revert {w} {
    set file [saved_file]
    if {$file eq ""} return
    for {set n [expr {1 + [rnd 4]}]} {$n > 0 && !$::failed} {incr n -1} {
        gesture_file_new $w
        if {![winfo exists $w]} return
        open_file $w $file
        check
    }
}
# A block copied, then pasted and undone over and over (now and then
# redone and undone again), in the window it came from or another.
proc gesture_paste_undo {w} {
    set to [pick [windows]]
    if {[rnd 2]} { edit_command $w selall } else { gesture_rubber_band $w }
    edit_command $w copy
    for {set n [expr {2 + [rnd 5]}]} {$n > 0 && !$::failed} {incr n -1} {
        edit_command $to paste
        gesture_undo $to
        if {[rnd 4] == 0} {
            gesture_redo $to
            gesture_undo $to
        }
        check
    }
}
# Model > Insert of a saved file and Undo, over and over.
proc gesture_insert_undo {w} {
    set file [saved_file]
    if {$file eq ""} return
    for {set n [expr {1 + [rnd 4]}]} {$n > 0 && !$::failed} {incr n -1} {
        set ::choice $file
        g "tk_menu('$w', model, insert)"
        gesture_undo $w
        check
    }
}

# --- The crash and the restore ---
# The engine killed, now and then with the pointer held down on a
# component or a caption being typed.
proc gesture_kill {w} {
    hold_before_kill $w
    crash_and_restore
}
proc hold_before_kill {w} {
    switch [rnd 3] {
        1 {
            set e [some_node $w]
            if {$e ne "" && [set p [middle $w $e]] ne ""} {
                g {tk_mode_select(select)}
                g "tk_click_obj('$w', click, [lindex $p 0], [lindex $p 1], $e, 0)"
                g "tk_drag([expr {[lindex $p 0] + 30}], [lindex $p 1])"
            }
        }
        2 {
            g "tk_menu_select([pick {compartment variable}], from_box)"
            lassign [point] x y
            press $w $x $y
            g {tk_unclick(0, 0)}
            set c [canvas_of $w]
            if {[$c focus] ne ""} { $c itemconfigure [$c focus] -text "n[incr ::typed]" }
        }
    }
}
# The pairs a restore or load made for a model, Old-New, from the last
# translated header pending for it; none when the file's identifiers
# were kept and no log was restored.
proc restore_pairs {m} {
    set headers [bound "findall(H, translation_info($m, H), L)" L]
    set pairs {}
    foreach {- inner} [regexp -all -inline {translated\(\[([^]]*)\]\)} $headers] {
        set pairs [string map {- " " , " "} $inner]
    }
    return $pairs
}
proc with_ids {text map} {
    set out ""
    set from 0
    foreach span [regexp -all -indices -inline {\m(?:node|arc)[0-9]+\M} $text] {
        lassign $span a b
        set id [string range $text $a $b]
        append out [string range $text $from [expr {$a - 1}]]
        if {[dict exists $map $id]} { append out [dict get $map $id] } else { append out $id }
        set from [expr {$b + 1}]
    }
    return $out[string range $text $from end]
}
proc ids_of {text} { return [lsort -unique [regexp -all -inline {\m(?:node|arc)[0-9]+\M} $text]] }
# The warnings a restore or load gave.
proc warnings {} {
    set out {}
    foreach call $fe::calls {
        if {[lindex $call 0] eq "Query" && [lindex $call 1 0] ni {offer_restore other_autosave}} {
            lappend out [lindex $call 1]
        }
    }
    return $out
}
proc offered {} {
    foreach call $fe::calls {
        if {[lindex $call 0] eq "Query" && [lindex $call 1 0] eq "offer_restore"} { return 1 }
    }
    return 0
}
# What the user expects back from each model of this engine, which is
# about to be killed, keyed Editor.Kills:Model (Kills counting the
# engines of the editor killed before): the text of its last recorded
# slot (expect), the texts its log holds the moves of (was, and lead for
# a log begun by File > new), the drawing areas not compared (loose), the
# numbering its log ends in (lognum: a translated header still pending
# maps from it), the properties of its own (own), its log and its file,
# and how the user brings it back (via): File > open of its `file` while
# that holds the `bytes` it held, its `log` named at start, or `none`,
# for a model whose file another one replaced.
proc capture {} {
    set dead {}
    foreach m $::tops {
        set file [string trim [binding "get_model_file($m, F)"] ']
        set log [string trim [binding "autosave_file_is($m, F)"] ']
        set via none
        if {$file ne "" && [file exists $file]} {
            if {[owns $m $file]} { set via file }
        } elseif {$log ne ""} {
            set via log
        } elseif {[regexp {\nnode\(} $::slot($m,$::at($m))]} {
            fail "$m has neither a file nor an autosave log: a crash loses it"
            return
        }
        dict set dead $::editor.$::kills:$m [dict create expect $::slot($m,$::at($m)) was $::hist($m) lead $::lead($m) \
            loose [expr {[info exists ::loose($m)] ? $::loose($m) : {}}] lognum [dict create {*}[restore_pairs $m]] \
            own [own_of $m] log $log file $file via $via bytes [expr {$via eq "file" ? [bytes_of $file] : ""}]]
    }
    return $dead
}
# Whether File > open of its file brings back a model a killed engine
# left: its file holds what it held then.
proc restorable {entry} {
    return [expr {[dict get $entry via] eq "file" && [bytes_of [dict get $entry file]] eq [dict get $entry bytes]}]
}
# The model of DEAD that wrote LOG; "" for none.
proc writer_of {dead log} {
    dict for {key e} $dead {
        if {[dict get $e log] eq $log} { return $key }
    }
    return ""
}
# The restored model M against what a killed engine had recorded for one
# of its models (ENTRY, as capture gives it): its text, and its ring, slot
# by slot.
proc compare_restored {m entry own how} {
    # The pairs run from the numbering the log ends in to this engine's;
    # that numbering is the killed engine's, or the one a translated
    # header still pending there mapped from (lognum).
    set raw [raw_text $m]
    set twice [keys_twice $raw]
    if {$twice ne ""} { fail "$how: $m holds two values of one attribute ($twice):\n$raw"; return }
    set pairs [restore_pairs $m]
    set mapped $pairs
    if {$pairs eq ""} { foreach id [ids_of $raw] { lappend mapped $id $id } }
    set earlier [dict get $entry lognum]
    set back {}
    set there {}
    foreach {o n} $mapped {
        if {[dict exists $earlier $o]} { set o [dict get $earlier $o] }
        if {[dict exists $back $n]} {
            fail "$how: the restore gave $n to both [dict get $back $n] and $o of the log"
            return
        }
        dict set back $n $o
        dict set there $o $n
    }
    set own [lsort -unique [concat $own [dict get $entry own]]]
    set ::own($m) $own
    set text [in_order [with_ids [plain $raw $own] $back]]
    set expected [plain [dict get $entry expect] $own]
    set ::loose($m) [dict get $entry loose]
    set same [same $m $expected $text]
    set ::loose($m) [lmap e $::loose($m) { expr {[dict exists $there $e] ? [dict get $there $e] : $e} }]
    if {!$same} {
        fail "$how: the restored model differs from the last slot recorded before the kill:\n$expected\n--- but ---\n$text"
        return
    }
    # One slot for each record of the log, the oldest 31 back at most.
    # A log begun by File > new may or may not hold the emptying.
    set hist [dict get $entry was]
    set n [expr {[llength $hist] - 1}]
    set current [ring $m current]
    set first [ring $m first]
    if {[dict get $entry lead] && $n <= 31 && (($current - $first) % 32 + 32) % 32 == $n - 1} {
        set hist [lrange $hist 1 end]
        incr n -1
    }
    set back_to [expr {max(0, $n - 31)}]
    set want_first [expr {(($current - 1 - ($n - $back_to)) % 32 + 32) % 32 + 1}]
    if {$first ne $want_first || [ring $m last] ne $current} {
        fail "$how: the restored ring of $m runs from slot $first to $current ([ring $m last] last), not over the $n moves logged"
        return
    }
    set ::at($m) $current
    array unset ::slot $m,*
    set ::hist($m) {}
    set ::lead($m) 0
    for {set j $back_to} {$j <= $n} {incr j} {
        set old_text [lindex $hist $j]
        foreach id [ids_of $old_text] {
            if {$pairs ne "" && ![dict exists $there $id]} {
                fail "$how: the pairs of the restore do not name $id, which the log's moves held"
                return
            }
        }
        set slot [expr {(($current - 1 - ($n - $j)) % 32 + 32) % 32 + 1}]
        set ::slot($m,$slot) [plain [with_ids $old_text $there] $own]
        lappend ::hist($m) $::slot($m,$slot)
    }
    set ::slot($m,$current) [plain $raw $own]
    lset ::hist($m) end $::slot($m,$current)
}
# The engine killed (kill -9); its windows go with it.
proc kill_engine {} {
    lappend ::goals "-- kill -9: [fe::kill]"
    foreach w [winfo children .] { destroy $w }
    incr ::kills
}
# The log a fresh engine names at start: that of one model never saved,
# drawn from those of DEAD that no other fresh engine names (TAKEN); ""
# when none is left.
proc start_log {dead taken} {
    set logs {}
    dict for {key e} $dead {
        if {[dict get $e via] eq "log" && [dict get $e log] ni $taken} { lappend logs [dict get $e log] }
    }
    if {$logs eq ""} { return "" }
    return [lindex $logs [rnd [llength $logs]]]
}
# A fresh engine in the folders the killed ones left, naming the log START
# (or none) at start: launched, then served through its start-up.
proc launch_fresh {start} {
    set ::restoring 1
    array unset ::loose
    set fe::startfile $start
    set fe::calls {}
    set ::calls_seen 0
    lappend ::goals "-- a fresh engine, the start file {$start}"
    fe::prepare_folders $::ENGINE
    fe::launch $::ENGINE
}
proc serve_fresh {} {
    fe::serve_start $::ENGINE
    fe::record_bindings
    long_session_counters
    set fe::startfile ""
}
# The models the killed engines left (DEAD, as capture gives them)
# restored in this fresh engine: the one whose log START named, then, for
# each file of a model to be restored, File > open of it in the first
# window while that is unused, else in a new one.  The log the open
# offers is restored and compared with what the engine that wrote it
# recorded; with none offered, no model of that file left a log.  Gives
# the keys of the models restored, which leave ::leftovers.
proc restore_dead {dead start} {
    lassign $::fromProlog first first_window
    set ::tops {}
    array unset ::slot
    array unset ::own
    set restored {}
    if {$start ne ""} {
        if {[warnings] ne ""} { fail "the restore of $start warned: [warnings]"; return }
        if {[file exists $start] && ![bare [bytes_of $start]] && ![offered]} { fail "no restore was offered for $start"; return }
        set key [writer_of $dead $start]
        compare_restored $first [dict get $dead $key] $::first_own "the restore of $start"
        lappend ::tops $first
        lappend restored $key
        dict unset ::leftovers $key
        incr ::restores
    }
    set files {}
    dict for {key e} $dead {
        if {[restorable $e] && [dict get $e file] ni $files} { lappend files [dict get $e file] }
    }
    foreach file $files {
        if {$::failed} return
        set from $first_window
        if {$first in $::tops} {
            g "tk_menu('$first_window', file, new_toplevel)"
            set from [lindex $::fromProlog 1]
        }
        set own [pairs_of [text_of [model_of $from]]]
        set ::choice $file
        set fe::calls {}
        # The models of the file whose logs are there to be offered.
        set logged {}
        set unlogged {}
        dict for {key e} $dead {
            if {![restorable $e] || [dict get $e file] ne $file} continue
            set log [dict get $e log]
            if {[file exists $log] && ![bare [bytes_of $log]]} { lappend logged $key } else { lappend unlogged $key }
        }
        g "tk_menu('$from', file, open)"
        if {[warnings] ne ""} { fail "the restore of $file warned: [warnings]"; return }
        set m [model_of $from]
        if {[offered]} {
            set log [string trim [binding "autosave_file_is($m, F)"] ']
            set key [writer_of $dead $log]
            if {[dict exists $::held $log]} {
                fail "File > open of $file restored the log $log, which [dict get $::held $log] writes"
                return
            }
            if {$key eq ""} {
                fail "File > open of $file restored $log, which is not the log of a model a killed engine left"
                return
            }
        } elseif {$logged ne ""} {
            set log [dict get $dead [lindex $logged 0] log]
            set begins [lindex [split [bytes_of $log] \n] 0]
            set d [bytes_of $file]
            set h 14695981039346656037
            binary scan $d cu* bytes
            foreach b $bytes { set h [expr {(($h ^ $b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF}] }
            fail "no restore was offered for $file ([file size $file] bytes, [format %016llx $h]), whose log $log begins $begins\n$fe::calls"
            return
        } else {
            set key [lindex $unlogged 0]
        }
        compare_restored $m [dict get $dead $key] $own "the restore of $file"
        lappend ::tops $m
        take_file $m $file
        lappend restored $key
        dict unset ::leftovers $key
        incr ::restores
    }
    return $restored
}
# After the restores: every log of one model, and the models the restores
# did not give (the first one, when no log was named at start) followed.
proc settle_restores {} {
    logs_apart
    set ::restoring 0
    foreach m [tops] { if {$m ni $::tops} { follow $m } }
    apart
    set ::shown [shown]
}
proc crash_and_restore {} {
    if {$::failed} return
    set dead [capture]
    if {$::failed} return
    kill_engine
    # One model never saved comes back through the log named at start;
    # the user gives up the logs of the others.
    set start [start_log $dead {}]
    give_up_logs $dead [list $start]
    launch_fresh $start
    serve_fresh
    restore_dead $dead $start
    if {!$::failed} settle_restores
}

# Back to the first slot and forward to the last of each model, in its
# top-level window.
proc walk_rings {} {
    foreach m $::tops {
        set w ""
        foreach c [windows] { if {[model_of $c] eq $m} { set w $c } }
        if {$w eq ""} continue
        set ::kind "undo $m"
        for {set n 0} {!$::failed && [ring $m current] ne [ring $m first] && $n < 40} {incr n} {
            gesture_undo $w
            check
        }
        set ::kind "redo $m"
        for {set n 0} {!$::failed && [ring $m current] ne [ring $m last] && $n < 40} {incr n} {
            gesture_redo $w
            check
        }
    }
}

# What an editor follows, before its engine starts: no model yet.
proc reset_editor {} {
    set ::restoring 0
    set ::reload ""
    set ::tops {}
    set ::shown {}
    array unset ::home
    array unset ::slot
    array unset ::loose
    array unset ::owner
    array unset ::took
    set ::calls_seen 0
}
# A session's state before its first engine starts.
proc reset_session {seed} {
    set ::seed $seed
    expr {srand($seed)}
    set ::goals {}
    set ::failed 0
    set ::steps 0
    set ::saved {}
    set ::gesture_count 0
    set ::kind start
    set ::kills 0
    set ::restores 0
    set ::leftovers {}
    set ::held {}
    reset_editor
    set fe::tmpdir ""
    set fe::prefsdir ""
    set fe::startfile ""
    foreach p [array names fe::pref] { if {$p ne "gridH" && $p ne "gridV"} { set fe::pref($p) 0 } }
}
# An engine started with no log named, its first model followed.
proc begin {} {
    fe::start $::ENGINE
    fe::record_bindings
    long_session_counters
    foreach m [tops] { follow $m }
    apart
    set ::shown [shown]
    # The properties of its own that a first model brings.
    set ::first_own [pairs_of $::slot($m,$::at($m))]
}
# A gesture of KIND in a window drawn at random, and the checks after it.
proc one_gesture {kind} {
    set ::kind $kind
    set fe::calls {}
    set ::calls_seen 0
    set w [window]
    gesture_$::kind $w
    if {[winfo exists $w]} { settle $w }
    check
}
set ::editor main
proc session {seed length kills} {
    reset_session $seed
    # The gestures after which the engine is killed.
    set at_kill {}
    for {set k 0} {$k < $kills} {incr k} { lappend at_kill [expr {5 + [rnd [expr {$length - 5}]]}] }
    begin
    while {$::gesture_count < $length && !$::failed} {
        incr ::gesture_count
        set kind [pick $::gestures]
        if {$::gesture_count in $at_kill} { set kind kill }
        one_gesture $kind
    }
    if {!$::failed} walk_rings
    if {!$::failed} logs_apart
    fe::finish
    foreach w [winfo children .] { destroy $w }
    puts "seed $seed: $::gesture_count gestures, $::steps steps, [llength $::goals] goals, $::kills kills, $::restores models restored, [dict size $::saved] files"
}
