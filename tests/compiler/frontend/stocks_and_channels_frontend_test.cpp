// Stocks, states, alarms, lookup conditions and state rules end to end
// through the probe, over a model built through the vocabulary goals.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) holding the compartment s (node00002) whose function
// node (node00003) starts it at 10 kg within 0 and 50; the state st
// (node00004) whose function node (node00005) holds its rules, triggered
// by the event e (node00006); the alarm al (node00007) with its function
// node (node00008).
const std::string prelude = R"TCL(
    fe::print_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, s))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 10))}
        {has_new_class_refinement(node00003, of(units, kg))}
        {has_new_class_refinement(node00003, of(min_val, 0))}
        {has_new_class_refinement(node00003, of(max_val, 50))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, state)}
        {has_new_class_refinement(node00004, of(name, st))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
        {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
        {has_new_class_refinement(node00005, of(value, (on(1, e), on(0, 'reset...'))))}
        {is_new_part_of(node00006, node00001)} {has_new_class(node00006, event)}
        {has_new_class_refinement(node00006, of(name, e))}
        {is_new_connector(arc00003, from(node00006) to node00005)} {has_new_type(arc00003, influence)}
        {is_new_part_of(node00007, node00001)} {has_new_class(node00007, alarm)}
        {has_new_class_refinement(node00007, of(name, al))}
        {is_new_part_of(node00008, node00001)} {has_new_class(node00008, function)}
        {is_new_connector(arc00004, from(node00008) to node00007)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00008, of(value, 1))}
    }
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(StocksAndChannelsFrontEnd, LookupConditionsAndStateRulesAnswerByTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {is_lookup_cond(index(2) is a and index(1) is b, L)}
            {is_lookup_cond(any(index(1) is x), L)}
            {is_lookup_cond(x > 3, L)}
            {havify(index(2) is a and index(1) is b, N, V)}
            {havify(index(1) is x, 2, V)}
            {choosify((on(1, input(l, t, none, boolean)), on(0, 'reset...')), state, V, I)}
            {choosify((on(0, 'reset...'), on(1, 'reset...')), state, V, I)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"
              "bindings: L soloarr(choose('\\\"true\\\"',a,b))\nexit\n"
              "bindings: L x\nexit\n"
              "fail\n"
              "bindings: N 2 V choose('\\\"true\\\"',a,b)\nexit\n"
              "fail\n"
              "bindings: V choose(happens(choose(input(l,t,none,boolean),1,0)),1,prev(0)) I 0\nexit\n"
              "fail\n");
}

// Names given to some targets show where storage is shared: the
// compartment's with its function node's initial value, the state's with
// its own initial value, the alarm's with its submodel loop's action slot.
TEST(StocksAndChannelsFrontEnd, AModelsStocksStatesAndAlarmsBecomeTheirInstances) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {instance_of(compartment, node00002, here, I, P)}
            {(instantiate_all(node00001, model(_, [instance(submodel, _, xrefs(model([_, instance(compartment, _, _, elt(Path, s_store, _), _), instance(init_function, node00003, V, elt(_, FnName, _), _), instance(init_function, node00004, Init, elt(_, InitName, _), _), instance(state, _, _, elt(_, st_store, _), _), _, _, instance(al_function, _, al_spec(_, _, alarm_action), elt(_, al_store, _), _)], _), _, _), _, _)])))}
            {instance_of(function, node00008, [], I, P)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"
              "bindings: I {[instance(internal,st(node00002),none,elt(here,_,diffs-[]),diffs-[]),"
              "instance(compartment,node00002,with_phase(_,[],elt(here,_,kg-[])++stage_incr(elt(here,_,diffs-[]),_,"
              "0,3,0,50)++0),elt(here,_,kg-[]),kg-[])]} P {[instance(init_function,node00003,_,elt(here,_,kg-[]),"
              "kg-[])]}\nexit\n"
              "bindings: Path {[sm(_,this,_,fm_loop([],[],al_action(al_store,alarm_action),_))]} V 10 FnName s_store "
              "Init 0 InitName st_store\nexit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
