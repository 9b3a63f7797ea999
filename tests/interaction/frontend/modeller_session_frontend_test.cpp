// A modeller's whole session on real canvases: the visual test front end
// played as a person at the screen (tests/frontend/modeller.tcl) builds a
// model by gestures only, enters its equations through the dialog, moves,
// deletes, undoes and redoes, saves it, opens it in a fresh engine and
// builds and runs it.  After every gesture the canvas is read back against
// the model the window shows; every disagreement is printed.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `step WHAT SCRIPT` runs the gesture, then checks the canvas ($c) against
// the model ($m) and prints WHAT with the faults found since the last
// step.  `model_text` is the model's text as the probe writes it.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set person::pictures $::pictures
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    array set fe::message {compartment_abbrev C variable_abbrev V flow_abbrev F}
    # The run's own folder, which goes when the script ends.
    set models [fe::run_folder models-X\u00e9]
    # The installation's function library defines the day, the unit of
    # time that flows are per.
    set ::VORELA_PATH [file join $models install]
    file mkdir [file join $::VORELA_PATH Functions]
    set f [open [file join $::VORELA_PATH Functions units.pl] w]
    puts $f "baseline(day, day)."
    close $f
    proc step {what script} {
        uplevel 1 $script
        person::check $::c $::m $what
        puts "$what: [expr {$person::faults eq {} ? "as drawn" : "\n  [join $person::faults "\n  "]"}]"
        set person::faults {}
    }
    proc model_text {} {
        set file [file join $::models text.pl]
        fe::call "ryn_save('$file', $::m, d, no, yes)"
        set f [open $file rb]; set text [read $f]; close $f
        return $text
    }
    # The captions of what the window shows, sorted ({} for the
    # influences and clouds).
    proc names {} {
        return [lsort [lmap e [person::shown $::c $::m] { lindex $e 3 }]]
    }
)TCL";

// Two engines run one after the other. The second gets the model only from session.vrl, so the
// captions, equations and values it shows must have come through the saved file. The deletion of
// leak is done, undone and redone before saving, so the file holds the model without that flow.
TEST(ModellerSession, AModelBuiltByGesturesIsDrawnWhereTheModellerPutItAndRunsAfterSavingAndOpening) {
    // Without a virtual screen or the windowing shell no canvas can be opened. The test is then
    // reported as skipped, not as passed, and GTEST_SKIP returns here before the script is
    // started.
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    // The valves are looked for at the middle of each flow, x = (150 + 400) / 2 = 275 for move and
    // (400 + 620) / 2 = 510 for leak. The spots found are kept and used again for the influences,
    // the equations and the selection, so these gestures aim at what is really drawn.
    // person::at_turn is emptied after the refused equation, so that the later dialogs no longer
    // add to the two model texts that are compared.
    const FrontEndRun run = run_visual_front_end(prelude + R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m0 w0
        step "a new model window" {
            person::menu $w0 file new_toplevel
            lassign $person::desktop m c
        }
        foreach {name x y} {Stock 150 150 Store 400 150} {
            step "compartment $name" {
                person::tool compartment
                person::click $c $x $y
            }
            person::type $c $name
        }
        step "flow from Stock to Store" {
            person::tool flow
            person::drag_from $c 150 150 400 150
        }
        person::type $c move
        step "flow from Store out to a cloud" {
            person::tool flow
            person::drag_from $c 400 150 620 150
        }
        person::type $c leak
        foreach {name x y} {rate 275 300 k 520 300} {
            step "variable $name" {
                person::tool variable
                person::click $c $x $y
            }
            person::type $c $name
        }
        set valve(move) [person::seen $c polygon 275 150]
        set valve(leak) [person::seen $c polygon 510 150]
        # Influences start on the variables' shapes, above their captions.
        foreach {from x y to} {rate 275 294 move Stock 150 150 move k 520 294 leak} {
            step "influence from $from to $to" {
                person::tool influence
                person::drag_from $c $x $y {*}$valve($to)
            }
        }
        step "select mode" { person::mode select }
        puts "captions: [names]"

        # The model text at each turn of the dialog: a refused reply, then
        # the dialog closed.
        set person::at_turn { lappend ::texts [model_text] }
        person::type_equation [list "rate *" "" 0 {} {} {} {}]
        step "a refused equation for move" { person::double_click $c {*}$valve(move) }
        set person::at_turn ""
        puts "refused: $person::warnings, model text unchanged: [expr {[lindex $texts 0] eq [lindex $texts 1]}]"
        foreach {x y reply} [list {*}$valve(move) "rate * Stock" {*}$valve(leak) k 150 150 100 400 150 0 \
                                 275 300 0.1 520 300 2] {
            person::type_equation [list $reply "" 0 {} {} {} {}]
            step "equation $reply" { person::double_click $c $x $y }
        }
        puts "dialogs: $person::dialogs"

        step "k moved by a drag" { person::drag_from $c 520 297 560 357 }
        puts "k drawn in: [lindex [lsearch -inline -index 3 [person::shown $c $m] k] 2]"
        step "leak selected" { person::click $c {*}$valve(leak) }
        step "leak deleted" { person::menu $c edit delete }
        puts "after the deletion: [names]"
        step "deletion undone" { person::undo $c }
        puts "after undo: [names]"
        step "deletion redone" { person::redo $c }
        puts "after redo: [names]"

        set person::files [list [file join $models session.vrl]]
        step "saved" { person::menu $c file save }
        puts "saved: [file exists [file join $models session.vrl]]"
        puts "first engine: [person::quit]"

        fe::start $ENGINE
        lassign $person::desktop m c
        set person::files [list [file join $models session.vrl]]
        step "opened in a fresh engine" { person::menu $c file open }
        puts "opened: [names]"
        puts "build: [fe::call "tk_code($m, run_c, _)"]"
        puts [fe::run_loaded $m 1 3 Stock Store]
        puts "second engine: [person::quit]"
    )TCL", true, "modeller-session");
    // Checked apart from the text, since a script could print each expected line and still end
    // with an error. EXPECT lets the comparison below run too, which shows the step at which the
    // session went astray.
    EXPECT_EQ(run.status, 0);
    // The empty captions are three influences and a cloud. Deleting leak takes its cloud and the
    // influence from k along, which leaves two, while k itself stays. The drag moves k by (40,
    // 60), from (520, 300) to (560, 360), the centre of the box printed. In the run, move takes
    // 0.1 * Stock each step: 100, 90, 81, 72.9, and Store gains the same amounts, so the two add
    // up to 100. The long decimals are the doubles printed in full, so a change in the order of
    // the arithmetic could alter them.
    EXPECT_EQ(run.output,
              "a new model window: as drawn\n"
              "compartment Stock: as drawn\n"
              "compartment Store: as drawn\n"
              "flow from Stock to Store: as drawn\n"
              "flow from Store out to a cloud: as drawn\n"
              "variable rate: as drawn\n"
              "variable k: as drawn\n"
              "influence from rate to move: as drawn\n"
              "influence from Stock to move: as drawn\n"
              "influence from k to leak: as drawn\n"
              "select mode: as drawn\n"
              "captions: {} {} {} {} Stock Store k leak move rate\n"
              "a refused equation for move: as drawn\n"
              "refused: bad_syntax, model text unchanged: 1\n"
              "equation rate * Stock: as drawn\n"
              "equation k: as drawn\n"
              "equation 100: as drawn\n"
              "equation 0: as drawn\n"
              "equation 0.1: as drawn\n"
              "equation 2: as drawn\n"
              "dialogs: {move exit} {move exit} {leak exit} {Stock exit} {Store exit} {rate exit} {k exit}\n"
              "k moved by a drag: as drawn\n"
              "k drawn in:  552.5  352.5  567.5  367.5\n"
              "leak selected: as drawn\n"
              "leak deleted: as drawn\n"
              "after the deletion: {} {} Stock Store k move rate\n"
              "deletion undone: as drawn\n"
              "after undo: {} {} {} {} Stock Store k leak move rate\n"
              "deletion redone: as drawn\n"
              "after redo: {} {} Stock Store k move rate\n"
              "saved: as drawn\n"
              "saved: 1\n"
              "first engine: 0\n"
              "opened in a fresh engine: as drawn\n"
              "opened: {} {} Stock Store k move rate\n"
              "build: exit\n"
              "0 100 0\n"
              "1 90 10\n"
              "2 81 19\n"
              "3 72.900000000000006 27.100000000000001\n"
              "second engine: 0\n");
}

// Every way a gesture adds a box: a press in add mode (a text box too),
// the Edit menu's add entry at a context press, a compartment pressed onto a cloud, and the
// cloud a deletion leaves at the cut end of a flow; each is drawn where the
// model puts it, with its caption, and the caption is the one in editing
// where the addition starts caption editing.  The cloud that replaces the
// end of a flow cut at a submodel's border is drawn inside the submodel.
TEST(ModellerSession, EveryWayOfAddingABoxDrawsItInTheWindow) {
    // Needs the same screen tools as the session above and is skipped in the same way without
    // them.
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    // `editing` reads the text of the canvas item that has the keyboard focus, or "nothing" if
    // there is none, so it must be asked before the next gesture moves the focus. The note's text
    // is read only after the flow has been drawn, so it is what stayed on the canvas after typing.
    // The elements shown are listed just before the deletion; whatever is shown afterwards and is
    // not in that list was made by the deletion.
    const FrontEndRun run = run_visual_front_end(prelude + R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        proc editing {} {
            set item [$::c focus]
            return [expr {$item eq "" ? "nothing" : [$::c itemcget $item -text]}]
        }
        step "compartment added by a press" {
            person::tool compartment
            person::click $c 150 150
        }
        puts "  in editing: [editing]"
        step "variable added through the Edit menu" {
            person::mode select
            person::context_menu $c 300 300 variable
        }
        puts "  in editing: [editing]"
        step "text box added by a press" {
            person::tool text
            person::click $c 600 500
        }
        person::type $c "a note"
        step "flow out to a cloud" {
            person::tool flow
            person::drag_from $c 150 150 450 150
        }
        puts "  text: [$c itemcget [$c find closest 600 500] -text]"
        set cloud [person::seen $c oval 450 150]
        step "compartment pressed onto the cloud" {
            person::tool compartment
            person::click $c {*}$cloud
        }
        puts "  in editing: [editing]"
        step "submodel" {
            person::tool submodel
            person::drag_from $c 100 250 400 450
        }
        step "compartment in the submodel" {
            person::tool compartment
            person::click $c 250 350
        }
        step "compartment outside" {
            person::tool compartment
            person::click $c 600 350
        }
        step "flow out of the submodel" {
            person::tool flow
            person::drag_from $c 250 350 600 350
        }
        set before [lmap e [person::shown $c $m] { lindex $e 0 }]
        step "the compartment outside deleted" {
            person::mode select
            person::click $c 600 350
            person::menu $c edit delete
        }
        foreach e [person::shown $c $m] {
            if {[lindex $e 0] ni $before} {
                puts "  new: [dict get [person::ask "find_type([lindex $e 0], T)"] T] at [lindex $e 2]"
            }
        }
        person::quit
    )TCL");
    // This script ends with person::quit and does not print its answer, so the status is the only
    // sign here of a run that ended badly after its last line.
    EXPECT_EQ(run.status, 0);
    // C1, V1 and C2 are the abbreviations from the prelude's message table with a number; the
    // compartment pressed onto the cloud is the second of its kind. The single "new" line shows
    // that the deletion adds one element to the window and no other. The cloud's box has its
    // centre at (380, 350): on the line of the flow, which ran at y = 350 from x = 250 to 600, and
    // 20 units inside the submodel's right edge at x = 400.
    EXPECT_EQ(run.output,
              "compartment added by a press: as drawn\n"
              "  in editing: C1\n"
              "variable added through the Edit menu: as drawn\n"
              "  in editing: V1\n"
              "text box added by a press: as drawn\n"
              "flow out to a cloud: as drawn\n"
              "  text: a note\n"
              "compartment pressed onto the cloud: as drawn\n"
              "  in editing: C2\n"
              "submodel: as drawn\n"
              "compartment in the submodel: as drawn\n"
              "compartment outside: as drawn\n"
              "flow out of the submodel: as drawn\n"
              "the compartment outside deleted: as drawn\n"
              "  new: cloud at  367.5  337.5  392.5  362.5\n");
}

}  // namespace
}  // namespace eng::testing
