// Ghost releases end to end: the probe, driven by the test front end as the
// graphical front end would drive it, ghosts a variable out of its
// submodel in ghost mode.  A release either makes the ghost as one undo
// step or, when it fails or raises, leaves nothing of its gesture behind:
// not in the model, not pending in the change log, not in the undo ring or
// the autosave log.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `binding goal` gives the value of the goal's last variable; `step` the
// current slot of the model's undo ring; `pending` the change log's
// entries; `model_text` the model text ryn_save/5 writes; `log_text` the
// bytes of the model's autosave log.  The model and its window are taken
// from what tk_make_desktop_node/1 hands back; FindObj answers that the
// pointer is over nothing, so a ghost is dropped on empty canvas.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0 flowRouting 0 infRouting 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    proc FindObj {args} { return "" }
    fe::stub Query ok
    fe::stub GetText /no_caption/
    fe::start $ENGINE
    set dir [file join $fe::tmpdir models]
    file mkdir $dir
    proc GetSystemName {path} {
        if {[string match models/* $path]} { set path [file join $::dir [file tail $path]] }
        return "\"$path\"."
    }
    proc binding {goal} {
        set fe::bindings {}
        fe::call $goal
        return [lindex $fe::bindings end]
    }
    proc step {} { return [binding "saved_state($::top, current, C)"] }
    proc pending {} { return [binding {pending_changes(L)}] }
    proc model_text {} {
        fe::call "ryn_save('models/model.pl', $::top, d, no, yes)"
        set f [open [file join $::dir model.pl] rb]
        set text [read $f]
        close $f
        return $text
    }
    proc log_text {} {
        set f [open [string trim [binding "autosave_file_is($::top, F)"] '] rb]
        set bytes [read $f]
        close $f
        return $bytes
    }
    fe::call initialize_phase
    fe::call {tk_make_desktop_node(0)}
    lassign $::fromProlog top win
)TCL";

// One edge of the submodel's drawing area [0, 0, 200, 50], shown in the
// box [360, 370, 560, 420]: the variable's centre in the submodel, the
// window point pressed on it and the point the ghost is dropped at.
struct EdgeCase {
    const char* name;
    const char* centre;
    const char* press;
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
    const EdgeCase& k = GetParam();
    const std::string where = std::string("set centre {") + k.centre + "}\nset press {" + k.press + "}\nset drop {" +
                              k.drop + "}\n";
    const FrontEndRun run = run_front_end(prelude + where + R"TCL(
        set f [open [file join $dir inserted.pl] wb]
        puts $f "roots(\[node00003\])."
        puts $f "node(node00003,submodel,\[node00010,node00011\],\[complete=true,fill_colour=ivory,name=sub1\],\[bounding_box=\[360,370,560,420\],caption_offset=\[0,0\],internal_extent=\[0,0,200,50\]\])."
        puts $f "node(node00010,variable,\[\],\[complete=true,name=var1_1\],\[caption_offset=\[0,0\],centre=$centre\])."
        puts $f "node(node00011,function,\[\],\[complete=false,name=fn1\],\[\])."
        puts $f "arc(arc00005,node00011,node00010,influence,\[attached=\[\],name=inf1\],\[\])."
        close $f
        fe::call "ryn_merge($top, 'models/inserted.pl', _, no, _)"
        fe::call "redraw_window('$win')"
        fe::call {tk_menu_select(compartment, from_box)}
        fe::call "tk_click('$win', 700, 100, 0)"
        fe::call {tk_unclick(0, 0)}
        set before [model_text]
        set first [step]
        fe::call {tk_mode_select(ghost)}
        fe::call "tk_click_obj('$win', click, $press, node00010, 0)"
        fe::call "tk_drag($drop)"
        puts "release: [fe::call {tk_unclick(0, 0)}]"
        puts "steps: $first to [step]"
        puts "pending: [pending]"
        puts "ghosts of the variable: [binding {findall(G, find_ghosts(node00010, G), L)}]"
        fe::call "tk_undo(0, \['$win'\])"
        puts "undone to the model before: [expr {[model_text] eq $before}]"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "release: exit\n"
              "steps: 2 to 3\n"
              "pending: []\n"
              "ghosts of the variable: [node00103]\n"
              "undone to the model before: 1\n");
}

INSTANTIATE_TEST_SUITE_P(EdgesAndInside, GhostOutOfASubmodel,
                         ::testing::Values(EdgeCase{"LeftEdge", "[0,35]", "360, 405", "228, 21"},
                                           EdgeCase{"TopEdge", "[100,0]", "460, 370", "228, 21"},
                                           EdgeCase{"RightEdge", "[200,35]", "560, 405", "650, 300"},
                                           EdgeCase{"BottomEdge", "[100,50]", "460, 420", "460, 470"},
                                           EdgeCase{"TenUnitsInside", "[10,35]", "370, 405", "228, 21"}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A variable ghosted onto empty canvas, the release made to fail or raise
// once the new ghost is in the model: while its caption is drawn (the
// first PutText of the release), the front end either makes current a
// window that shows no model, so that the ghost's link cannot be drawn,
// or answers with an error.  Either way the ghost goes again, nothing is
// left pending, the undo ring and the autosave log stay as they were,
// and the window is drawn again from the model: the variable alone.
TEST(GhostReleaseFrontEnd, AReleaseThatFailsOrRaisesAfterChangingTheModelWithdrawsItsChanges) {
    const struct {
        const char* how;
        const char* answer;
    } cases[] = {
        {"fails", "fail"},
        {"raises", "{no canvas} calling tk_unclick(0, 0)."},
    };
    for (const auto& k : cases) {
        const FrontEndRun run = run_front_end(prelude + "set how " + k.how + "\n" + R"TCL(
            set interrupt 0
            proc PutText {args} {
                lappend fe::calls [list PutText {*}$args]
                if {!$::interrupt} { return "" }
                set ::interrupt 0
                if {$::how eq "raises"} { error "no canvas" }
                fe::call {make_current('.elsewhere')}
                return ""
            }
            fe::call {tk_menu_select(variable, from_box)}
            fe::call "tk_click('$win', 100, 100, 0)"
            fe::call {tk_unclick(0, 0)}
            set before [model_text]
            set log [log_text]
            set first [step]
            fe::call {tk_mode_select(ghost)}
            fe::call "tk_click_obj('$win', click, 100, 100, node00001, 0)"
            fe::call {tk_drag(300, 300)}
            set interrupt 1
            set fe::calls {}
            puts "release: [fe::call {tk_unclick(0, 0)}]"
            set drawn {}
            foreach call [lrange $fe::calls [lsearch -index 0 $fe::calls ClearWindow] end] {
                if {[lindex $call 0] eq "PutCrossedCirc"} { lappend drawn [lindex $call end] }
            }
            puts "drawn again: $drawn"
            fe::call "make_current('$win')"
            puts "steps: $first to [step]"
            puts "pending: [pending]"
            puts "the same model: [expr {[model_text] eq $before}]"
            puts "the same log: [expr {[log_text] eq $log}]"
            fe::finish
        )TCL", true);
        EXPECT_EQ(run.status, 0) << k.how;
        EXPECT_EQ(run.output, std::string("release: ") + k.answer +
                                  "\n"
                                  "drawn again: node00001\n"
                                  "steps: 2 to 2\n"
                                  "pending: []\n"
                                  "the same model: 1\n"
                                  "the same log: 1\n")
            << k.how;
    }
}

}  // namespace
}  // namespace eng::testing
