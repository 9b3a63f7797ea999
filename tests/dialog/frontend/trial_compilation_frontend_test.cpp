// The trial compilation end to end: the probe compiles equations for a
// model built through the vocabulary goals, with the inputs listed by
// get_input_info/2, and answers the bracket check and the expansion rule
// by their own names.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002)
// with its function node node00003, and the variable a (node00004, units kg
// on its function node node00005), which feeds y.  ExpandMessage answers
// every key with "Local name".
const std::string prelude = R"TCL(
    fe::record_bindings
    fe::stub ExpandMessage "Local name"
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, of(name, a))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(units, kg))}
        {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
        {is_new_connector(arc00003, from(node00004) to node00003)} {has_new_type(arc00003, influence)}
        {assertz(baseline(kg, kg))}
    } drained
)TCL";

std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

TEST(TrialCompilationFrontEnd, EquationsAreJudgedByTheirUnitsDimensionsAndErrors) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {get_input_info(node00003, I), test_eqn([a, a] , node00003, [], I, U, D, Used, E)}
        {get_input_info(node00003, I), test_eqn((b = [a, a], sum(b)), node00003, [], I, U, D, Used, E)}
        {get_input_info(node00003, I), test_eqn(a + 1, node00003, [], I, U, D, Used, E)}
    })TCL"),
              "bindings: I {[input_link(id(arc00003,none,in_hierarchy),role_texts(a,'/none/',in_hierarchy,'/none/'),a,kg,kg)]} "
              "U kg D {[2]} Used {[a]} E _\nexit\n"
              "bindings: I {[input_link(id(arc00003,none,in_hierarchy),role_texts(a,'/none/',in_hierarchy,'/none/'),a,kg,kg)]} "
              "U _ D _ Used _ E {wrong_bracket_count('Local name',b,'a single value','an array of single values',[b])}\n"
              "exit\n"
              "bindings: I {[input_link(id(arc00003,none,in_hierarchy),role_texts(a,'/none/',in_hierarchy,'/none/'),a,kg,kg)]} "
              "U _ D _ Used {[a]} E {mismatched_units(+,a+1,[kg,const_int],[real,real])}\nexit\n");
}

TEST(TrialCompilationFrontEnd, TheBracketRelationsAnswerByName) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {check_param_brackets(label, [x], real, E)}
        {check_param_brackets(label, [x], array(real, 3), E)}
        {explain_brackets(list(array(t, 3)), D, no, b, S)}
        {expand_params(dim_data(T, U, [], L), prev(2), N, A)}
    })TCL"),
              "bindings: E {wrong_bracket_count(label,[x],'an array of single values','a single value',x)}\nexit\n"
              "fail\n"
              "bindings: D {'a list of arrays of single values'} S {{[b]}}\nexit\n"
              "bindings: T _ U _ L _ N '/dest/' A 1\nexit\n");
}

}  // namespace
}  // namespace eng::testing
