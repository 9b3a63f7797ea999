// A modeller's whole session on real canvases: the visual test front end
// played as a person at the screen (tests/frontend/modeller.tcl) builds a
// model by gestures only, enters its equations through the dialog, moves,
// deletes, undoes and redoes, saves it, opens it in a fresh engine and
// builds and runs it.  After every gesture the canvas is read back against
// the model the window shows; every disagreement is printed.
#include <gtest/gtest.h>

#include <filesystem>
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
    set models [file join $::env(TMPDIR) models-X\u00e9]
    file mkdir $models
    proc step {what script} {
        uplevel 1 $script
        person::check $::c $::m $what
        puts "$what: [expr {$person::faults eq {} ? "as drawn" : [join $person::faults "\n  "]}]"
        set person::faults {}
    }
    proc model_text {} {
        set file [file join $::models text.pl]
        fe::call "ryn_save('$file', $::m, d, no, yes)"
        set f [open $file rb]; set text [read $f]; close $f
        return $text
    }
    proc names {} {
        return [lsort [lmap e [person::shown $::c $::m] { lindex $e 3 }]]
    }
)TCL";

TEST(ModellerSession, AModelBuiltByGesturesIsDrawnWhereTheModellerPutItAndRunsAfterSavingAndOpening) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const std::filesystem::path pictures = std::filesystem::path(TEST_PICTURES) / "modeller-session";
    std::filesystem::remove_all(pictures);
    const FrontEndRun run = run_visual_front_end("set ::pictures {" + pictures.string() + "}\n" + prelude + R"TCL(
        fe::start $ENGINE
        lassign $::fromProlog m0 w0
        step "a new model window" {
            person::menu $w0 file new_toplevel
            lassign $::fromProlog m c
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
        foreach {from x y to} {rate 275 300 move Stock 150 150 move k 520 300 leak} {
            step "influence from $from to $to" {
                person::tool influence
                person::drag_from $c $x $y {*}$valve($to)
            }
        }
        step "select mode" { person::mode select }
        puts "captions: [names]"

        set before [model_text]
        person::type_equation [list "rate *" "" 0 {} {} {} {}]
        step "a refused equation for move" { person::double_click $c {*}$valve(move) }
        puts "refused: $person::warnings, model text unchanged: [expr {[model_text] eq $before}]"
        foreach {x y reply} [list {*}$valve(move) "rate * Stock" {*}$valve(leak) k 150 150 100 400 150 0 \
                                 275 300 0.1 520 300 2] {
            person::type_equation [list $reply "" 0 {} {} {} {}]
            step "equation $reply" { person::double_click $c $x $y }
        }
        puts "dialogs: $person::dialogs"

        step "k moved by a drag" { person::drag_from $c 520 300 560 360 }
        step "Store selected" { person::click $c 400 150 }
        step "Store deleted" { person::menu $c edit delete }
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
        lassign $::fromProlog m c
        set person::files [list [file join $models session.vrl]]
        step "opened in a fresh engine" { person::menu $c file open }
        puts "opened: [names]"
        puts "build: [fe::call "tk_code($m, run_c, _)"]"
        puts [fe::run_loaded $m 1 3 Stock]
        puts "second engine: [person::quit]"
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

// Every way a gesture adds a box: a press in add mode, the Edit menu's add
// entry at a context press, a compartment pressed onto a cloud, and the
// cloud a deletion leaves at the cut end of a flow; each is drawn where the
// model puts it, with its caption, and the caption is the one in editing
// where the addition starts caption editing.
TEST(ModellerSession, EveryWayOfAddingABoxDrawsItInTheWindow) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end("set ::pictures {}\n" + prelude + R"TCL(
        fe::start $ENGINE
        lassign $::fromProlog m c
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
            person::click $c 300 300 2
            person::menu $c edit variable
        }
        puts "  in editing: [editing]"
        step "flow out to a cloud" {
            person::tool flow
            person::drag_from $c 150 150 450 150
        }
        set cloud [person::seen $c oval 450 150]
        step "compartment pressed onto the cloud" {
            person::tool compartment
            person::click $c {*}$cloud
        }
        puts "  in editing: [editing]"
        step "the first compartment deleted" {
            person::mode select
            person::click $c 150 150
            person::menu $c edit delete
        }
        puts "  shown: [lsort [lmap e [person::shown $c $m] { dict get [person::ask "find_type([lindex $e 0], T)"] T }]]"
        person::quit
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace eng::testing
