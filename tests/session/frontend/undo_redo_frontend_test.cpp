// Undo and redo end to end: the probe, driven by the test front end, makes
// moves in a model with a log; the model text ryn_save/5 writes before a
// move, after it, after Undo and after Redo is compared exactly, and the
// log gains one record per step.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `call GOAL` sends the goal, its line breaks joined; `show GOAL` prints
// the answer and its bindings; `text_of MODEL` is the model text
// ryn_save/5 writes; `last_log N` prints the last N lines of the log.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call [regsub -all {\s*\n\s*} $goal " "]]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line $bindings"]
    }
    proc call {goal} { return [fe::call [regsub -all {\s*\n\s*} $goal " "]] }
    proc read_file {path} { set f [open $path rb]; set t [read $f]; close $f; return $t }
    proc last_log {n} {
        set lines [split [string trimright [read_file [file join $fe::prefsdir m.vrx]] \n] \n]
        foreach line [lrange $lines end-[expr {$n - 1}] end] { puts "  | $line" }
    }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc MakeDesktopNode {} { fe::call "tk_make_desktop_node(1)"; return $::fromProlog }
    proc AttackGlobalVariable {name key value} { set ::$name $value }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} { return ok }
    fe::stub AlterModel ""
    fe::stub UpdateAbility ""
    fe::stub FillProgressBox ""
    proc text_of {model} {
        set path [file join $fe::prefsdir text.pl]
        if {[fe::call "ryn_save('$path', $model, d, no, yes)"] ne "exit"} { return "" }
        set text [read_file $path]
        file delete $path
        return $text
    }
    fe::start $::ENGINE
    call {make_desktop(_, _)}
    call "clear_autosave(node00000, '$fe::prefsdir/m.vrl')"
    call {(make_node(node00000, variable, A), A has_new_graphical_attribute centre of [10, 10],
           A has_changed_class_refinement name of a, finish_move(node00000, 1))}
)TCL";

// Puts a test's script between the prelude, which starts the engine and makes the variable a
// (node00001) as a first finished move, and a line that finishes the front end. So every script
// starts with one move already made, and its expected text ends with the status line.
std::string run(const std::string& script) {
    // Tcl runs the bracketed fe::finish before puts prints, so the status comes after all other
    // output and tells of a front end already finished. The script must end its last command with
    // a line break, or this puts would become part of it.
    const FrontEndRun result = run_front_end(prelude + script + "puts \"status [fe::finish]\"\n", true);
    // EXPECT, not ASSERT, because the function returns a value: on a bad status the output still
    // goes back, and the caller's comparison shows how far the script came.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The prelude's move fills slot 1 of the ring and the move made here slot 2, so current and last
// both stand at 3. Undo takes current back to 2 and leaves last at 3, the `C 2 L 3` printed, and
// Redo goes forward again. Each step appends its own record to the log and takes none away: the
// one for Undo has remove for each add of the move, the one for Redo has the adds again, in the
// same order.
TEST(UndoRedoFrontEnd, AMoveAddingAVariableWithAnInfluenceIsTakenBackAndMadeAgainToTheLetter) {
    // The `text` check comes first because text_of gives an empty string when ryn_save does not
    // answer exit: it shows that `before` holds the variable a, so `undone` compares with a real
    // model text. A connection names the end of its link first: from node00001 to B becomes
    // connection(node00002,node00001,arc00001).
    EXPECT_EQ(run(R"TCL(
        set before [text_of node00000]
        puts "text: [expr {[string match {*node(node00001,variable,*name=a*} $before]}]"
        call {(make_node(node00000, variable, B), B has_new_graphical_attribute centre of [60, 10],
               B has_changed_class_refinement name of b,
               L is_new_connector from node00001 to B, L has_new_type influence, finish_move(node00000, 1))}
        set after [text_of node00000]
        puts "moved: [expr {$after ne $before}]"
        show {go_back(node00000)}
        puts "undone: [expr {[text_of node00000] eq $before}]"
        show {(saved_state(node00000, current, C), saved_state(node00000, last, L))}
        last_log 1
        show {go_forward(node00000)}
        puts "redone: [expr {[text_of node00000] eq $after}]"
        last_log 2
    )TCL"),
              "text: 1\n"
              "moved: 1\n"
              "exit\n"
              "undone: 1\n"
              "exit C 2 L 3\n"
              "  | [remove(is_arc(arc00001)),remove(is_node(node00002)),remove(arc_type(arc00001,influence)),"
              "remove(node_class(node00002,variable)),remove(subsystem(node00000,node00002)),"
              "remove(connection(node00002,node00001,arc00001)),remove(graphical_info(node00002,centre,[60,10])),"
              "remove(node_refinement(node00002,name,b))].\n"
              "exit\n"
              "redone: 1\n"
              "  | [remove(is_arc(arc00001)),remove(is_node(node00002)),remove(arc_type(arc00001,influence)),"
              "remove(node_class(node00002,variable)),remove(subsystem(node00000,node00002)),"
              "remove(connection(node00002,node00001,arc00001)),remove(graphical_info(node00002,centre,[60,10])),"
              "remove(node_refinement(node00002,name,b))].\n"
              "  | [add(is_arc(arc00001)),add(is_node(node00002)),add(arc_type(arc00001,influence)),"
              "add(node_class(node00002,variable)),add(subsystem(node00000,node00002)),"
              "add(connection(node00002,node00001,arc00001)),add(graphical_info(node00002,centre,[60,10])),"
              "add(node_refinement(node00002,name,b))].\n"
              "status 0\n");
}

// Three moves are in the ring at the end: a from the prelude, b with its influence, and the
// deletion, so current stands at 4 after the Redo. The first three of the four go_back calls take
// it to 3, 2 and 1; the fourth finds nothing to undo, yet succeeds and leaves `C 1`.
TEST(UndoRedoFrontEnd, DeletingAComponentWithItsLinksIsUndoneAndRedoneExactly) {
    // `deleted` needs the name of a to be absent as well as a changed text. `empty` looks for the
    // name of anything, so it holds only when the prelude's own move is undone too.
    EXPECT_EQ(run(R"TCL(
        call {(make_node(node00000, variable, B), B has_new_graphical_attribute centre of [60, 10],
               B has_changed_class_refinement name of b,
               L is_new_connector from node00001 to B, L has_new_type influence, finish_move(node00000, 1))}
        set before [text_of node00000]
        show {(fast_delete(node00001), finish_move(node00000, 1))}
        set after [text_of node00000]
        puts "deleted: [expr {$after ne $before && ![string match *name=a* $after]}]"
        show {go_back(node00000)}
        puts "undone: [expr {[text_of node00000] eq $before}]"
        show {go_forward(node00000)}
        puts "redone: [expr {[text_of node00000] eq $after}]"
        show {(go_back(node00000), go_back(node00000), go_back(node00000), go_back(node00000),
               saved_state(node00000, current, C))}
        puts "empty: [expr {![string match *name=* [text_of node00000]]}]"
    )TCL"),
              "exit\n"
              "deleted: 1\n"
              "exit\n"
              "undone: 1\n"
              "exit\n"
              "redone: 1\n"
              "exit C 1\n"
              "empty: 1\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
