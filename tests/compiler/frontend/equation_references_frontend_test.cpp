// Equation references, flow terms, compartment rates and function-node
// instances end to end through the probe, over a model built through the
// vocabulary goals.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) holding the compartment s (node00002, kg) filled from
// the cloud k (node00003) by the flow f (arc00001) whose function node
// (node00004) is placed on it, and the variable c (node00005) computed by
// its function node (node00006) as 2 * s + zz, zz being no input of it;
// the variable d (node00007) computed by its function node (node00008) as
// 2 * s.
const std::string prelude = R"TCL(
    fe::print_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, s))}
        {has_new_class_refinement(node00002, of(units, kg))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, cloud)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, flow)}
        {has_new_attribute(arc00001, of(name, f))}
        {is_new_part_of(node00004, arc00001)} {has_new_class(node00004, function)}
        {has_new_class_refinement(node00004, of(units, kg/day))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, variable)}
        {has_new_class_refinement(node00005, of(name, c))}
        {is_new_part_of(node00006, node00001)} {has_new_class(node00006, function)}
        {is_new_connector(arc00002, from(node00006) to node00005)} {has_new_type(arc00002, influence)}
        {has_new_class_refinement(node00006, of(value, 2 * s + zz))}
        {is_new_connector(arc00003, from(node00002) to node00006)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, s, kg)]))}
        {is_new_part_of(node00007, node00001)} {has_new_class(node00007, variable)}
        {has_new_class_refinement(node00007, of(name, d))}
        {is_new_part_of(node00008, node00001)} {has_new_class(node00008, function)}
        {is_new_connector(arc00004, from(node00008) to node00007)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00008, of(value, 2 * s))}
        {is_new_connector(arc00005, from(node00002) to node00008)} {has_new_type(arc00005, influence)}
        {has_new_attribute(arc00005, of(role, [use(none, in_hierarchy, s, kg)]))}
    }
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(EquationReferencesFrontEnd, RewritingHelpersAnswerByTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {process_expr(sub([], [], []), table(i, j), N, A)}
            {process_expr(sub([], [], []), dies_of(x), N, A)}
            {pick_elt_from(e, [a, b], R, index)}
            {regenerate_makearrays(e, [set(i, loop(3, int)), set(j, loop(4, int))], R)}
            {build_table_ref(b, table(i), R)}
            {list_fragments_for_use(node00006, F)}
            {sum_dims([a, b], x, S)}
            {sum_over_dims(input(l, t, none, list(array(real, 3))), K, S)}
            {build_sum([input(a, x, none, real), input(b, y, none, boolean)], S)}
            {build_sum([], S)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"
              "bindings: N element(element(table_const(1),i),j) A 1\nexit\n"
              "fail\n"
              "bindings: R element(element(e,index(1)),index(2))\nexit\n"
              "bindings: R makearray(makearray(e,4),3)\nexit\n"
              "bindings: R element(b,i)\nexit\n"
              "bindings: F {[]}\nexit\n"
              "bindings: S sum(sum(x))\nexit\n"
              "bindings: K {[3]} S sum(input(l,t,none,list(array(real,3))))\nexit\n"
              "bindings: S input(a,x,none,real)+choose(input(b,y,none,boolean),1,0)\nexit\n"
              "fail\n");
}

TEST(EquationReferencesFrontEnd, RatesAndInstancesOfAModel) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {findall(L, flows([flow, squirt], in, node00002, L), Ls)}
            {(change_due_to(flow, node00002, kg, [], T, P), T = read)}
            {(bind_and_build_term(node00002, [arc00001], kg, [], T, P), T = read)}
            {change_due_to(flow, node00002, kg, [3], T, P)}
            {(instance_of(function, node00008, here, [instance(K, _, 2 * input(_, Y, _, _), _, _)], P), Y = read)}
            {instance_of(function, node00006, here, I, P)}
            {findall(L, flows([flow], in, X, L), Ls)}
            {change_due_to(flow, X, kg, [], T, P)}
            {list_fragments_for_use(X, F)}
            {process_expr(X, a, N, A)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"
              "bindings: L _ Ls {[arc00001]}\nexit\n"
              "bindings: T read P {[instance(_,node00004,_,read,_)]}\nexit\n"
              "bindings: T read P {[instance(_,node00004,_,read,_)]}\nexit\n"
              "{flow_comp_dims_mismatch(f,s,[],[3])} calling change_due_to(flow, node00002, kg, [3], T, P).\n"
              "bindings: K function Y read P {[instance(_,node00002,_,read,_)]}\nexit\n"
              "{bad_parameter(c,zz)} calling instance_of(function, node00006, here, I, P).\n"
              // Unbound arguments neither list the whole model nor stop the engine.
              "bindings: L _ X _ Ls {[]}\nexit\n"
              "fail\n"
              "bindings: X _ F {[]}\nexit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
