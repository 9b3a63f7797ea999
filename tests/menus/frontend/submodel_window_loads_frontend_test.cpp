// Loads into a submodel's window that the earlier cases did not reach,
// played by the modeller at the screen on real canvases
// (tests/frontend/modeller.tcl): a model file with nothing in it, which
// leaves the submodel a drawing area to draw on whatever its shape, and a
// model file too big for the memory the engine has left, which leaves the
// model as it was before the command.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "interaction/frontend/modeller_checks.h"

namespace eng::testing {
namespace {

struct EmptyLoad {
    const char* name;
    const char* region;  // x1 y1 x2 y2 of the submodel tool's drag
    const char* item;    // the File menu's item
};

void PrintTo(const EmptyLoad& k, std::ostream* out) { *out << k.name; }

class EmptyModelIntoASubmodelsWindow : public ::testing::TestWithParam<EmptyLoad> {};

// The empty start model saved as m0.vrl; a variable wrapped into the
// submodel S by a drag over REGION, S's window opened by a double click and
// the file loaded there.  The load stands as one step that Undo takes back;
// S keeps the drawing area it had, and both canvases read back as drawn.
TEST_P(EmptyModelIntoASubmodelsWindow, KeepsTheDrawingAreaItHad) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const EmptyLoad& k = GetParam();
    const FrontEndRun run = run_visual_front_end(modeller_checks + "lassign {" + k.region + "} x1 y1 x2 y2\nset item " +
                                                     k.item + R"TCL(
        proc extent {s} { return [binding "get_shape($s, internal_extent, E)"] }
        set empty [file join $models m0.vrl]
        set person::files [list $empty]
        person::menu $c file save_as
        person::tool variable
        person::click $c [expr {($x1 + $x2) / 2}] [expr {($y1 + $y2) / 2}]
        person::tool submodel
        person::drag_from $c $x1 $y1 $x2 $y2
        person::mode select
        set s [lindex [$c gettags [fe::item_at $c [expr {$x1 + 3}] [expr {$y1 + 3}]]] 0]
        person::double_click $c [expr {($x1 + $x2) / 2}] [expr {($y1 + $y2) / 2}]
        set w [string trim [binding "shows_model(W, $s)"] ']
        set had [extent $s]
        set before [model_text]
        set slot [step]
        set person::files [list $empty]
        person::menu $w file $item
        puts "loaded: steps [expr {[step] - $slot}], the area as it had [expr {[extent $s] eq $had}],\
              holds [binding "findall(X, subsystem($s, X), L)"], [checked top] and [checked S $w $s] [answers]"
        person::undo $c
        puts "undone: the model text as before [expr {[model_text] eq $before}], [checked top] [answers]"
        fe::finish
    )TCL",
                                                 true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "loaded: steps 1, the area as it had 1, holds [], as drawn and as drawn exit\n"
              "undone: the model text as before 1, as drawn exit\n");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EmptyModelIntoASubmodelsWindow,
    ::testing::Values(EmptyLoad{"FlatByOpen", "592 14 744 84", "open"},
                      EmptyLoad{"SquareByImport", "400 300 500 400", "import"},
                      EmptyLoad{"SquareByOpen", "400 300 500 400", "open"}),
    [](const ::testing::TestParamInfo<EmptyLoad>& info) { return std::string(info.param.name); });

// `big.vrl` of the run's folder: a model file of 6,000 variables, each
// with its function node and the influence between them.
const std::string big_file = R"TCL(
        set big [file join $models big.vrl]
        set f [open $big wb]
        puts $f "source(program='RYN',version= 10.8,date='d')."
        set roots {}
        for {set i 1} {$i <= 12000} {incr i} { lappend roots [format node%05d $i] }
        puts $f "roots(\[[join $roots ,]\])."
        for {set i 1} {$i <= 6000} {incr i} {
            lassign [list [format node%05d [expr {2 * $i - 1}]] [format node%05d [expr {2 * $i}]]] v fn
            set centre "\[[expr {20 + 40 * ($i % 80)}],[expr {20 + 40 * ($i / 80)}]\]"
            puts $f "node($v,variable,\[\],\[complete=true,name=variable$i\],\[caption_offset=\[0,0\],centre=$centre\])."
            puts $f "node($fn,function,\[\],\[complete=false,name=function$i\],\[\])."
            puts $f "arc([format arc%05d $i],$fn,$v,influence,\[attached=\[\],name=influence$i\],\[\])."
        }
        close $f
)TCL";

// The scene of a flow across the border of the submodel S, S's window
// open and a resize of the top-level window waiting; File > open of
// big.vrl in S's window, and what it left read back without a limit.
const std::string short_load = flow_across_a_submodel + submodels_window + R"TCL(
        person::send "tk_resize_top_win('$c', 1000, 700)"
        lassign [list [pending] [model_text] [step]] waited before slot
        set person::files [list $big]
        person::menu $w file open
        set answer [answers]
        # What the command left is read back with the memory it needs.
        exec prlimit --pid [pid $fe::chan] --as=unlimited:
        if {$answer eq "exit"} {
            puts "loaded: step [expr {[step] - $slot}], variables [regexp -all {,variable,} [model_text]]"
        } else {
            puts "short: $answer"
            puts "left: step [expr {[step] - $slot}], pending as it waited [expr {[pending] eq $waited}],\
                  the model text as before [expr {[model_text] eq $before}], [checked top] and [checked S $w $s]"
            person::tool variable
            person::click $c 300 100
            set next [expr {[step] - 1}]
            puts "next move: step [expr {[step] - $slot}], pending [pending],\
                  the step's emptying [in_step $next "remove(subsystem($s, X))"],\
                  resize [in_step $next "add(graphical_info($m, bounding_box, X))"] [answers]"
            puts "logged: emptying [logged "remove\\(subsystem\\($s,"], resize [logged "add\\(graphical_info\\($m,bounding_box,"]"
        }
        fe::finish
)TCL";

// A model file of 6,000 variables opened in S's window by an engine
// started under a memory limit, from limits under which the file cannot
// load (the memory runs out in reading it under some, at the move end
// under others) to one under which it does.  A load that ran short leaves the model
// text, what is pending and both canvases as they were, and the next move
// records the resize that waited and nothing of S's emptying; a load that
// fits stands as one step.
TEST(LoadShortOfMemoryInASubmodelsWindow, LeavesTheModelAsItWasOrLoadsWhole) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const std::string left =
        "short: tk_menu('W', file, open) answered {resource_error(memory)} calling tk_menu('W', file, open).\n"
        "left: step 0, pending as it waited 1, the model text as before 1, as drawn and as drawn\n"
        "next move: step 1, pending [], the step's emptying [], resize [[0,0,1000,700]] exit\n"
        "logged: emptying 0, resize 1\n";
    const std::string loaded = "loaded: step 1, variables 6001\n";
    int shorts = 0, loads = 0;
    for (const int limit : {44, 76, 90, 94, 200}) {  // megabytes
        const FrontEndRun run = run_visual_front_end(
            "set fe::launcher [list sh -c {ulimit -S -v " + std::to_string(limit * 1000) + "; exec \"$0\"}]\n" +
                modeller_checks + big_file + short_load,
            true);
        EXPECT_EQ(run.status, 0) << limit << " MB";
        std::string out = run.output;
        for (std::size_t at; (at = out.find(".mswindow00002.c")) != std::string::npos;) out.replace(at, 16, "W");
        shorts += out == left;
        loads += out == loaded;
        EXPECT_TRUE(out == left || out == loaded) << limit << " MB:\n" << out;
    }
    EXPECT_GT(shorts, 0);
    EXPECT_GT(loads, 0);
}

// The same file into the empty top-level window: a load that ran short
// leaves the model as it was, without the file, so that File > save asks
// for a name and never writes the empty model over the file it could not
// load.
TEST(LoadShortOfMemoryInATopLevelWindow, LeavesTheModelWithoutTheFile) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(
        "set fe::launcher [list sh -c {ulimit -S -v 60000; exec \"$0\"}]\n" + modeller_checks + big_file + R"TCL(
        set before [model_text]
        set size [file size $big]
        set person::files [list $big]
        person::menu $c file open
        puts "short: [answers]"
        exec prlimit --pid [pid $fe::chan] --as=unlimited:
        puts "left: the model text as before [expr {[model_text] eq $before}],\
              file [binding "findall(F, get_model_file($m, F), L)"], [checked top]"
        set fe::calls {}
        person::menu $c file save
        set asked [llength [lsearch -all -index 0 $fe::calls ChooseFile]]
        puts "saved: asked $asked, the file as it was [expr {[file size $big] == $size}]"
        fe::finish
    )TCL",
        true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "short: tk_menu('.mswindow00001.c', file, open) answered {resource_error(memory)} calling "
              "tk_menu('.mswindow00001.c', file, open).\n"
              "left: the model text as before 1, file [], as drawn\n"
              "saved: asked 1, the file as it was 1\n");
}

}  // namespace
}  // namespace eng::testing
