// Ghost releases as a modeller makes them on a real canvas: the visual
// test front end, played as a person at the screen (tests/frontend/
// modeller.tcl), presses on the variable drawn in a submodel in ghost mode
// and drags it out onto empty canvas.  A release either makes the ghost
// as one undo step or, when it fails or raises, leaves nothing of its
// gesture behind: not on the canvas, not in the model, not pending in the
// change log, not in the undo ring or the autosave log.  After each
// gesture the canvas is read back against the model.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "modeller_checks.h"

namespace eng::testing {
namespace {


// One edge of the submodel's drawing area [0, 0, 200, 50], shown in the
// box [360, 370, 560, 420]: the variable's centre in the submodel, and the
// point the ghost is dropped at.  The person presses on the variable's
// circle above its caption.
struct EdgeCase {
    const char* name;
    int x, y;
    const char* drop;
};

void PrintTo(const EdgeCase& k, std::ostream* out) { *out << k.name; }

class GhostOutOfASubmodel : public ::testing::TestWithParam<EdgeCase> {};

// The submodel as Model > Insert leaves it, merged into the model, and a
// compartment added beside it as the move before.  The ghost is dropped
// beyond the edge the variable lies on, so that its link leaves the
// submodel where the variable is centred; the undo step it makes is then
// undone.
TEST_P(GhostOutOfASubmodel, IsMadeAsOneUndoStepWhereverTheVariableLiesOnTheDrawingArea) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const EdgeCase& k = GetParam();
    const std::string where = "set cx " + std::to_string(k.x) + "\nset cy " + std::to_string(k.y) + "\nset drop {" +
                              k.drop + "}\n";
    const FrontEndRun run = run_visual_front_end(modeller_checks + where + R"TCL(
        set f [open [file join $models inserted.pl] wb]
        puts $f "roots(\[node00003\])."
        puts $f "node(node00003,submodel,\[node00010,node00011\],\[complete=true,fill_colour=ivory,name=sub1\],\[bounding_box=\[360,370,560,420\],caption_offset=\[0,0\],internal_extent=\[0,0,200,50\]\])."
        puts $f "node(node00010,variable,\[\],\[complete=true,name=var1_1\],\[caption_offset=\[0,0\],centre=\[$cx,$cy\]\])."
        puts $f "node(node00011,function,\[\],\[complete=false,name=fn1\],\[\])."
        puts $f "arc(arc00005,node00011,node00010,influence,\[attached=\[\],name=inf1\],\[\])."
        close $f
        fe::call "ryn_merge($m, '[file join $models inserted.pl]', _, no, _)"
        fe::call "redraw_window('$c')"
        person::tool compartment
        person::click $c 700 100
        puts "before: [checked before] [answers]"
        set before [model_text]
        set first [step]
        person::mode ghost
        person::drag_from $c [expr {360 + $cx}] [expr {368 + $cy}] {*}$drop
        puts "release: [answers]"
        puts "steps: $first to [step]"
        puts "pending: [pending]"
        puts "ghosts of the variable: [llength [person::list_of [binding {findall(G, find_ghosts(node00010, G), L)}]]]"
        puts "ghost: [checked ghost]"
        person::undo $c
        puts "undone to the model before: [expr {[model_text] eq $before}], [checked undone] [answers]"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "before: as drawn exit\n"
              "release: exit\n"
              "steps: 2 to 3\n"
              "pending: []\n"
              "ghosts of the variable: 1\n"
              "ghost: as drawn\n"
              "undone to the model before: 1, as drawn exit\n");
}

INSTANTIATE_TEST_SUITE_P(EdgesAndInside, GhostOutOfASubmodel,
                         ::testing::Values(EdgeCase{"LeftEdge", 0, 35, "228 21"},
                                           EdgeCase{"TopEdge", 100, 0, "228 21"},
                                           EdgeCase{"RightEdge", 200, 35, "650 300"},
                                           EdgeCase{"BottomEdge", 100, 50, "600 470"},
                                           EdgeCase{"TenUnitsInside", 10, 35, "228 21"}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A variable ghosted onto empty canvas, the release made to fail or raise
// once the new ghost is in the model: while its caption is drawn (the
// first PutText of the release), the front end either makes current a
// window that shows no model, so that the ghost's link cannot be drawn,
// or answers with an error.  Either way the ghost goes again, nothing is
// left pending, the undo ring and the autosave log stay as they were,
// and the canvas, read back, shows the model as it was: the variable
// alone.
TEST(GhostReleaseFrontEnd, AReleaseThatFailsOrRaisesAfterChangingTheModelWithdrawsItsChanges) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const struct {
        const char* how;
        const char* answer;
    } cases[] = {
        {"fails", "tk_unclick(300, 300) answered fail"},
        {"raises", "tk_unclick(300, 300) answered {no canvas} calling tk_unclick(300, 300)."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        const FrontEndRun run = run_visual_front_end(modeller_checks + "set how " + k.how + "\n" + R"TCL(
            set interrupt 0
            rename PutText drawn_text
            proc PutText {args} {
                if {$::interrupt} {
                    set ::interrupt 0
                    if {$::how eq "raises"} { error "no canvas" }
                    fe::call {make_current('.elsewhere')}
                }
                return [drawn_text {*}$args]
            }
            person::tool variable
            person::click $c 100 100
            person::type $c v
            person::mode ghost
            puts "before: [checked before] [answers]"
            set before [model_text]
            set log [log_text]
            set first [step]
            person::press $c 100 95
            person::drag 100 95 300 300
            set interrupt 1
            person::release 300 300
            puts "release: [answers]"
            fe::call "make_current('$c')"
            puts "drawn: [lsort -unique [lmap i [$c find all] { lindex [$c gettags $i] 0 }]], [checked withdrawn]"
            puts "steps: $first to [step]"
            puts "pending: [pending]"
            puts "the same model: [expr {[model_text] eq $before}]"
            puts "the same log: [expr {[log_text] eq $log}]"
            fe::finish
        )TCL", true);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::string("before: as drawn exit\n"
                                          "release: ") +
                                  k.answer +
                                  "\n"
                                  "drawn: node00001, as drawn\n"
                                  "steps: 3 to 3\n"
                                  "pending: []\n"
                                  "the same model: 1\n"
                                  "the same log: 1\n");
    }
}

}  // namespace
}  // namespace eng::testing
