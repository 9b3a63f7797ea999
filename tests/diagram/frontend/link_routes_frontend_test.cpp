// Link routes end to end: the probe, driven by the test front end, which
// answers PrefValue from the test's settings, routes flows between two
// compartments, places their bow ties, gives both ends of a link to
// findall/3, survives a flow that ends at its own valve, and shapes the
// sections of links being drawn.
#include <gtest/gtest.h>

#include <string>

#include "flow_model_script.h"
#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The flow model; PrefValue answers from the array pref, and every
// PrefValue sent is counted.
const std::string fixture = R"TCL(
    array set ::pref {flowRouting 0 infRouting 30 roleRouting 0}
    set ::asked 0
    proc PrefValue {name key} { incr ::asked; return $::pref($key) }
    fe::start $ENGINE
    fe::record_bindings
    fe::build {)TCL" + flow_model_goals + R"TCL(}
    proc asked {goals} { set ::asked 0; fe::run $goals; puts "asked $::asked" }
)TCL";

// The script is Tcl placed after the fixture, so each call has a new engine, the flow model as
// first built, and preferences back at their starting values; connectors added by one test are not
// seen by another.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(fixture + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// Routes list the finish end first, so x runs from 280 down to 120. The bow tie sits at 550
// thousandths from the start: 120 + 0.55 * 160 = 208, the middle of 201.75 and 214.25. The counts
// show one preference read per relation, with nothing kept between calls. Once suspend_display is
// asserted no read takes place, and the route stays at 103.46 although the setting is back at 0.
TEST(LinkRoutesFrontEnd, FlowsAreRoutedByTheFlowRoutingOfEachRoute) {
    EXPECT_EQ(run(R"TCL(
        asked {{get_link_route(arc00001, R)} {get_bowtie(arc00001, B)}}
        set ::pref(flowRouting) 1
        asked {{get_link_route(arc00001, R)}}
        fe::call {assert(suspend_display)}
        set ::pref(flowRouting) 0
        asked {{get_link_route(arc00001, R)} {get_bowtie_size(arc00001, H)}}
    )TCL"),
              "bindings: R {[[ 280.0, 104.61538461538],[ 120.0, 104.61538461538]]}\n"
              "exit\n"
              "bindings: B {[ 201.75, 92.115384615385, 214.25, 117.11538461538]}\n"
              "exit\n"
              "asked 2\n"
              "bindings: R {[[ 280.0, 103.46153846154],[ 120.0, 103.46153846154]]}\n"
              "exit\n"
              "asked 1\n"
              "bindings: R {[[ 280.0, 103.46153846154],[ 120.0, 103.46153846154]]}\n"
              "exit\n"
              "bindings: H { 25.0}\n"
              "exit\n"
              "asked 0\n");
}

// The two flows from S to F get 3/13 and -7/13, a step of 10/13. The flow from F to S is the first
// in its direction, so it starts at 3/13 again and does not take a third place.
TEST(LinkRoutesFrontEnd, ParallelFlowsAreSpreadByTheirRankInTheirOwnDirection) {
    EXPECT_EQ(run(R"TCL(
        fe::build {
            {is_new_connector(arc00002, from(node00002) to node00003)} {has_new_type(arc00002, flow)}
            {is_new_connector(arc00003, from(node00003) to node00002)} {has_new_type(arc00003, flow)}
        }
        fe::run {{warp_factor_for(arc00001, W)} {warp_factor_for(arc00002, W)} {warp_factor_for(arc00003, W)}}
    )TCL"),
              "bindings: W { 0.23076923076923}\n"
              "exit\n"
              "bindings: W { -0.53846153846154}\n"
              "exit\n"
              "bindings: W { 0.23076923076923}\n"
              "exit\n");
}

// The ends are the compartments' centres, not the points where the route meets their boxes, so no
// preference is read. An end named middle matches neither answer and fails.
TEST(LinkRoutesFrontEnd, AnOpenEndGivesTheStartThenTheFinish) {
    EXPECT_EQ(run(R"TCL(
        asked {{findall(E-K-C, get_end_pt(arc00001, E, K, C, _), L)} {get_end_pt(arc00001, middle, _, _, _)}}
    )TCL"),
              "bindings: E _ K _ C _ L {[start-compartment-[ 100.0, 100.0],finish-compartment-[ 300.0, 100.0]]}\n"
              "exit\n"
              "fail\n"
              "asked 0\n");
}

// The connector is built with an ordinary finish first, because its valve can only be made part of
// an arc that exists; the connection fact is then swapped to finish at that valve. Its place
// depends on the route and the route on its place, so all three relations must fail instead of
// looping. The last goal shows that the engine still answers, and the single read counted belongs
// to it.
TEST(LinkRoutesFrontEnd, AFlowEndingAtItsOwnValveHasNoRouteAndTheEngineGoesOn) {
    EXPECT_EQ(run(R"TCL(
        fe::build {
            {is_new_connector(arc00005, from(node00002) to node00003)} {has_new_type(arc00005, flow)}
            {set_shape(arc00005, curve, [550, 1000])}
            {is_new_part_of(node00009, arc00005)} {has_new_class(node00009, function)}
            {set_shape(node00009, along, 550)}
            {my_retract(connection(node00003, node00002, arc00005))}
            {my_assert(connection(node00009, node00002, arc00005))}
        }
        asked {{get_link_route(arc00005, R)} {get_drawing_form(arc00005, S, F)} {get_bowtie(arc00005, B)}
               {get_link_route(arc00001, R)}}
    )TCL"),
              "fail\n"
              "fail\n"
              "fail\n"
              "bindings: R {[[ 280.0, 104.61538461538],[ 120.0, 104.61538461538]]}\n"
              "exit\n"
              "asked 1\n");
}

// With flowRouting 1 the flow turns at right angles at x 60, while the influence bends through one
// middle point 30 off the straight line. The last goal asks for a bow tie at 1000, the very end of
// the route, and gets none.
TEST(LinkRoutesFrontEnd, SectionsBeingDrawnTakeTheirShapeFromThePreferences) {
    EXPECT_EQ(run(R"TCL(
        set ::pref(flowRouting) 1
        asked {{shape_route(flow, [0, 0], [100, 50], R)} {shape_route(influence, [0, 0], [120, 0], R)}
               {get_middle_segment(flow, [[100, 0], [0, 0]], 25, 1000, B)}}
    )TCL"),
              "bindings: R {[[100,50],[ 60.0,50],[ 60.0,0],[0,0]]}\n"
              "exit\n"
              "bindings: R {[[120,0],[ 60.0, -30.0],[0,0]]}\n"
              "exit\n"
              "fail\n"
              "asked 2\n");
}

// A point form is a box whose two corners coincide. Along 0 lies at the middle of the right edge,
// (400, 100), and 250, a quarter of the way round, at the middle of the bottom edge. The x there
// is a hair under 200, and the expected text pins that inexact value. The text box keeps the
// integers its centre was set with.
TEST(LinkRoutesFrontEnd, BorderNodesAndTextBoxesArePointForms) {
    EXPECT_EQ(run(R"TCL(
        fe::build {
            {is_new_part_of(node00005, node00001)} {has_new_class(node00005, submodel)}
            {set_shape(node00005, internal_extent, [0, 0, 400, 200])}
            {is_new_part_of(node00006, node00005)} {has_new_class(node00006, border)}
            {set_shape(node00006, along, 0)}
            {is_new_part_of(node00007, node00001)} {has_new_class(node00007, text)}
            {set_shape(node00007, centre, [120, 80])}
        }
        fe::run {{get_drawing_form(node00006, S, F)} {get_drawing_form(node00007, S, F)}
                 {around_border(node00005, in, 250, P)}}
    )TCL"),
              "bindings: S border F {[ 400.0, 100.0, 400.0, 100.0]}\n"
              "exit\n"
              "bindings: S text F {[120,80,120,80]}\n"
              "exit\n"
              "bindings: P {[ 199.99988267949, 200.0]}\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
