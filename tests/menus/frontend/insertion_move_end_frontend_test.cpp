// Edit > paste and Model > Insert whose move end raises, played by the
// modeller at the screen on real canvases (tests/frontend/modeller.tcl):
// the front end fails the AlterModel that the move end sends once the
// material is placed.  The insertion is taken back whole, as a deletion
// whose move end raises is: the model and the canvas are as before the
// command, and what waited for the next move end before it (a resize of
// the window) stays pending, for the next move to record alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"

namespace eng::testing {

namespace {

struct RefusedInsertion {
    const char* name;
    const char* menu;  // the command's menu and item
    const char* item;
    bool resized;  // the window resized before the command
};

void PrintTo(const RefusedInsertion& k, std::ostream* out) { *out << k.name; }

class AnInsertionWhoseMoveEndRaises : public ::testing::TestWithParam<RefusedInsertion> {};

// The scene of a flow into a submodel S with a variable beside it
// (flow_across_a_submodel).  The person selects S and copies it, which the
// paste brings back; the model text of two variables is what Model >
// Insert brings.  After the refused move end the person reads back the
// model text, what is pending and the canvas; then adds a variable and
// reads which elements its undo step adds (the variable and its function
// alone) and what it holds of the resize; then undoes it.
TEST_P(AnInsertionWhoseMoveEndRaises, IsTakenBackAndWhatWaitedGoesWithTheNextMove) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const RefusedInsertion& k = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_checks + "set menu " + k.menu + "\nset item " + k.item + "\nset resized " +
            (k.resized ? "1" : "0") + alter_model_refused_once + R"TCL(
        set inserted [file join $models inserted.pl]
        set f [open $inserted wb]
        puts $f "source(program='RYN',version= 10.8,date=d).\n"
        puts $f "roots(\[node00001,node00002,node00003,node00004\]).\n"
        puts $f "properties(\[fill_colour-'#e0e0e0',name-inserted\]).\n"
        puts $f "node(node00001,variable,\[\],\[complete=true,name=rate\],\[caption_offset=\[0,0\],centre=\[40,40\]\])."
        puts $f "node(node00002,function,\[\],\[complete=false,name=function_of_rate\],\[\])."
        puts $f "node(node00003,variable,\[\],\[complete=true,name=level\],\[caption_offset=\[0,0\],centre=\[120,40\]\])."
        puts $f "node(node00004,function,\[\],\[complete=false,name=function_of_level\],\[\]).\n"
        puts $f "arc(arc00001,node00002,node00001,influence,\[attached=\[\],name=influence1\],\[\])."
        puts $f "arc(arc00002,node00004,node00003,influence,\[attached=\[\],name=influence2\],\[\])."
        close $f
        lappend person::files $inserted
        )TCL" + flow_across_a_submodel + R"TCL(
        person::click $c 405 355
        person::menu $c edit copy
        person::click $c 600 100
        set unresized [model_text]
        if {$resized} { person::send "tk_resize_top_win('$c', 1000, 700)" }
        set waited [pending]
        set before [model_text]
        set refuse 1
        person::menu $c $menu $item
        puts "refused: [string map [list $c W] [answers]]"
        puts "after: step [step], pending as it waited [expr {[pending] eq $waited}],\
              the model text as before [expr {[model_text] eq $before}], [checked refused]"
        person::tool variable
        person::click $c 300 100
        set slot [expr {[step] - 1}]
        puts "next move: step [step], pending [pending],\
              the step adds [in_step $slot "add(node_refinement(_, name, X))"],\
              resize [in_step $slot "add(graphical_info($m, bounding_box, X))"] [answers]"
        person::undo $c
        puts "undone: step [step], the model text before the wait [expr {[model_text] eq $unresized}],\
              [checked undone] [answers]"
        fe::finish
    )TCL",
        true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("refused: tk_menu('W', ") + k.menu + ", " + k.item +
                              ") answered {cannot mark the model altered} calling tk_menu('W', " + k.menu + ", " +
                              k.item +
                              ").\n"
                              "after: step 6, pending as it waited 1, the model text as before 1, as drawn\n"
                              "next move: step 7, pending [], the step adds [variable_abbrev2,function_abbrev6], resize " +
                              (k.resized ? "[[0,0,1000,700]]" : "[]") +
                              " exit\n"
                              "undone: step 6, the model text before the wait 1, as drawn exit\n");
}

INSTANTIATE_TEST_SUITE_P(PasteAndInsert, AnInsertionWhoseMoveEndRaises,
                         ::testing::Values(RefusedInsertion{"PasteWithNothingWaiting", "edit", "paste", false},
                                           RefusedInsertion{"PasteWithAResizeWaiting", "edit", "paste", true},
                                           RefusedInsertion{"InsertWithAResizeWaiting", "model", "insert", true}),
                         [](const ::testing::TestParamInfo<RefusedInsertion>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace eng::testing
