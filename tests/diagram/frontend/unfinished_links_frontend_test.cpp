// Links and boxes being drawn end to end: the probe answers each relation
// under its own name, and the front end sees the sections of a link being
// drawn, the rubber band and their removal by tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00901, drawing area [0, 0, 400, 400]) shown in the current window
// w; the compartment c (node00902) at (100, 100), box [80, 85, 120, 115],
// and a compartment without a place (node00903).
// Every routing preference reads 0.
const std::string fixture = R"TCL(
    foreach command {PutFatArrow PutRelation PutRoundedRect} {
        proc $command {args} "puts \"  $command \$args\"; return {}"
    }
    proc w {args} "puts \"  w \$args\"; return {}"
    proc PrefValue {name key} { puts "  PrefValue $key"; return 0 }
    fe::start $ENGINE
    fe::record_bindings
    fe::build {
        {is_new_part_of(node00901, root)} {has_new_class(node00901, submodel)} {set_initial_box_sizes(node00901)}
        {set_shape(node00901, internal_extent, [0, 0, 400, 400])}
        {is_new_part_of(node00902, node00901)} {has_new_class(node00902, compartment)}
        {set_shape(node00902, centre, [100, 100])}
        {is_new_part_of(node00903, node00901)} {has_new_class(node00903, compartment)}
        {create_window(w, node00901)} {make_current(w)}
    } drained
)TCL";

std::string run(const std::vector<std::string>& goals) { return run_shown_goals(fixture, goals); }

TEST(UnfinishedLinksFrontEnd, EachRelationAnswersUnderItsOwnName) {
    EXPECT_EQ(run({"constrain_inside([5, 50], [10, 20, 90, 100], P)",
                   "get_termination_zone([[5, 6]], in, C, B, K, P)",
                   "get_termination_zone([node00902], out, C, B, K, P)",
                   "route_link(flow, [node00902], [node00903], R)",
                   "route_part_link(flow, in, [node00902], [100, 200], R)",
                   "route_parent_child_link(flow, in, node00901, [node00902], R)",
                   "route_interior_part_link(flow, in, node00901, [50, 60], R)",
                   "draw_links(flow, node00901, [node00902], [[100, 200]])",
                   "get_incomplete(S)",
                   "draw_incomplete(relation)",
                   "draw_up_links(flow, [], out, node00901, node00902, [0, 0])",
                   "remove_old_incomplete",
                   "(clear_incomplete, add_incomplete([10, 20, 110, 70]), set_translation([0, 0, 1, 1]))",
                   "draw_rubberband(square)",
                   "remove_old_rubberband"}),
              "exit P {[10,50]}\n"
              "exit C _ B {[5,6,5,6]} K point P {[5,6]}\n"
              "exit C node00901 B {[ 80.0, 85.0, 120.0, 115.0]} K compartment P {[ 100.0, 100.0]}\n"
              "exit R {[[ 0.0, 100.0],[ 80.0, 100.0]]}\n"
              "exit R {[[100, 115.0],[100,200]]}\n"
              "exit R {[[ 80.0, 100.0],[ 0.0, 100.0]]}\n"
              "exit R {[[50,60],[0,60]]}\n"
              "  PutFatArrow w { 100.0  115.0  100.0  200.0} 1 100.0 incomplete unfinished_line\n"
              "exit\n"
              "exit S {node00901-[[100,200],[100, 115.0]]}\n"
              "  PutRelation w { 100.0  115.0  100.0  200.0} 100.0 incomplete unfinished_line\n"
              "exit\n"
              "exit\n"
              "  w delete unfinished_line\n"
              "exit\n"
              "exit\n"
              "  PutRoundedRect w 10.0 20.0 110.0 70.0 1 0 clear none none 0 0 white 100 incomplete "
              "{unfinished_component /background/}\n"
              "exit\n"
              "  w delete unfinished_component\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
