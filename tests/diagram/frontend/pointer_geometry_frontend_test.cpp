// The pointer geometry end to end: the probe, driven by the test front end
// (which answers PrefValue flowRouting with 1), drags a bow tie to the far
// end of its route and keeps it drawn, and gives every answer of the
// relations with several to findall/3.
#include <gtest/gtest.h>

#include <string>

#include "flow_model_script.h"
#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The flow model, T shown in window w, which draws submodels down to
// depth 1; the flow's route level at Y 103.46...; the submodel node00005
// in [0, 0, 80, 40].  The store gives a model's parts newest first.
const std::string fixture = R"TCL(
    proc PrefValue {name key} { return 1 }
    fe::start $ENGINE
    fe::record_bindings
    fe::build [concat {)TCL" + flow_model_goals + R"TCL(} {
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, submodel)}
        {set_shape(node00005, bounding_box, [0, 0, 80, 40])}
        {create_window(w, node00001)} {set_display_depth(w, submodel, 2)}
    }]
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(fixture + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(PointerGeometryFrontEnd, ABowTieDraggedToTheFarEndStaysOnItsRoute) {
    EXPECT_EQ(run(R"TCL(
        fe::run {{adjust_bowtie(arc00001, [200, 111.46153846153845])} {get_shape(node00004, along, A)}
                 {adjust_bowtie(arc00001, [279.952, 103.46153846153845])} {get_shape(node00004, along, A)}
                 {get_bowtie(arc00001, B)}}
    )TCL"),
              "fail\n"
              "bindings: A 550\n"
              "exit\n"
              "exit\n"
              "bindings: A 999\n"
              "exit\n"
              "bindings: B {[ 273.59, 90.961538461538, 286.09, 115.96153846154]}\n"
              "exit\n");
}

TEST(PointerGeometryFrontEnd, EveryAnswerOfARelationWithSeveralGoesToFindall) {
    EXPECT_EQ(run(R"TCL(
        fe::run {{findall(D-F-A, closest_centre([5, 5], [[10, 10], [10, 0], [0, 0]], D, F, A), L)}
                 {findall(X, any_distance([5, 5], [[10, 10], [10, 0], [0, 0]], X), L)}
                 {findall(C, map([0, 0, 100, 50], C, _, _, _, _), L)}
                 {findall(S, targets(w, node00001, [20, 20], 0, S), L)}
                 {findall(E, get_overlaps(node00001, [[70, 80, 90, 90], [110, 110, 130, 130]], E), L)}
                 {findall(E, in_box(node00001, E, [70, 80, 130, 120]), L)}
                 {findall(B, contains_box(node00001, B), L)}
                 {findall(x, inside(node00001, [20, 20], node00005), L)}}
    )TCL"),
              "bindings: D _ F _ A _ L {[ 5.0-[ 5.0, 0.0]- 250.0, 5.0-[ 10.0, 5.0]- 750.0]}\n"
              "exit\n"
              "bindings: X _ L {[approach( 5.0,[ 10.0, 5.0], 750.0),approach( 5.0,[ 5.0, 0.0], 250.0)]}\n"
              "exit\n"
              "bindings: C _ L {[nw,n,ne,w,c,e,sw,s,se]}\n"
              "exit\n"
              "bindings: S _ L {[node00005]}\n"
              "exit\n"
              "bindings: E _ L {[node00002,node00002]}\n"
              "exit\n"
              "bindings: E _ L {[node00002]}\n"
              "exit\n"
              "bindings: B _ L {[[0,0,80,40],[ 280.0, 85.0, 320.0, 115.0],[ 80.0, 85.0, 120.0, 115.0]]}\n"
              "exit\n"
              "bindings: L {[x]}\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
