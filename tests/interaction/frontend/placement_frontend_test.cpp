// Adding at a point end to end: the probe, driven by the test front end
// (PrefValue answered from the test's settings, every Query recorded),
// adds text boxes and variables at points of a model with one variable
// and starts links at objects.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// node00000: the window's model, its drawing area [0, 0, 400, 300]; the
// variable v (node00001) at [100, 100]; the variable w (node00002) not
// placed yet; a flow f (node00005) from the cloud node00003 to the
// compartment node00004.  Window w1 shows node00000 and draws every kind.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc PrefValue {name key} { return $::pref($key) }
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line [join $bindings]"]
        foreach call $fe::calls { if {[lindex $call 0] ne "ExpandMessage"} { puts "  $call" } }
    }
    proc press {snap h v} {
        array set ::pref [list gridSnap $snap gridH $h gridV $v deleteEndToEnd 0]
        fe::call check_snap
    }
    fe::stub Query ok
    fe::stub GoEdit ""
    fe::stub SelectText ""
    fe::stub ColorSymbol ""
    fe::stub ExpandMessage ""
    foreach command {PutCrossedCirc PutText} { fe::stub $command "" }
    # The window's own canvas commands (deleting an element's items).
    fe::stub w1 ""
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of w)}
        {create_window(w1, node00000)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    foreach key {ghost_link influence variable flow compartment submodel caption text} {
        fe::call "set_display_depth(w1, $key, 5)"
    }
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(PlacementFrontEnd, ATextBoxGoesAnywhereAndABoxOnlyWhereItHasRoom) {
    EXPECT_EQ(run(R"TCL(
        show {add_at_point(100, 100, text, node00000, N), get_shape(N, centre, C)}
        show {add_at_point(110, 100, variable, node00000, N)}
        show {add_at_point(7.5, 50, variable, node00000, N)}
        show {add_at_point(8, 50, variable, node00000, N), get_shape(N, centre, C)}
        show {add_at_point(200, 200, compartment, node00000, N), has_class(N, K)}
    )TCL"),
              "exit N node00101 C [100,100]\n"
              "fail\n"
              "  Query {overlap add variable} warning top {} ok\n"
              "fail\n"
              "  Query {overlap add variable} warning top {} ok\n"
              "exit N node00102 C [8,50]\n"
              "exit N node00104 K compartment\n");
}

TEST(PlacementFrontEnd, ALinkStartsWhereItMayAndAnAddedBoxIsDrawnAndTakesTheFocus) {
    EXPECT_EQ(run(R"TCL(
        press 0 1 1
        fe::call {initialize_phase}
        show {do_linear(influence, node00001), get_highlit_obj(L, node00001), get_line_start_obj(S), get_phase(P)}
        fe::call {initialize_phase}
        show {do_linear(flow, node00001), get_highlit_obj(L, node00001), get_phase(P)}
        show {insert(w1, node00000, [300, 100], variable), has_focus(F), get_highlit_obj(L, F)}
        show {insert(w1, node00000, [100, 100], variable)}
    )TCL"),
              "exit L 1 S node00001 P action_choice\n"
              "exit L 0 P barge\n"
              "exit F node00101 L 0\n"
              "  w1 delete node00101\n"
              "  PutCrossedCirc w1 292.5 92.5 307.5 107.5 1 100.0 {} incomplete node00101\n"
              "  PutText w1 { 300.0  107.5} variable {node00101 fillable editable} 100.0 {{0}} incomplete variable1\n"
              "  GoEdit w1 node00101\n"
              "  ColorSymbol w1 node00101 variable unchanged highlight\n"
              "  ColorSymbol w1 node00101 variable unchanged select\n"
              "  SelectText w1 node00101\n"
              "fail\n"
              "  Query {overlap add variable} warning top {} ok\n");
}

}  // namespace
}  // namespace eng::testing
