// Presses on empty canvas end to end: the probe, driven by the test front
// end (PrefValue answered from the test's settings with the grid at 10,
// every Query recorded), presses in window w1 on the top-level model m,
// which holds the variable v and the submodel s, and a second top-level
// model n holds the variable u.  Each case starts a fresh engine, sets the
// mode, the class and the phase, presses, and prints what the press left,
// then the highlights that remain.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The script put before each case. With the grid at 10, a press at (47, 63) is read as [50, 60].
// The box of s is 180 wide for an area of 360, so its scale is 2. v is highlighted at level 0 from
// the start, so that a press which clears the selection can be told from one which keeps it. show
// empties the recorded bindings and calls before its goal, so it prints just what that goal
// caused, and it cuts variable names such as _123 down to _ so that the expected text does not
// hang on their numbering.
const std::string prelude = R"TCL(
# Window w1's canvas and the drawing of what a press adds on it.
foreach c {w1 PutCloud PutCrossedCirc PutRectangle PutText} { proc $c {args} {} }
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 1 gridH 10 gridV 10 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line [join $bindings]"]
        foreach call $fe::calls { if {[lindex $call 0] ni {ExpandMessage PrefValue}} { puts "  $call" } }
    }
    fe::stub Query ok
    fe::stub GoEdit ""
    fe::stub SelectText ""
    fe::stub ColorSymbol ""
    fe::stub ExpandMessage ""
    fe::stub UpdateAbility ""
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
        {create_window(w1, node00000)}
        {make_current(w1)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    foreach key {ghost_link influence variable flow compartment submodel caption text} {
        fe::call "set_display_depth(w1, $key, 5)"
    }
    fe::call "set_highlit_obj(0, node00001)"
    fe::call "initialize_phase"
)TCL";

// Runs one script behind the prelude in a front end of its own and gives what it printed. Because
// the engine is new each time, the first part a press makes is node00101 in each case that makes
// one.
std::string run(const std::string& script) {
    // fe::finish is appended straight after the script, so the script has to end in a newline.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // EXPECT_EQ, since ASSERT_EQ cannot be used in a function that returns a value; after a bad
    // status the output is still returned and compared.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The last field holds the output of two show calls: the press with its bindings and the commands
// it sent, each indented by two spaces, then the highlight that is left, printed as fail when
// there is none.
struct Press {
    const char* what;
    // Run through fe::call and not show, so neither its answer nor the commands it sends are part
    // of the expected output.
    const char* setting;  // goals run before the press
    // The getters follow click in one conjunction and read the state it has just left. If click
    // fails the whole goal prints fail with no bindings, so the rows that expect a refusal hold
    // click alone.
    const char* press;    // the press and what it left
    const char* shown;
};

// The two presses at (250, 150) land in s at ((250 - 200) * 2, (150 - 100) * 2) = (100, 100). With
// code 0 the current node becomes s, at depth 1, with the translation [200, 100, 2, 2]. With code
// 2 the same point goes to menu_submodel_will_be, and the current node stays m at depth 0.
TEST(CanvasPressFrontEnd, EachModeAndCodeTakesThePressItsOwnWay) {
    // In add mode a variable exists as soon as the press is over and the phase is peruse, while a
    // submodel or a flow waits in action_choice, its line start being m or the new cloud. In the
    // waiting-link rows node00004 lies in n, so the link is dropped and the press goes on to a
    // rubber band; ColorSymbol is sent just in the row that had highlighted it. node00001 lies in
    // m itself: there the press fails, Undo and Redo are both sent as 0, and v stays highlighted.
    const Press cases[] = {
        {"select, code 0: a rubber band and no selection", "set_mode(select)",
         "click(47, 63, 0), get_start_coords(H, V), get_incomplete(B), get_phase(P)",
         "exit H 50 V 60 B [50,60,50,60] P rubberband\nfail\n"},
        {"select, code 1 keeps the selection", "set_mode(select)",
         "click(47, 63, 1), get_incomplete(B), get_phase(P), get_highlit_obj(L, O)",
         "exit B [50,60,50,60] P rubberband L 0 O node00001\nexit L 0 O node00001\n"},
        {"a context press only records the Edit menu's context", "set_mode(add), set_adding_object(variable)",
         "click(47, 63, 2), menu_submodel_will_be(W, M, T), get_phase(P), get_highlit_obj(L, O)",
         "exit W w1 M node00000 T [50,60] P peruse L 0 O node00001\nexit L 0 O node00001\n"},
        {"a context press inside the submodel", "set_mode(select)",
         "click(250, 150, 2), menu_submodel_will_be(W, M, T), get_current_node(N), get_current_depth(D)",
         "exit W w1 M node00002 T [100,100] N node00000 D 0\nexit L 0 O node00001\n"},
        {"a press inside the submodel enters it", "set_mode(select)",
         "click(250, 150, 0), get_current_node(N), get_current_depth(D), get_translation(T), get_start_coords(H, V)",
         "exit N node00002 D 1 T [ 200.0, 100.0, 2.0, 2.0] H 100 V 100\nfail\n"},
        {"add a variable at once", "set_mode(add), set_adding_object(variable)",
         "click(47, 63, 0), has_focus(F), get_shape(F, centre, C), get_phase(P)",
         "exit F node00101 C [50,60] P peruse\n  GoEdit w1 node00101\n"
         "  ColorSymbol w1 node00101 variable unchanged highlight\n"
         "  ColorSymbol w1 node00101 variable unchanged select\n"
         "  SelectText w1 node00101\nexit L 0 O node00101\n"},
        {"add a submodel: the drag makes it", "set_mode(add), set_adding_object(submodel)",
         "click(47, 63, 0), get_line_start_obj(S), get_phase(P)",
         "exit S node00000 P action_choice\nfail\n"},
        {"an influence cannot start at a model", "set_mode(add), set_adding_object(influence)",
         "click(47, 63, 0), get_highlit_obj(L, node00000), get_phase(P)",
         "exit L 0 P barge\nexit L 0 O node00000\n"},
        {"a flow starts at a new cloud", "set_mode(add), set_adding_object(flow)",
         "click(47, 63, 0), get_line_start_obj(S), has_class(S, K), get_shape(S, centre, C), get_phase(P)",
         "exit S node00101 K cloud C [50,60] P action_choice\n"
         "  ColorSymbol w1 node00101 cloud unchanged highlight\nexit L 1 O node00101\n"},
        {"compartments hidden at the depth", "set_mode(add), set_adding_object(compartment), "
         "set_display_depth(w1, compartment, 0)",
         "click(47, 63, 0)",
         "fail\n  Query {blind_add compartment 0} warning top {} ok\nfail\n"},
        {"no press while moving", "set_mode(select), advance_phase_to(moving)", "click(47, 63, 0)",
         "fail\nexit L 0 O node00001\n"},
        {"a waiting link in another model is dropped, its start recoloured", "set_mode(select), "
         "set_line_start_obj(node00004), set_highlit_obj(1, node00004), advance_phase_to(action_choice), "
         "advance_phase_to(targetting)",
         "click(47, 63, 0), get_phase(P)",
         "exit P rubberband\n  ColorSymbol w1 node00004 variable unchanged incomplete\nfail\n"},
        {"a waiting link with no highlight is dropped as well", "set_mode(select), set_line_start_obj(node00004), "
         "advance_phase_to(action_choice), advance_phase_to(targetting)",
         "click(47, 63, 0), get_phase(P)",
         "exit P rubberband\nfail\n"},
        {"a waiting link in the same model goes to the drag; refused there, it is given up",
         "set_mode(select), set_line_start_obj(node00001), advance_phase_to(action_choice), "
         "advance_phase_to(targetting)",
         "click(47, 63, 0)",
         "fail\n  UpdateAbility w1 save file Save 1\n  UpdateAbility w1 undo edit Undo 0\n"
         "  UpdateAbility w1 redo edit Redo 0\nexit L 0 O node00001\n"},
    };
    // Braces hand each goal to Tcl as one word, spaces and all. The highlight is asked for again
    // in a goal of its own, so that it is printed even where the press failed or its getters did
    // not ask for it.
    for (const Press& c : cases)
        EXPECT_EQ(run(std::string("fe::call {") + c.setting + "}\nshow {" + c.press + "}\nshow {get_highlit_obj(L, O)}\n"),
                  c.shown)
            << c.what;
}

}  // namespace
}  // namespace eng::testing
