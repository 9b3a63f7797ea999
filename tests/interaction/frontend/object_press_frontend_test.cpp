// Presses on objects end to end: the probe, driven by the test front end
// (PrefValue answered from the test's settings with the grid at 10 and
// quickDrag 0), presses in window w1 on the top-level model m, which holds
// the selected variable v, the submodel s, the compartment c, the
// variable x and the text box note; a second top-level model n holds the variable u.  Each case
// starts a fresh engine, sets the mode and the phase, presses, and prints
// the answer, what the press left and the commands it sent (the menu
// abilities left out), then the highlights that remain.  A press that
// starts moving the selection first snaps it to the grid: here every
// component already lies on it, and is only drawn again in place.  A press that
// changes the selection first closes caption editing (GoEdit with {}).
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The model every case starts from. show empties the recorded bindings and calls before it runs
// its goal, so only that goal's effects are printed; numbered variable names such as _123 are cut
// to _ because the numbers may differ between runs. The submodel s takes 180 by 180 units of its
// parent's drawing while its own extent is 360 by 360, so its contents are drawn at half size.
// Selecting v at highlight level 0 comes before initialize_phase and set_mode(select), and a
// case's own setting is applied on top of all this.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 1 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line [join $bindings]"]
        # The selection's colours have tests of their own; the levels are
        # read back instead.
        foreach call $fe::calls {
            if {[lindex $call 0] ni {ExpandMessage PrefValue UpdateAbility ColorSymbol}} { puts "  $call" }
        }
    }
    foreach name {Query GoEdit SelectText ExpandMessage UpdateAbility ColorSymbol MoveObj PutRoundedRect PutText w1} {
        fe::stub $name ""
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of s)}
        {has_new_graphical_attribute(node00002, bounding_box of [200, 100, 380, 280])}
        {has_new_graphical_attribute(node00002, internal_extent of [0, 0, 360, 360])}
        {is_new_part_of(node00003, root)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, name of n)}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of u)}
        {is_new_part_of(node00005, node00000)} {has_new_class(node00005, compartment)}
        {has_new_class_refinement(node00005, name of c)}
        {has_new_graphical_attribute(node00005, centre of [100, 200])}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, variable)}
        {has_new_class_refinement(node00006, name of x)}
        {has_new_graphical_attribute(node00006, centre of [150, 250])}
        {is_new_part_of(node00007, node00000)} {has_new_class(node00007, text)}
        {has_new_class_refinement(node00007, name of note)}
        {has_new_graphical_attribute(node00007, centre of [300, 40])}
        {create_window(w1, node00000)}
        {make_current(w1)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    foreach key {ghost_link influence variable flow compartment submodel caption text} {
        fe::call "set_display_depth(w1, $key, 5)"
    }
    fe::call "set_highlit_obj(0, node00001)"
    fe::call "initialize_phase"
    fe::call "set_mode(select)"
)TCL";

// Joins the prelude, the case and fe::finish into one Tcl program with an engine of its own, so a
// selection or phase left by one case can't reach the next. The script has to end with a newline:
// fe::finish is appended directly and would otherwise become part of its last command.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // An EXPECT and not an ASSERT, because the function returns a value and gtest's ASSERT macros
    // only work in functions returning void. The output is still handed back after a bad status,
    // so the comparison in the caller shows how far the program got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// One row of the table below. The members point at string literals, so the rows own nothing and
// can be copied freely. A case that needs no preparation gives the goal true as its setting.
struct Press {
    const char* what;
    const char* setting;  // goals run before the press
    // One conjunction, the press first and the queries after it, so they read the state the press
    // left behind. If the press itself fails, the queries never run and show prints a bare fail
    // without bindings; that is why the caption press that deselects asks for nothing more.
    const char* press;    // the press and what it left
    // The output of both show calls: the press's answer with its bindings, its commands indented
    // by two spaces, then the answer to the highlight query. A last line of fail means that no
    // element is highlighted at any level.
    const char* shown;
};

// The last argument of a press steers it: 0 selects and may start a move, 1 toggles the object in
// the selection, 2 only notes the menu's target. The highlight query gives just its first answer,
// so it can't show a whole selection: in the third case two elements move, [node00001,node00005],
// yet only node00001 is printed. Look at currently_moving_set for the full list.
TEST(ObjectPressFrontEnd, EachPressTakesItsObjectByModePhaseAndCode) {
    // For the submodel, the press at (215, 110) is nearest the nw corner (200, 100) of its box.
    // The offset (15, 10) becomes (20, 10) in whole grid steps of 10, so the start reads H 220 V
    // 110. Box starts and caption presses keep the raw point even with the grid on: 103, 97 and
    // 152, 250. A submodel's box starts in the model node00000 although node00001 was pressed,
    // while a flow starts at the pressed node00005.
    const Press cases[] = {
        {"code 1 on a selected object deselects it, starts no drag and answers exit", "true",
         "click_obj(100, 100, node00001, 1), get_phase(P), menu_submodel_will_be(W, M, T)",
         "exit P peruse W w1 M node00000 T node00001\n  GoEdit w1 {}\nfail\n"},
        {"code 0 on an unselected one drops the rest of the selection and moves it", "true",
         "click_obj(100, 200, node00005, 0), get_phase(P), currently_moving_set(S)",
         "exit P moving S [node00005]\n  GoEdit w1 {}\n  MoveObj w1 node00005 { 0.0  0.0}\n"
         "  w1 addtag /moving/ withtag node00005\nexit L 0 O node00005\n"},
        {"code 0 on a selected compartment tags the whole moving set", "set_highlit_obj(0, node00005)",
         "click_obj(100, 200, node00005, 0), get_phase(P), currently_moving_set(S), clicked_obj_is(E)",
         "exit P moving S [node00001,node00005] E node00005\n  GoEdit w1 {}\n"
         "  MoveObj w1 node00005 { 0.0  0.0}\n  MoveObj w1 node00001 { 0.0  0.0}\n"
         "  w1 addtag /moving/ withtag node00001\n"
         "  w1 addtag /moving/ withtag node00005\nexit L 0 O node00001\n"},
        {"a submodel moves the compass point nearest the press, whole grid steps away", "true",
         "click_obj(215, 110, node00002, 0), get_phase(P), get_start_coords(H, V)",
         "exit P moving_border(nw) H 220 V 110\n  GoEdit w1 {}\n  w1 delete node00002\n"
         "  PutRoundedRect w1 200.0 100.0 380.0 280.0 1 100.0 clear none none 200.0 100.0 white 50.0 select node00002\n"
         "  PutText w1 { 200.0  100.0} submodel {node00002 fillable editable currently_editable} 100.0 {{0}} select s\n"
         "  w1 addtag /moving/ withtag node00002\nexit L 0 O node00002\n"},
        {"a context press records the Edit menu's target and nothing else", "true",
         "click_obj(100, 200, node00005, 2), get_phase(P), menu_submodel_will_be(W, M, T)",
         "exit P peruse W w1 M node00000 T node00005\nexit L 0 O node00001\n"},
        {"while a submodel is added the press starts its box", "set_mode(add), set_adding_object(submodel)",
         "click_obj(103, 97, node00001, 0), get_phase(P), get_line_start_obj(S), get_start_coords(H, V)",
         "exit P action_choice S node00000 H 103 V 97\nexit L 0 O node00001\n"},
        {"in add mode a link starts at the pressed object", "set_mode(add), set_adding_object(flow)",
         "click_obj(100, 200, node00005, 0), get_phase(P), get_line_start_obj(S)",
         "exit P action_choice S node00005\nexit L 0 O node00001\n"},
        {"in add mode a box class is added at the pressed point, here refused by the object",
         "set_mode(add), set_adding_object(variable)",
         "click_obj(103, 97, node00001, 0), get_phase(P), menu_submodel_will_be(W, M, T)",
         "exit P peruse W w1 M node00000 T node00001\n  Query {overlap add variable} warning top {} ok\nfail\n"},
        {"a caption press on a selected object only opens it for editing", "true",
         "click_text(100, 100, node00001, 0), get_phase(P)",
         "exit P peruse\n  GoEdit w1 node00001\nexit L 0 O node00001\n"},
        {"a caption press on an unselected variable selects it and moves its caption", "true",
         "click_text(152, 250, node00006, 0), get_phase(P), get_start_coords(H, V)",
         "exit P moving_text H 152 V 250\n  GoEdit w1 {}\n  MoveObj w1 node00006 { 0.0  0.0}\n"
         "  w1 addtag /moving/ withtag node00006\n"
         "exit L 0 O node00006\n"},
        {"a caption press on a text box is a press on the text box itself", "true",
         "click_text(300, 40, node00007, 0), get_phase(P), get_start_coords(H, V)",
         "exit P moving H 300 V 40\n  GoEdit w1 {}\n  MoveObj w1 node00007 { 0.0  0.0}\n"
         "  w1 addtag /moving/ withtag node00007\n"
         "exit L 0 O node00007\n"},
        {"a caption press that deselects begins no caption move", "true",
         "click_text(100, 100, node00001, 1)", "fail\n  GoEdit w1 {}\nfail\n"},
        {"in targetting, an object of another top-level model is pressed afresh, the link given up",
         "set_line_start_obj(node00004), set_highlit_obj(1, node00004), advance_phase_to(action_choice), "
         "advance_phase_to(targetting)",
         "click_obj(100, 100, node00001, 0), get_phase(P)",
         "exit P moving\n  w1 delete unfinished_line\n  GoEdit w1 {}\n  MoveObj w1 node00001 { 0.0  0.0}\n"
         "  w1 addtag /moving/ withtag node00001\nexit L 0 O node00001\n"},
        {"in targetting, an object of the same model ends the link through the drag; refused there, the link "
         "is given up",
         "set_line_start_obj(node00006), advance_phase_to(action_choice), advance_phase_to(targetting)",
         "click_obj(100, 100, node00001, 0), get_phase(P)",
         "fail\n  w1 delete unfinished_line\nexit L 0 O node00001\n"},
    };
    // The setting runs through a plain fe::call, whose answer is not printed, and the following
    // show clears the recorded calls, so commands sent while preparing never reach the expected
    // text. The Tcl braces around each goal keep its contents from being substituted before the
    // engine reads them.
    for (const Press& c : cases)
        EXPECT_EQ(run(std::string("fe::call {") + c.setting + "}\nshow {" + c.press + "}\nshow {get_highlit_obj(L, O)}\n"),
                  c.shown)
            << c.what;
}

}  // namespace
}  // namespace eng::testing
