// Deleting what is marked end to end: the probe, driven by the test front
// end, selects a compartment in a model with a log, deletes it with what it
// takes along and ends the move, then undoes the step; the model text
// ryn_save/5 writes is compared whole before and after (taken once the
// model has been drawn, which records what the drawing works out).  A
// press on the deleted element, the drag and the release after it are
// refused and leave the undo step the last one.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// node00000, in the window the desktop made, holds the compartment c
// (node00001) with a flow (arc00001) to a cloud (node00002) that has no
// other link, and the variable v (node00003).  `show GOAL` prints the
// answer and its bindings; `text_of MODEL` is the model text.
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
    proc unknown {args} { return "" }
    proc PrefValue {name key} {
        set prefs {gridH 10 gridV 10}
        if {[dict exists $prefs $key]} { return [dict get $prefs $key] }
        return 0
    }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc AttackGlobalVariable {name key value} { set ::$name $value }
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {message icon parent extra buttons} { return ok }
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
    call {(make_node(node00000, compartment, C), C has_new_graphical_attribute centre of [100, 100],
           C has_changed_class_refinement name of c,
           make_node(node00000, cloud, K), K has_new_graphical_attribute centre of [200, 100],
           F is_new_connector from C to K, F has_new_type flow, F has_new_graphical_attribute curve of [550, 1000],
           make_node(node00000, variable, V), V has_new_graphical_attribute centre of [100, 200],
           V has_changed_class_refinement name of v,
           finish_move(node00000, 1))}
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "puts \"status [fe::finish]\"\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(DeletionFrontEnd, ACompartmentGoesWithWhatItTakesAlongAsOneUndoStep) {
    EXPECT_EQ(run(R"TCL(
        call {(redisplay(node00001), redisplay(node00002), redisplay(node00003), redisplay(arc00001))}
        set before [text_of node00000]
        show {do_colours(node00001, seln)}
        show {findall(E, doomed(E), Doomed)}
        show {(delete_net(node00000), finish_move(node00000, 1))}
        puts "before:\n$before"
        puts "after:\n[text_of node00000]"
        show {findall(E, get_highlit_obj(_, E), Lit)}
        show {delete_net(node00000)}
        show {shows_model(W, node00000), tk_click_obj(W, x, 100, 100, node00001, 0)}
        show {tk_drag(110, 110)}
        show {tk_unclick(110, 110)}
        show {findall(E, get_highlit_obj(_, E), Lit)}
        show {shows_model(W, node00000), tk_undo(0, [W])}
        puts "undone: [expr {[text_of node00000] eq $before}]"
    )TCL"),
              "exit\n"
              "exit E _ Doomed {[arc00001,node00002,node00001]}\n"
              "exit\n"
              "before:\n"
              "source(program='RYN',version= 10.8,date=d).\n\n"
              "roots([node00001,node00002,node00003]).\n\n"
              "properties([fill_colour-'#e0e0e0',name-desktop1]).\n\n"
              "node(node00001,compartment,[],[complete=false,name=c],[caption_offset=[0,0],centre=[100,100]]).\n"
              "node(node00002,cloud,[],[complete=true,name=cloud1],[centre=[200,100]]).\n"
              "node(node00003,variable,[],[complete=false,name=v],[caption_offset=[0,0],centre=[100,200]]).\n\n"
              "arc(arc00001,node00001,node00002,flow,[attached=[],complete=false],[curve=[550,1000]]).\n\n"
              "after:\n"
              "source(program='RYN',version= 10.8,date=d).\n\n"
              "roots([node00003]).\n\n"
              "properties([fill_colour-'#e0e0e0',name-desktop1]).\n\n"
              "node(node00003,variable,[],[complete=false,name=v],[caption_offset=[0,0],centre=[100,200]]).\n\n\n"
              "exit E _ Lit {[]}\n"
              "fail\n"
              "fail\n"
              "fail\n"
              "fail\n"
              "exit E _ Lit {[]}\n"
              "exit W '.mswindow00001'\n"
              "undone: 1\n"
              "status 0\n");
}

TEST(DeletionFrontEnd, TheRelationsAnswerUnderTheirOwnNames) {
    EXPECT_EQ(run(R"TCL(
        show {list_captions(node00000, Used)}
        show {deletable(node00000, 0, node00003)}
        show {deletable(node00001, 1, node00003)}
        show {(Used = [v|_], retitle_duplicate(node00003, Used), node00003 has_class_refinement name of N)}
        show {kill_primitive(node00003, 1)}
        show {node00003 is_part_of X}
        show {dissolve_component(node00000)}
        show {delete_net(node00000)}
    )TCL"),
              "exit Used {[' ',c,cloud1,v|_]}\n"
              "exit\n"
              "fail\n"
              "exit Used {[v,v_0|_]} N v_0\n"
              "fail\n"
              "fail\n"
              "fail\n"
              "fail\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
