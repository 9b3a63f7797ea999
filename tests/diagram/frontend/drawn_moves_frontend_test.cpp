// Moving and redrawing drawn items and canvas growth end to end: the probe
// answers each relation under its own name and arity, and the front end
// sees the commands with each window's numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00001) shown in window w; the submodel S (node00003), box
// [0, 0, 200, 100] over [0, 0, 400, 200], shown in window v; the
// compartment c (node00002) at (200, 100) inside S.
const std::string fixture = R"TCL(
    foreach command {PutRectangle PutText StartGroup EndGroup update PutRoundedRect MoveText MoveObj MoveLine
                     ChangeRegion ChangeScale ZoomBitsIn} {
        proc $command {args} "puts \"  $command \$args\"; return {}"
    }
    proc w {args} "puts \"  w \$args\"; return {}"
    proc v {args} "puts \"  v \$args\"; return {}"
    fe::start $ENGINE
    fe::record_bindings
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)} {set_initial_box_sizes(node00001)}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {set_shape(node00003, bounding_box, [0, 0, 200, 100])}
        {set_shape(node00003, internal_extent, [0, 0, 400, 200])}
        {is_new_part_of(node00002, node00003)} {has_new_class(node00002, compartment)}
        {set_shape(node00002, centre, [200, 100])}
        {create_window(w, node00001)} {create_window(v, node00003)}
        {set_display_depth(w, submodel, 32)} {set_display_depth(w, compartment, 32)}
        {set_display_depth(v, submodel, 32)} {set_display_depth(v, compartment, 32)}
    } drained
)TCL";

// The fixture is replayed for each call, starting an engine and building the model anew, so goals
// share state only within one list.
std::string run(const std::vector<std::string>& goals) { return run_shown_goals(fixture, goals); }

// Most numbers follow from S's inner area of 400 by 200 being shown in a box of 200 by 100, a
// scale of one half in w, while v shows that area at full size. Moving c by (4, 2) therefore sends
// (2.0, 1.0) to w and (4.0, 2.0) to v, and its box [180, 85, 220, 115] in v becomes [90, 42.5,
// 110, 57.5] in w. Moving S itself sends (4.0, 2.0) to w for both S and c, and nothing to v, which
// shows only the inside. The moves send commands without changing the stored centre, so redisplay
// still draws c around (200, 100).
TEST(DrawnMovesFrontEnd, EachRelationAnswersUnderItsOwnNameAndSendsItsCommands) {
    // Order matters here: expand_canvas comes last because it changes the inner area on which the
    // halved numbers before it depend. The asked region is 100 by 100, but S's box is twice as
    // wide as high, so the region is widened evenly to run from -50 to 150. That area of 200 now
    // fills a box 200 wide, so the scale goes from 0.5 to 1, hence the zoom by 2.0, and inner x 0
    // lands at 50 in w, hence the offset. In grow_to_scale, growing 0 to 100 by 3/2 adds 50, split
    // as 25 at each end. The window commands reach only the window whose top model is named: v for
    // node00003, w for node00001.
    EXPECT_EQ(run({"move_text(node00002, [4, 2])",
                   "shift_marked(node00002, [4, 2])",
                   "move_display(node00002, [4, 2])",
                   "move_group([node00003], [4, 2])",
                   "tag_movable(node00003)",
                   "mark_model(v, node00002)",
                   "shift_model(v, node00002, [1, 1])",
                   "untag_all",
                   "update_link_route(node00009)",
                   "reroute_display(node00002)",
                   "make_links_follow(node00002)",
                   "redisplay(node00002)",
                   "redisplay_border(node00003)",
                   "grow_to_scale(0, 100, 3/2, L, H)",
                   "adjust_toplevel_windows(node00003, [1, 2, 3, 4])",
                   "refatten_toplevels(node00001, 2)",
                   "adjust_submodel_internals(node00003)",
                   "expand_canvas(node00003, [0, 0, 100, 100])"}),
              "  MoveText w node00002 { 2.0  1.0}\n"
              "  MoveText v node00002 { 4.0  2.0}\n"
              "exit\n"
              "  MoveObj w /moving/ { 2.0  1.0}\n"
              "  MoveObj v /moving/ { 4.0  2.0}\n"
              "exit\n"
              "  MoveObj w node00002 { 2.0  1.0}\n"
              "  MoveObj v node00002 { 4.0  2.0}\n"
              "exit\n"
              "  MoveObj w node00003 { 4.0  2.0}\n"
              "  MoveObj w node00002 { 4.0  2.0}\n"
              "exit\n"
              "  w addtag /moving/ withtag node00003\n"
              "  w addtag /moving/ withtag node00002\n"
              "exit\n"
              // mark_model/2 and shift_model/3 do one window, then fail.
              "  v addtag /moving/ withtag node00002\n"
              "fail\n"
              "  MoveObj v node00002 {1 1}\n"
              "fail\n"
              "  w dtag /moving/\n"
              "  v dtag /moving/\n"
              "exit\n"
              // No such link; no route; no links attached.
              "fail\n"
              "exit\n"
              "exit\n"
              "  w delete node00002\n"
              "  PutRectangle w 90.0 42.5 110.0 57.5 11 50.0 {} incomplete node00002\n"
              "  PutText w { 100.0  57.5} compartment {node00002 fillable editable} 50.0 {{0}} incomplete { }\n"
              "  v delete node00002\n"
              "  PutRectangle v 180.0 85.0 220.0 115.0 11 100.0 {} incomplete node00002\n"
              "  PutText v { 200.0  115.0} compartment {node00002 fillable editable} 100.0 {{0}} incomplete { }\n"
              "exit\n"
              "  w delete node00003\n"
              "  PutRoundedRect w 0.0 0.0 200.0 100.0 1 100.0 clear none none 0.0 0.0 white 50.0 normal node00003\n"
              "  PutText w { 0.0  0.0} submodel {node00003 fillable editable} 100.0 {{0}} normal { }\n"
              "exit\n"
              "exit L { -25.0} H { 125.0}\n"
              "  ChangeRegion v 1 2 3 4\n"
              "exit\n"
              "  ChangeScale w 2\n"
              "exit\n"
              "exit\n"
              // The region unrounded, the contents zoomed in w, the border redrawn.
              "  ChangeRegion v -50.0 0 150.0 100\n"
              "  ZoomBitsIn w node00003 2.0 50.0 0.0 node00002\n"
              "  w delete node00003\n"
              "  PutRoundedRect w 0.0 0.0 200.0 100.0 1 100.0 clear none none 50.0 0.0 white 100.0 normal node00003\n"
              "  PutText w { 0.0  0.0} submodel {node00003 fillable editable} 100.0 {{0}} normal { }\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
