// Submodel path sections and the search by caption end to end, over a model
// built through the model vocabulary goals.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Top (node00001) with the enumeration colour; in it the submodel F
// (node00002) with the count [4, colour] holding two variables captioned v
// (node00003, then node00004) and the population P (node00005).
const std::string prelude = R"TCL(
    fe::print_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {has_new_class_refinement(node00001, of(enum_types, [colour-[red, green, blue]]))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, of(name, 'F'))}
        {has_new_class_refinement(node00002, of(multiplication_spec, [count = [4, colour]]))}
        {is_new_part_of(node00003, node00002)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, of(name, v))}
        {is_new_part_of(node00004, node00002)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, of(name, v))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, submodel)}
        {has_new_class_refinement(node00005, of(name, 'P'))}
        {has_new_class_refinement(node00005, of(multiplication_spec, [type = population]))}
    }
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(PathSectionsFrontEnd, SectionsAndCaptionsOfABuiltModel) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {path_section_for(node00002, t, [4, colour], S, this, P)}
            {path_section_for(node00005, t, [], S, this, P)}
            {with_capt(C, S, node00002, v)}
            {with_capt(C, S, node00002, w)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: \n"  // the model built
              "bindings: S {[sm(t,this,_,fm_loop([_,_],[int,a(colour)],_,_)),set(_,loop(3,n(colour))),"
              "set(_,loop(4,const_int))]} P _\nexit\n"
              "bindings: S {[sm(t,this,_,vm_loop(pop,[int],[],_))]} P _\nexit\n"
              "bindings: C node00004 S {[sm(_,_,_,fm_loop([_,_],[int,a(colour)],_,_)),set(_,loop(3,n(colour))),"
              "set(_,loop(4,const_int))]}\nexit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
