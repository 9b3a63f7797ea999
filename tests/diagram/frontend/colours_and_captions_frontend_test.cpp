// Completeness, colours, the caption focus, multiplicity marks and captions
// end to end: the probe, driven by the test front end, answers each
// relation under its own name, and the front end sees the recolouring,
// GoEdit, Query and PutText commands as the relations send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00001) with the default box sizes, shown in window w; the
// variable named 'x y' (node00002) whose function node node00003 holds
// 2 in units 1; the submodel S (node00004) counted by the size of a
// submodel 'other' that does not exist.
const std::string fixture = R"TCL(
    foreach command {ColorSymbol GoEdit Query PutText} {
        proc $command {args} "puts \"  $command \$args\"; return ok"
    }
    fe::start $ENGINE
    fe::record_bindings
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)} {set_initial_box_sizes(node00001)}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, 'x y'))} {set_shape(node00002, centre, [100, 100])}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 2))} {has_new_class_refinement(node00003, of(units, 1))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, submodel)}
        {has_new_class_refinement(node00004, of(name, 'S'))}
        {has_new_class_refinement(node00004, of(multiplication_spec, [count = [size(other)]]))}
        {create_window(w, node00001)}
    } drained
)TCL";

std::string run(const std::vector<std::string>& goals) { return run_shown_goals(fixture, goals); }

TEST(ColoursAndCaptionsFrontEnd, EachRelationAnswersUnderItsOwnNameAndSendsItsCommands) {
    EXPECT_EQ(run({"draws_complete(node00002)",
                   "(has_class_refinement(node00003, of(complete, V)), has_class_refinement(node00002, of(complete, W)))",
                   "highlight(node00002, 2)",
                   "get_flash(node00002, K)",
                   "normalize(node00002)",
                   "normal_colour_for(node00002, K)",
                   "give_focus(node00002)",
                   "has_focus(F)",
                   "multiple_draw(node00004, C)",
                   "add_caption(w, node00002, variable, [90, 90, 110, 110], [0, 0, 1, 1], 100.0, [0], normal)",
                   "rotate_compass(nw, R)",
                   "sieve_all_events((a on t, b on u), x, [u, t], S)",
                   "pick_var(x, [v], R, A)",
                   "(check_complete(node00002), test_complete(node00003), checks_out_locally(node00003))",
                   "findall(N, represents(node00003, arc00001, [], N), Ns)",
                   "pair_off(node00003, [], [])",
                   "complete(node00004)",
                   "mention(node00004, oops, S)"}),
              "exit\n"
              "exit V true W true\n"
              "  ColorSymbol w node00002 variable unchanged target\n"
              "exit\n"
              "exit K target\n"
              "  ColorSymbol w node00002 variable unchanged normal\n"
              "exit\n"
              "exit K normal\n"
              "  GoEdit w node00002\n"
              "exit\n"
              "exit F node00002\n"
              "  Query {failed_ref_in_dimensions S other} warning top {} ok\n"
              "exit C 1\n"
              // The engine starts in mode none: the caption is editable, not
              // currently so.
              "  PutText w { 100.0  110.0} variable {node00002 fillable editable} 100.0 {{0}} normal {x y}\n"
              "exit\n"
              "exit R sw\n"
              "exit S a,b\n"
              "exit R _ A 0\n"
              "exit\n"
              "exit N _ Ns {[]}\n"
              "exit\n"
              "exit\n"
              "  Query {dimensions_invalid S oops} warning top {} ok\n"
              "exit S 4\n");
}

}  // namespace
}  // namespace eng::testing
