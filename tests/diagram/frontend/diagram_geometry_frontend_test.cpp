// The diagram geometry end to end: the probe, driven by the test front
// end, answers its relations under their own names, several answers
// collected with findall/3, and an arithmetic fault as an error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each test hands a list of goals to run, which wraps each in a call of show, plays them in order
// through one front-end session and returns the printed text for comparison as a single string. A
// goal prints its answer, then the bindings that probe_bindings stored; show empties these first,
// so a goal that binds nothing cannot show its predecessor's. Generated variable names such as
// _123 are cut to a bare underscore, since their numbers are not part of what is tested. What one
// goal stores stays in force for the goals after it.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} "$line $fe::bindings" {\1_} shown
        puts [string trimright $shown]
    }
    fe::start $ENGINE
)TCL";

std::string run(const std::vector<std::string>& goals) {
    std::string script = prelude;
    // The braces make the goal one Tcl word, so its square brackets are not run as commands;
    // braces inside a goal must balance.
    for (const std::string& goal : goals) script += "show {" + goal + "}\n";
    const FrontEndRun result = run_front_end(script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// Expected numbers tell integers from floats: rel_translate multiplies 10 by 2.0 and 4 by 0.5 but
// hands the 3 on as an integer. In the last goal the box [10,10,10,20] has no width, which gives
// the zero divisor.
TEST(DiagramGeometryFrontEnd, RelationsAnswerWithTheTypesOfTheirNumbers) {
    EXPECT_EQ(run({"translate([12,7], [0,0,1,1], P)", "untranslate([12,7], [0,0,1,1], P)",
                   "add_boxes_to_translation([0,0,1,1], [100,100,200,150], [0,0,200,100], T)",
                   "rel_translate([10,4,3], [7,9,2.0,0.5], R)", "translate([1,2,3], [0,0,1,1], P)",
                   "make_bounding_box(compartment, 100, 100, 30, B)",
                   "crossing_point(e, [50,25], [250,25], compartment, [0,0,100,50], 0, P)",
                   "findall(R-C, get_cloud_centres([0,0,90,60], R, C), L)",
                   "(middle([0,0,5,5], M), interferes([0,0,10,10], [9,9,20,20]), near([0,0], [7,7,20,20]))",
                   "line_dir_change_radius_is(R)", "use_style_for(creation, S)",
                   "add_boxes_to_translation([0,0,1,1], [10,10,10,20], [0,0,1,1], T)"}),
              // A float is written with a leading blank.
              "exit P {[12,7]}\n"
              "exit P {[ 12.0, 7.0]}\n"
              "exit T {[ 100.0, 100.0, 2.0, 2.0]}\n"
              "exit R {[ 20.0, 2.0,3]}\n"
              "fail\n"
              "exit B {[ 80.0, 85.0, 120.0, 115.0]}\n"
              "exit P {[ 100.0, 25.0]}\n"
              "exit R _ C _ L {[ 20.0-[ 30.0, 40.0], 20.0-[ 60.0, 40.0], 20.0-[ 45.0, 20.0]]}\n"
              "exit M {[ 2.5, 2.5]}\n"
              "exit R 8\n"
              "exit S channel\n"
              "{error(evaluation_error(zero_divisor),_)} calling "
              "add_boxes_to_translation([0,0,1,1], [10,10,10,20], [0,0,1,1], T).\n");
}

// The depths set by the first goal serve the later ones, so it must stay first. A depth has to lie
// below the limit: submodel 2 passes under 3, while flow 2 fails despite its own 5, because
// compartment allows 2. The last case is one conjunction because M is not carried from goal to
// goal.
TEST(DiagramGeometryFrontEnd, TheSessionsDepthsAndBoxSizesDecideWhatIsDrawnAndHowRound) {
    EXPECT_EQ(run({"(set_display_depth(w1, submodel, 3), set_display_depth(w1, compartment, 2), "
                   "set_display_depth(w1, flow, 5))",
                   "draws_at(w1, flow, 1)", "draws_at(w1, flow, 2)", "draws_at(w1, submodel, 2)",
                   "draws_at(w1, caption, 0)", "draws_at('ToSVG', ghost_link, 31)", "draws_at('ToSVG', text, 32)",
                   "draws_at(w1, cloud, [[submodel], [compartment], [flow, cloud]], 1)",
                   "(M is_new_part_of root, set_initial_box_sizes(M), get_submodel_corner_radius(M, [0,0,80,40], R), "
                   "set_box_size(M, submodel, 80, nw, 0), get_submodel_corner_radius(M, [0,0,80,40], S))"}),
              "exit\n"
              "exit\n"
              "fail\n"
              "exit\n"
              "fail\n"
              "exit\n"
              "fail\n"
              "exit\n"
              "exit M node00000 R { 5.0} S { 8.0}\n");
}

}  // namespace
}  // namespace eng::testing
