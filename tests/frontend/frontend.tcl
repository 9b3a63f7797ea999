# The test front end: starts the engine on pipes and plays the graphical
# front end's part, line by line.
#
#   tclsh frontend.tcl script  ENGINE SCRIPT   run a test script (Tcl) that
#                                             drives the engine with fe::call
#   tclsh frontend.tcl console ENGINE ?FILE?  interactive: performs the
#                                             handshake, then sends each goal
#                                             typed (or read from FILE)
#   wish frontend.tcl visual ENGINE SCRIPT    script mode with the drawing
#                                             and window commands on real
#                                             canvases (visual_canvas.tcl);
#                                             wish ends when the script does
#
# Every command the engine sends is evaluated here: plain Tcl commands run
# for real; the front end's own commands are procs that the script defines
# (fe::stub makes one that records its call and gives a fixed answer).  A
# proc's Tcl error is answered with "error:", and an error whose -errorcode
# is SLIPUP with "slipup:".  Everything crossing the pipe is written to the
# transcript: "> " for the engine's lines, "< " for the lines sent to it.

# Texts and paths are UTF-8 whatever the locale: test scripts, file names,
# program arguments and the console.  The folders made for the engine have
# an X, an e with acute accent and a blank in their names, as every path of
# the suite has (tests/helpers/test_paths.h), so the engine meets them only
# converted into its internal text, and only as whole words.  The arguments
# were read in the locale's encoding before this line; they are read again
# as UTF-8.
if {[encoding system] ne "utf-8"} {
    foreach name {argv argv0} {
        set ::$name [encoding convertfrom utf-8 [encoding convertto [encoding system] [set ::$name]]]
    }
    encoding system utf-8
}
fconfigure stdin -encoding utf-8
fconfigure stdout -encoding utf-8

namespace eval fe {
    variable chan ""
    variable transcript {}
    variable calls {}
    variable echo 0
    variable console 0
    variable tmpdir ""
    variable prefsdir ""
    variable startfile ""
    variable version 6.8
    variable made_base ""
    variable build_dir ""
    variable programs 0
    variable compile_messages ""
    variable compile_options {-O2}
    variable run_prefix {}
    variable loaded
    array set loaded {}
    variable made_install ""
    variable keep_start_model 0
    variable launcher {}
    variable engine_name main
    variable engine_chans
    array set engine_chans {}
    variable run_base ""
    variable run_root ""
}

proc fe::note {line} {
    variable transcript
    variable echo
    lappend transcript $line
    if {$echo} { puts $line; flush stdout }
}

# Starts ENGINE and reads its ready lines; then serves the start-up
# commands until the first answer line, which is returned ("" at end of
# output).
proc fe::start {engine} {
    fe::prepare_folders $engine
    fe::launch $engine
    return [fe::serve_start $engine]
}

# The folder of this run for temporary files: made afresh below TMPDIR
# (else /tmp) the first time it is asked for, under a name no other run
# can take, so that runs sharing TMPDIR never meet; it goes when the run
# ends (fe::remove_run_folders).
proc fe::temporary {} {
    variable run_root
    if {$run_root eq ""} {
        set shared [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}]
        set run_root [exec mktemp -d [file join $shared fe-run-XXXXXX]]
    }
    return $run_root
}

# A folder of this run for a script's own files: NAME, made if need be,
# below a folder made once per run whose name holds the process and the
# clock, so that no other test or run shares it.  It goes when the script
# ends, whatever engines came and went meanwhile.
proc fe::run_folder {name} {
    variable run_base
    if {$run_base eq ""} { set run_base [file join [fe::temporary] "fe-run X\u00e9-[pid]-[clock clicks]"] }
    set folder [file join $run_base $name]
    file mkdir $folder
    return $folder
}

proc fe::remove_run_folders {} {
    variable run_base
    variable run_root
    if {$run_base ne ""} { file delete -force $run_base }
    set run_base ""
    if {$run_root ne ""} { file delete -force $run_root }
    set run_root ""
}

# The temporary, preferences and installation folders the engine is given.
proc fe::prepare_folders {engine} {
    variable tmpdir
    variable prefsdir
    variable made_base
    variable build_dir [file dirname [file dirname [file normalize $engine]]]
    # A start after fe::kill keeps the folders of the killed run, so that
    # fe::finish or fe::reap removes them all.
    if {$made_base eq ""} {
        set made_base [file join [fe::temporary] fe\ X\u00e9-[pid]-[clock clicks]]
    }
    if {$tmpdir eq ""} {
        set tmpdir [file join $made_base tmp]
        set prefsdir [file join $made_base prefs]
        file mkdir $tmpdir $prefsdir
    }
    # The installation folder, with an empty function library, unless the
    # script names one.
    variable made_install
    if {![info exists ::VORELA_PATH] || $::VORELA_PATH eq $made_install} {
        set made_install [file join $made_base install]
        file mkdir [file join $made_install Functions]
        set ::VORELA_PATH $made_install
    }
}

# Serves a launched engine's start-up until its first answer line.
proc fe::serve_start {engine} {
    set answer [fe::serve]
    variable keep_start_model
    if {!$keep_start_model && [file tail $engine] eq "engine-probe" && $answer eq "exit"} {
        fe::forget_start_model
    }
    return $answer
}

# Starts the engine's process on pipes, through fe::launcher when it names
# a command to run it with (a shell that limits the engine's files, say),
# without serving anything yet.
proc fe::launch {engine} {
    variable chan
    variable launcher
    set chan [open |[list {*}$launcher $engine 2>@stderr] r+]
    fconfigure $chan -translation binary -buffering none -blocking 1
}

# Two editors, or more, on the same folders: each engine has a name, and
# every fe:: command works on the one fe::engine last chose (`main` until
# a script chooses another).  A name not chosen before has no engine yet:
# fe::start starts one, in the folders of the others.
proc fe::engine {name} {
    variable chan
    variable engine_name
    variable engine_chans
    set engine_chans($engine_name) $chan
    set engine_name $name
    set chan [expr {[info exists engine_chans($name)] ? $engine_chans($name) : ""}]
}

# Starts an engine under each name at the same moment, the processes all
# made before any start-up is served; then serves each one's start-up in
# turn.  Returns each one's first answer line.  fe::engine then names the
# last of them.
proc fe::start_together {engine names} {
    set answers {}
    foreach name $names {
        fe::engine $name
        fe::prepare_folders $engine
        fe::launch $engine
    }
    foreach name $names {
        fe::engine $name
        lappend answers [fe::serve_start $engine]
    }
    return $answers
}

# Scripts that build their own top-level models start, through the probe,
# from the empty store the engine had before its start made the first
# model and window; a script that works on that first model sets
# fe::keep_start_model before fe::start.  The exchange is left out of the
# transcript.
proc fe::forget_start_model {} {
    variable transcript
    set before [llength $transcript]
    fe::quietly { fe::call forget_start_model }
    set transcript [lrange $transcript 0 [expr {$before - 1}]]
}

proc fe::send {line} {
    variable chan
    fe::note "< $line"
    puts -nonewline $chan [encoding convertto utf-8 $line]\n
    flush $chan
}

# Sends raw bytes as one line, for input that is not text.
proc fe::send_bytes {bytes} {
    variable chan
    fe::note "< (bytes [string length $bytes])"
    puts -nonewline $chan $bytes\n
    flush $chan
}

# Sends a goal and serves the engine's commands until its answer line,
# which is returned.  Handlers may call fe::call again: the goal is then
# sent while their command is pending.
proc fe::call {goal} {
    fe::send "call:$goal"
    return [fe::serve]
}

# Reads the engine's lines, evaluating and answering every command, until a
# line that is not a command; returns it ("" at end of output, after which
# fe::ended is true).
proc fe::serve {} {
    variable chan
    while {[gets $chan raw] >= 0} {
        if {[string match "send_tcl_cmd *" $raw]} {
            set command [encoding convertfrom utf-8 [string range $raw 13 end]]
            fe::note "> send_tcl_cmd $command"
            fe::answer $command
            continue
        }
        fe::note "> $raw"
        if {$raw eq "" || $raw eq "ready"} continue
        return $raw
    }
    return ""
}

proc fe::answer {command} {
    set code [catch {uplevel #0 $command} value options]
    if {$code == 0 || $code == 2} {
        fe::send "result:[string map [list \n \\u000a] $value]"
    } elseif {[dict get $options -errorcode] eq "SLIPUP"} {
        fe::send "slipup:$value"
    } else {
        fe::send "error:[string map [list \n " "] $value]"
    }
}

# Reads the next command the engine sends and answers it with the given
# lines (raw protocol lines, sent in order) instead of evaluating it; the
# lines "" and "ok" stand for an empty line and then "result:ok".
proc fe::serve_one_command_with {args} {
    variable chan
    while {[gets $chan raw] >= 0} {
        fe::note "> $raw"
        if {[string match "send_tcl_cmd *" $raw]} break
    }
    if {$args eq [list ""]} { set args [list "" result:ok] }
    foreach line $args { fe::send $line }
}

proc fe::ended {} {
    variable chan
    return [eof $chan]
}

# Tests that read the transcript: each probe_bindings report printed as a
# line "bindings: Name Value ...".
proc fe::print_bindings {} {
    proc ::probe_bindings {args} { puts "bindings: $args"; return "" }
}

# Runs goals (a list of goal texts) as one conjunction, for building a
# fixture model; prints "building failed" when it does not answer exit.
# With `drained`, the change log is emptied afterwards.
proc fe::build {goals {then {}}} {
    if {[fe::call "([join $goals {, }])"] ne "exit"} { puts "building failed" }
    if {$then eq "drained"} {
        while {[fe::call "fetch_update(_)"] eq "exit"} {}
    }
}

# Goals that build model pieces for fe::build: a component of a class in
# node00001, captioned name, with its implicit function node fn joined to
# it by the influence arc; an influence arc from one node to another.
proc fe::component {node fn arc class name} {
    return [list "is_new_part_of($node, node00001)" "has_new_class($node, $class)"\
        "has_new_class_refinement($node, of(name, $name))"\
        "is_new_part_of($fn, node00001)" "has_new_class($fn, function)"\
        "is_new_connector($arc, from($fn) to $node)" "has_new_type($arc, influence)"]
}
proc fe::feeds {arc from to} {
    return [list "is_new_connector($arc, from($from) to $to)" "has_new_type($arc, influence)"]
}

# Each probe_bindings report kept, unprinted, for fe::run.
proc fe::record_bindings {} {
    proc ::probe_bindings {args} { set fe::last_bindings $args; return "" }
}

# Runs each goal of a list (its line breaks joined) and prints its answer,
# preceded by the bindings probe_bindings reported for it, every unbound
# variable written as _.
proc fe::run {goals} {
    variable last_bindings
    fe::record_bindings
    foreach goal $goals {
        set goal [regsub -all {\s*\n\s*} $goal " "]
        set last_bindings {}
        set answer [fe::call $goal]
        if {$answer eq "exit" && $last_bindings ne {}} {
            puts "bindings: [regsub -all {_[0-9]+} $last_bindings _]"
        }
        puts [regsub -all {_[0-9]+} $answer _]
    }
}

# Runs one goal (its line breaks joined) and prints its answer and the
# bindings probe_bindings reported for it, every fresh variable written as
# _; a filter, when given, is a command that rewrites the printed line.
proc fe::show {goal {filter {}}} {
    variable bindings
    proc ::probe_bindings {args} { set ::fe::bindings $args; return "" }
    set bindings {}
    set line [fe::call [regsub -all {\s*\n\s*} $goal " "]]
    regsub -all {([\[|, (])_[0-9]+} $bindings {\1_} shown
    set shown [string trimright "$line $shown"]
    if {$filter ne ""} { set shown [{*}$filter $shown] }
    puts $shown
}

# Closes the engine's input and waits for it to end; returns its exit status.
proc fe::finish {} {
    variable chan
    catch {chan close $chan write}
    while {[gets $chan raw] >= 0} { fe::note "> $raw" }
    return [fe::reap]
}

# Holds every node and arc identifier but those named through the pairs
# of a session file being replayed into a model no window shows, so that
# the engine has no fresh identifier left whatever its counters say.
proc fe::hold_every_identifier {{free {}}} {
    set pairs {}
    for {set n 0} {$n < 65535} {incr n} {
        foreach id [list [format node%05d $n] [format arc%05d $n]] {
            if {$id ni $free} { lappend pairs x-$id }
        }
    }
    fe::call "assertz(running_session(elsewhere, none, \[[join $pairs ,]\]))"
}

# Ends the engine with SIGKILL, as a crash would, and waits for it.  The
# folders made for it stay, so that the next fe::start finds what it left
# there; fe::finish or fe::reap of the last engine removes them.  Returns
# the engine's status ("killed SIGKILL").
proc fe::kill {} {
    variable chan
    exec kill -KILL {*}[pid $chan]
    set status ""
    if {[catch {close $chan} message options]} {
        set code [dict get $options -errorcode]
        if {[lindex $code 0] eq "CHILDKILLED"} { set status "killed [lindex $code 2]" }
    }
    set chan ""
    return $status
}

# Waits for an engine that ends by itself; returns its exit status.
proc fe::reap {} {
    variable chan
    fconfigure $chan -blocking 1
    while {[gets $chan raw] >= 0} { fe::note "> $raw" }
    set status 0
    if {[catch {close $chan} message options]} {
        set code [dict get $options -errorcode]
        if {[lindex $code 0] eq "CHILDSTATUS"} {
            set status [lindex $code 2]
        } elseif {[lindex $code 0] eq "CHILDKILLED"} {
            set status "killed [lindex $code 2]"
        }
    }
    set chan ""
    # The folders this front end made for the engine go with it.
    variable made_base
    if {$made_base ne ""} {
        file delete -force $made_base
        set made_base ""
    }
    return $status
}

# TEXT with each PATH of the pairs given written as its NAME, wherever a
# command or an answer shows it: as it is or in the engine's internal text,
# each with its blanks as they are or escaped by one or two levels of Tcl
# quoting.
proc fe::name_paths {text args} {
    set map {}
    foreach {path name} $args {
        foreach form [list $path [string map [list X XNW \u00e9 X9b] $path]] {
            lappend map [string map [list " " "\\\\ "] $form] $name [string map [list " " "\\ "] $form] $name \
                $form $name
        }
    }
    return [string map $map $text]
}

# The model text ryn_save/5 writes of MODEL, through the scratch file
# PATH (removed after), with each node named by its caption as <caption>,
# each arc by its ends as <from-to> and the model's own name (in its
# properties, else the first desktopN of the text) as TOP, so
# that texts of one model made by different engines compare equal; "" when
# the save fails.
proc fe::text_by_captions {model path} {
    if {[fe::call "ryn_save('$path', $model, d, no, yes)"] ne "exit"} { return "" }
    set f [open $path rb]; set text [read $f]; close $f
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
    set text [join $lines \n]
    if {![regsub {(properties\(\[(?:[^]]*,)?)name-[^],]+} $text {\1name-TOP} text]} {
        regsub {name-desktop[0-9]*} $text {name-TOP} text
    }
    return $text
}

# Defines a front-end command that records its call in fe::calls and
# answers RESULT; with -error or -slipup it answers that way instead.
proc fe::stub {name args} {
    set mode result
    if {[lindex $args 0] in {-error -slipup}} {
        set mode [string range [lindex $args 0] 1 end]
        set args [lrange $args 1 end]
    }
    set result [lindex $args 0]
    proc ::$name {args} [list fe::stubbed $name $mode $result]
}

proc fe::stubbed {name mode result} {
    variable calls
    lappend calls [linsert [uplevel 1 {set args}] 0 $name]
    switch -- $mode {
        error { return -code error $result }
        slipup { return -code error -errorcode SLIPUP $result }
    }
    return $result
}

# The start-up handshake: five elements, as the real front end gives them.
proc ControlDraw {identity} {
    lappend fe::calls [list ControlDraw $identity]
    return [list $fe::version $fe::tmpdir $fe::prefsdir $fe::startfile {}]
}

# The first model's window: the session start asks for it, and the front
# end has the engine make it while the command waits, answering the
# commands sent meanwhile as a plain front end would (see fe::quietly).
proc MakeDesktopNode {} {
    fe::quietly { fe::call "tk_make_desktop_node(0)" }
    return $::fromProlog
}

# Runs SCRIPT with the commands the engine sends answered as a plain front
# end answers them, whatever the test script defined: the front end's own
# commands work as ever, the canvas colour is #e0e0e0, a native name is
# the path itself, and anything else is answered empty (the probe's reports of bindings included).  Nothing is
# recorded for the script's stubs.
proc fe::quietly {script} {
    set hidden {}
    foreach command [info procs ::*] {
        set name [namespace tail $command]
        if {$name ni $fe::own_commands} {
            rename ::$name ::fe::hidden_$name
            lappend hidden $name
        }
    }
    rename ::unknown ::fe::quiet_unknown
    proc ::unknown {args} {
        switch -- [lindex $args 0] {
            CanvasDefBG { return "#e0e0e0" }
            GetSystemName { return "\"[lindex $args 1]\"." }
        }
        return ""
    }
    try {
        uplevel 1 $script
    } finally {
        rename ::unknown {}
        rename ::fe::quiet_unknown ::unknown
        foreach name $hidden { rename ::fe::hidden_$name ::$name }
    }
}

# A model's window: the front end makes it under the name the engine
# gives and answers that name.
proc MainWindowDraw {top name args} { return $name }

# The rest of the session start: the front end's answers are not used.
proc FixSize {window} { return "" }
proc RunIfPackage {} { return "" }

# The canvases take the default cursor, which the session start sets with
# the first editing mode; the answer is not used.
proc UpdateCursors {cursor} { return "" }

# Sets a global variable of the front end, or one element of a global
# array when KEY is "(element)".
proc AttackGlobalVariable {name key value} {
    if {$key eq ""} {
        set ::$name $value
    } else {
        set ::$name$key $value
    }
}

# Questions: the user presses the first button offered, unless the script
# redefines Query.
proc Query {message icon parent extra buttons} {
    lappend fe::calls [list Query $message $icon $parent $extra $buttons]
    return [lindex $buttons 0]
}

# Folder listings come sorted, so that whatever walks them does so in a
# known order.
rename ::glob ::fe::tcl_glob
proc glob {args} {
    return [lsort [fe::tcl_glob {*}$args]]
}

# Builds: compile_c compiles DIR/model.cpp with g++ against the stand-in
# run-time of the build (build/runtime) into DIR/model<N>.so, N counting
# the programs this front end has built (the options in
# fe::compile_options), and answers N; when g++ fails it
# answers -1 and keeps g++'s messages in fe::compile_messages.  The
# libraries named go on the command line after the source.  The source of
# each numbered program is kept beside it, as DIR/model<N>.cpp.
proc compile_c {dir libraries flag} {
    lappend fe::calls [list compile_c $dir $libraries $flag]
    set n [incr fe::programs]
    set library [file join $dir model$n.so]
    set command [list g++ -std=c++20 {*}$fe::compile_options -shared -fPIC -I [file join $fe::build_dir runtime] \
                     [file join $dir model.cpp] {*}$libraries -o $library]
    if {[catch {exec {*}$command 2>@1} message]} {
        set fe::compile_messages $message
        return -1
    }
    set fe::compile_messages ""
    file copy -force [file join $dir model.cpp] [file join $dir model$n.cpp]
    return $n
}

# The runner of a program, as a command prefix: model-runner for a shared
# library, run_model.tcl for a Tcl program; fe::run_prefix goes in front
# (an environment for a sanitizer's run-time, say).
proc fe::runner {language program} {
    if {$language eq "tcl"} {
        return [list {*}$fe::run_prefix tclsh [file join $fe::build_dir runtime run_model.tcl] $program]
    }
    return [list {*}$fe::run_prefix [file join $fe::build_dir bin model-runner] $program]
}

# load_dll loads the program into its runner, which evaluates its set-up
# phase; the program is remembered as the model's loaded program.  "0"
# when that fails.
proc load_dll {top language dir program model extras} {
    lappend fe::calls [list load_dll $top $language $dir $program $model $extras]
    if {$language eq "tcl"} {
        set file [file join $dir model.tcl]
    } else {
        set file [file join $dir model$program.so]
    }
    set runner [fe::runner $language $file]
    if {![file exists $file] || [catch {exec {*}$runner 1 0 2>@1}]} { return 0 }
    set fe::loaded($model) $runner
    return 1
}

# Runs the program loaded for MODEL for STEPS steps of DT, printing the
# values that each caption names; returns the runner's lines, or the error
# of a failed run.
proc fe::run_loaded {model dt steps args} {
    return [exec {*}$fe::loaded($model) $dt $steps {*}$args 2>@1]
}

# Numbers in equation text: the longest number at the start of SAMPLE
# (digits with an optional fraction and exponent, or a full stop and
# digits) in normal form, a blank, and the count of characters it took.
# Integers come back as plain decimals, other numbers as floats with a
# digit on each side of the point.
proc EatNumber {sample} {
    lappend fe::calls [list EatNumber $sample]
    set pattern {^(?:[0-9]+(\.[0-9]+)?|\.[0-9]+)([eE][-+]?[0-9]+)?}
    if {![regexp $pattern $sample taken fraction exponent]} {
        return -code error "no number at the start of \"$sample\""
    }
    if {$fraction eq "" && $exponent eq "" && [string index $taken 0] ne "."} {
        set normal [string trimleft $taken 0]
        if {$normal eq ""} { set normal 0 }
    } else {
        scan $taken %g normal
        if {[string match -nocase *inf* $normal]} {
            return -code error "number out of range: $taken"
        }
        # Tcl writes 1e+20 for 1.0e20: the point and a digit go back in.
        if {[string first . $normal] < 0} {
            regsub {^([-0-9]+)} $normal {\1.0} normal
        }
    }
    return "$normal [string length $taken]"
}

# Console front end: answers every command of the front end's own with an
# empty result, and shows each exchange.  Each window it is asked to draw
# gets a command of its name that answers as an empty canvas would: nothing
# is found, tagged or deleted.  Its windows hold no caption that a person
# could have typed into, nor one with the focus.
proc fe::console_unknown {args} {
    return ""
}

proc fe::console_window {top name args} {
    proc ::$name {args} { return "" }
    return $name
}

proc fe::console_caption {w element} {
    return /no_caption/
}

proc fe::console_focus {w} {
    return 0
}

proc fe::console {engine input} {
    set fe::echo 1
    rename ::unknown ::fe::tcl_unknown
    proc ::unknown {args} {
        if {[llength [info commands ::[lindex $args 0]]] == 0 &&
            [string is upper [string index [lindex $args 0] 0]]} {
            return [fe::console_unknown {*}$args]
        }
        uplevel 1 [list ::fe::tcl_unknown {*}$args]
    }
    rename ::MainWindowDraw {}
    proc ::MainWindowDraw {top name args} { fe::console_window $top $name {*}$args }
    proc ::GetText {w element} { fe::console_caption $w $element }
    proc ::GetEdit {w} { fe::console_focus $w }
    fe::start $engine
    while {![fe::ended] && [gets $input goal] >= 0} {
        set goal [string trim $goal]
        if {$goal eq "" || [string index $goal 0] eq "#"} continue
        fe::call $goal
    }
    return [fe::finish]
}

# The commands of the front end itself, as opposed to those a test script
# defines.
set fe::own_commands [lmap command [info procs ::*] { namespace tail $command }]

# The folder of the front end's files, where scripts find modeller.tcl
# and the other shared pieces.
set fe::home [file dirname [file normalize [info script]]]

if {[info exists argv0] && [file tail $argv0] eq "frontend.tcl"} {
    lassign $argv mode engine file
    switch -- $mode {
        script {
            set ::ENGINE $engine
            try {
                source $file
            } finally {
                fe::remove_run_folders
            }
        }
        visual {
            set ::ENGINE $engine
            source [file join $fe::home visual_canvas.tcl]
            set failed [catch {uplevel #0 [list source $file]} message]
            if {$failed} { puts stderr $::errorInfo }
            fe::remove_run_folders
            exit $failed
        }
        console {
            set input stdin
            if {$file ne ""} { set input [open $file r] }
            set status [fe::console $engine $input]
            fe::remove_run_folders
            exit [expr {[string is integer -strict $status] ? $status : 1}]
        }
        default {
            puts stderr "usage: tclsh frontend.tcl script|console ENGINE ?FILE?, wish frontend.tcl visual ENGINE SCRIPT"
            exit 2
        }
    }
}
