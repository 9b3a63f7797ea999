// Edit > delete and cut whose move end raises, played by the modeller at
// the screen on real canvases (tests/frontend/modeller.tcl): the front end
// fails the AlterModel that the move end sends once the deletion is made.
// The deletion is taken back, as a deletion that raises takes itself
// back: the model and the canvas are as before the command, and what
// waited for the next move end before it (a resize of the window) stays
// pending, for the next move to record alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"

namespace eng::testing {
namespace {

struct RefusedMoveEnd {
    const char* name;
    const char* item;  // the Edit menu's item
    bool resized;      // the window resized before the command
};

void PrintTo(const RefusedMoveEnd& k, std::ostream* out) { *out << k.name; }

class ADeletionWhoseMoveEndRaises : public ::testing::TestWithParam<RefusedMoveEnd> {};

// A compartment at (150, 200) with a flow to a compartment at (450, 400),
// which is wrapped into the submodel S, and a variable at (300, 300).  S
// is selected and deleted: it dissolves into the top-level model, and the
// flow's two sections are joined again.  After the refused move end the
// person reads back the model text, what is pending and the canvas; then
// adds a variable and reads what its undo step holds of the deletion (S
// and its border node leaving) and of the resize; then undoes it.
TEST_P(ADeletionWhoseMoveEndRaises, IsTakenBackAndWhatWaitedGoesWithTheNextMove) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const RefusedMoveEnd& k = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_checks + "set item " + k.item + "\nset resized " + (k.resized ? "1" : "0") + alter_model_refused_once + flow_across_a_submodel + R"TCL(
        person::click $c 405 355
        set unresized [model_text]
        if {$resized} { person::send "tk_resize_top_win('$c', 1000, 700)" }
        set waited [pending]
        set before [model_text]
        set refuse 1
        person::menu $c edit $item
        puts "refused: [string map [list $c W] [answers]]"
        puts "after: step [step], pending as it waited [expr {[pending] eq $waited}],\
              the model text as before [expr {[model_text] eq $before}], [checked refused]"
        person::tool variable
        person::click $c 300 100
        set slot [expr {[step] - 1}]
        puts "next move: step [step], pending [pending], the step's deletion [in_step $slot "remove(is_node(X))"],\
              resize [in_step $slot "add(graphical_info($m, bounding_box, X))"] [answers]"
        person::undo $c
        puts "undone: step [step], the model text before the wait [expr {[model_text] eq $unresized}],\
              [checked undone] [answers]"
        fe::finish
    )TCL",
        true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("refused: tk_menu('W', edit, ") + k.item +
                              ") answered {cannot mark the model altered} calling tk_menu('W', edit, " + k.item +
                              ").\n"
                              "after: step 6, pending as it waited 1, the model text as before 1, as drawn\n"
                              "next move: step 7, pending [], the step's deletion [], resize " +
                              (k.resized ? "[[0,0,1000,700]]" : "[]") +
                              " exit\n"
                              "undone: step 6, the model text before the wait 1, as drawn exit\n");
}

INSTANTIATE_TEST_SUITE_P(EditMenu, ADeletionWhoseMoveEndRaises,
                         ::testing::Values(RefusedMoveEnd{"DeleteWithNothingWaiting", "delete", false},
                                           RefusedMoveEnd{"DeleteWithAResizeWaiting", "delete", true},
                                           RefusedMoveEnd{"CutWithAResizeWaiting", "cut", true}),
                         [](const ::testing::TestParamInfo<RefusedMoveEnd>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace eng::testing
