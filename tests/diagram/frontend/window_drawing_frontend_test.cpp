// Drawing in windows end to end: the probe answers each relation under its
// own name (the windows of a component also whole through findall/3), and
// the front end sees the drawing, delete, window and run commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00001) shown in window w with every kind drawn to depth 32; the
// compartment c (node00002) at (100, 100) and the submodel S (node00003)
// [100, 100, 200, 150] over [0, 0, 200, 100], shown in window v.
const std::string fixture = R"TCL(
    foreach command {PutRectangle PutText ClearWindow update StartGroup EndGroup PutRoundedRect ZapWindow
                     ScrubRun DestroyHelpers FindAllObjs} {
        proc $command {args} "puts \"  $command \$args\"; return {}"
    }
    proc w {args} "puts \"  w \$args\"; return {}"
    fe::start $ENGINE
    fe::record_bindings
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)} {set_initial_box_sizes(node00001)}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, c))} {set_shape(node00002, centre, [100, 100])}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {set_shape(node00003, bounding_box, [100, 100, 200, 150])}
        {set_shape(node00003, internal_extent, [0, 0, 200, 100])}
        {create_window(w, node00001)} {create_window(v, node00003)}
        {set_display_depth(w, submodel, 32)} {set_display_depth(w, compartment, 32)}
        {set_display_depth(w, caption, 32)}
    } drained
)TCL";

std::string run(const std::vector<std::string>& goals) { return run_shown_goals(fixture, goals); }

TEST(WindowDrawingFrontEnd, EachRelationAnswersUnderItsOwnNameAndSendsItsCommands) {
    EXPECT_EQ(run({"findall(W/D/T, find_relevant_windows(node00003, W, D, T), Ws)",
                   "find_fatness([0, 0, 4, 1], F)",
                   "get_colour(node00002, C, I, P)",
                   "get_window_colour(node00003, C, I)",
                   "display_in(w, node00002, 0, [0, 0, 1, 1])",
                   "display(w, node00003, 0, [0, 0, 1, 1], 0)",
                   "display_link_in(w, node00002, 0, [0, 0, 1, 1])",
                   "kill_recursive(w, node00001)",
                   "get_group_from_gui(w, [0, 0, 10, 10], G)",
                   "(scrub_run(node00001, 1), kill_helpers(node00001))",
                   "delete_window(v)"}),
              "exit W _ D _ T _ Ws {[w/0/[0,0,1,1]]}\n"
              "exit F { 50.0}\n"
              "exit C clear I none P none\n"
              "exit C white I {[]}\n"
              "  PutRectangle w 80.0 85.0 120.0 115.0 11 100.0 {} incomplete node00002\n"
              "  PutText w { 100.0  115.0} compartment {node00002 fillable editable} 100.0 {{0}} incomplete c\n"
              "exit\n"
              // Without recursion the open submodel's box and caption only.
              "  PutRoundedRect w 100.0 100.0 200.0 150.0 1 100.0 clear none none 100.0 100.0 white 50.0 normal "
              "node00003\n"
              "  PutText w { 100.0  100.0} submodel {node00003 fillable editable} 100.0 {{0}} normal { }\n"
              "exit\n"
              "fail\n"
              "  w delete node00003\n"
              "  w delete node00002\n"
              "  w delete node00001\n"
              "exit\n"
              "  FindAllObjs w 0 0 10 10\n"
              "exit G {[]}\n"
              "  ScrubRun node00001 1\n"
              "  DestroyHelpers node00001\n"
              "exit\n"
              "  ZapWindow v\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
