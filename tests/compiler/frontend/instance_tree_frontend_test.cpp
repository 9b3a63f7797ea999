// The instance tree, the dispatch of components and their settings end to
// end through the probe, over a model built through the vocabulary goals.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) holding the parameter p (node00002: int, 1 to 4), its
// ghost g (node00003, drawn by the influence arc00001) and the condition c
// (node00004), connected to nothing.
const std::string prelude = R"TCL(
    fe::print_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, p))}
        {has_new_class_refinement(node00002, of(units, int))}
        {has_new_class_refinement(node00002, of(min_val, 1))}
        {has_new_class_refinement(node00002, of(max_val, 4))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, of(name, g))}
        {is_new_connector(arc00001, from(node00002) to node00003)} {has_new_type(arc00001, influence)}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, condition)}
        {has_new_class_refinement(node00004, of(name, c))}
    }
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(InstanceTreeFrontEnd, AModelBecomesItsTreeAndItsOrphanIsRemoved) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {findall(C, contents(node00001, C), Cs)}
            {(instantiate_all(node00001, model(O, [instance(submodel, T, xrefs(model(I, K), B, R), Id, U)])), I = [instance(_, _, _, elt(_, N1, _), _), instance(_, _, _, elt(_, N2, _), _)], N1 = p_store)}
            {findall(C, contents(node00001, C), Cs)}
            {instance_of(variable, node00003, here, I, P)}
        } { puts [fe::call $goal] }
        puts [lrange [lindex $fe::calls end] 0 3]
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"  // the model built
              "bindings: C _ Cs {[node00004,node00003,node00002]}\nexit\n"
              // Top holds a condition when its section is made: it loops over
              // a variable membership.
              "bindings: O {[]} T node00001 I {[instance(function,node00002,2,elt([sm(_,this,_,vm_loop(_,[],_,_))],"
              "p_store,int-[]),int-[]),instance(variable,node00003,_,elt([sm(_,this,_,vm_loop(_,[],_,_))],p_store,"
              "int-[]),int-[])]} K {[]} B {[]} R {[]} Id _ U {_-[]} N1 p_store N2 p_store\nexit\n"
              "bindings: C _ Cs {[node00003,node00002]}\nexit\n"
              "bindings: I {[instance(variable,node00003,_,_,_)]} P {[instance(_,node00002,_,_,_)]}\nexit\n"
              "Query {remove_orphan c Top} info top\n");
}

TEST(InstanceTreeFrontEnd, SettingsOfAComponent) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {get_units(node00002, U, D)}
            {apply_minmax(node00002, e, O)}
            {choose_default_value(node00002, int, 1, V)}
            {choose_default_value(node00002, real, 1, V)}
            {try_conversion(x, int, 1, R)}
            {findall(P, generate_input_pair(node00002, discrete, P), Ps)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"
              "bindings: U int D {[]}\nexit\n"
              "bindings: O min(4,max(1,e))\nexit\n"
              "bindings: V 2\nexit\n"
              "bindings: V { 2.5}\nexit\n"
              "bindings: R x\nexit\n"
              "bindings: P _ Ps {[]}\nexit\n");
}

}  // namespace
}  // namespace eng::testing
