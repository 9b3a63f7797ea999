// Local bindings and model-property forms end to end: the probe compiles
// equations over a model built through the vocabulary goals.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002),
// the fixed submodel F (node00003) of 4 by 3 instances holding v
// (node00004), and the population P (node00005).
const std::string prelude = R"TCL(
    fe::record_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, of(name, 'F'))}
        {has_new_class_refinement(node00003, of(multiplication_spec, [count = [4, 3]]))}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, of(name, v))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, submodel)}
        {has_new_class_refinement(node00005, of(name, 'P'))}
        {has_new_class_refinement(node00005, of(multiplication_spec, [type = population]))}
        {assertz(error_free(build))}
    } drained
)TCL";

// Each script gets the whole model, so a goal may name any of the five nodes. The goals must come
// before the finish command, which is added on a line of its own.
std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

// A local gets an array of its own, named from the local and the component, and a separate make
// step fills it. The component's assignment must wait for that step, or it would read the array
// before it holds a value.
TEST(LocalBindingsFrontEnd, ALocalIsAnIntermediateTheRestOfItsBindingReads) {
    // For a = 3 the step for a_for_y has no prerequisites and assigns 3, and y then waits for
    // made_at(a_for_y,[]) and reads that array plus 1. The ready form keeps only the waits of its
    // expression: its value is the constant 1, and a is listed once although A + B * A uses it
    // twice. The parts of the second goal stand in one pair of braces so that A and B keep their
    // bindings up to the last part.
    EXPECT_EQ(run(R"TCL(fe::run {
        {final_assignment((a = 3, a + 1), node00002, elt([], y, int-[]), [], 1, 1, [], _, A, O, C, P, I)}
        {A = param(arr(this, a, []), int, [], _, []), B = param(arr(this, b, []), int, [], _, []),
         make_intermediates(ready(A + B * A), node00002, [y], [], _, [], [], 1, _, U, I, R)}
    })TCL"),
              "bindings: A {[assign(arr(this,y,[]),arr(this,a_for_y,[])+1)]} "
              "O {[make(a_for_y,[],[],1,[assign(arr(this,a_for_y,[]),3)])]} C {[]} P {[made_at(a_for_y,[])]} "
              "I {[instance(internal,inter([],[],[]),a,a_for_y,const_int-[])]}\nexit\n"
              "bindings: A {param(arr(this,a,[]),int,[],_,[])} B {param(arr(this,b,[]),int,[],_,[])} U int I {[]} "
              "R {part_result([],[],[a,b],1)}\nexit\n");
}

// These forms take their value from the enclosing path or the current step, not from a named
// variable, so the path given to make_intermediates decides the result. A number outside what the
// path or step offers raises an error that names both the number and the limit.
TEST(LocalBindingsFrontEnd, PropertiesOfTheRunningModel) {
    // An empty time takes the step 3 from the eighth argument, and time(5) is refused because 5
    // exceeds it. Index numbers count from the front of the path, which reverses the counts [4,
    // 3]: index(1) is i2 with size 3, index(2) is i1 with size 4, and index(3) exceeds the limit
    // of 2. Under an empty path even place_in(1) is out of range. Binding the indices to i1 and
    // i2, and the pointer to p, keeps them readable, since unbound variables would all print as _.
    EXPECT_EQ(run(R"TCL(fe::run {
        {make_intermediates(time(''), node00002, [y], [], _, [], [], 3, _, U, _, R)}
        {make_intermediates(time(5), node00002, [y], [], _, [], [], 3, _, U, _, R)}
        {path_section_for(node00003, node00003, [4, 3], S, this, _), S = [sm(_, _, _, fm_loop([i1, i2], _, _, _))|_],
         make_intermediates(index(1), node00004, [v], S, Sub, [], [], 1, _, U, _, part_result(_, _, _, V)),
         make_intermediates(index(2), node00004, [v], S, Sub, [], [], 1, _, _, _, part_result(_, _, _, V2))}
        {path_section_for(node00003, node00003, [4, 3], S, this, _),
         make_intermediates(index(3), node00004, [v], S, _, [], [], 1, _, _, _, _)}
        {make_intermediates(place_in(1), node00002, [y], [], _, [], [], 1, _, U, _, R)}
        {path_section_for(node00005, node00005, [], S, this, _), S = [sm(_, _, p, _)],
         make_intermediates(channel_is(param(arr(p, c, []), int, S, _, [])), node00002, [y], S, _, [], [], 1,
                            [y|_], U, _, R)}
        {make_intermediates(channel_is(node00005), node00002, [y], [], _, [], [], 1, _, U, _, R)}
    })TCL"),
              "bindings: U day R {part_result([],[],[time],time(3))}\nexit\n"
              "{bad_index_number(5,time,3)} calling make_intermediates(time(5), node00002, [y], [], _, [], [], 3, _, "
              "U, _, R).\n"
              "bindings: S {[sm(node00003,this,_,fm_loop([i1,i2],[int,int],_,_)),set(i2,loop(3,const_int)),"
              "set(i1,loop(4,const_int))]} Sub values_from_base(_) U int V i2 V2 i1\nexit\n"
              "{index_number_out_of_range(3,2)} calling path_section_for(node00003, node00003, [4, 3], S, this, _), "
              "make_intermediates(index(3), node00004, [v], S, _, [], [], 1, _, _, _, _).\n"
              "{index_number_out_of_range(1,0)} calling make_intermediates(place_in(1), node00002, [y], [], _, [], "
              "[], 1, _, U, _, R).\n"
              "bindings: S {[sm(node00005,this,p,vm_loop(pop,[int],[],_))]} U boolean "
              "R {part_result([sm(node00005,this,p,vm_loop(pop,[int],[],_))],[],[on_reset],arr(p,channelId,[])==2)}"
              "\nexit\n"
              "{needs_channel_parameter(node00005)} calling make_intermediates(channel_is(node00005), node00002, "
              "[y], [], _, [], [], 1, _, U, _, R).\n");
}

// An element of a population's value is the instance its index picks.
TEST(LocalBindingsFrontEnd, AnElementOfAPopulationRetrievesOneInstance) {
    // The index 2 replaces the vm_loop over the population by a vm_retrieve with [2], followed by
    // a start_only step, so the result doesn't loop over the instances. It still waits for
    // enumerate(node00005), since an instance can't be looked up before the population is listed,
    // and for q over the full path. A population has one index, so the form with 2 and 3 is
    // refused, and its error ends with the two indices given and the one accepted.
    EXPECT_EQ(run(R"TCL(fe::run {
        {path_section_for(node00005, node00005, [], S, this, _), S = [sm(_, _, p, _)],
         make_intermediates(element(param(arr(p, q, []), int, S, _, []), 2), node00002, [y], [], _, [], [], 1, _,
                            U, _, R)}
        {path_section_for(node00005, node00005, [], S, this, _), S = [sm(_, _, p, _)],
         make_intermediates(element(param(arr(p, q, []), int, S, _, []), 2, 3), node00002, [y], [], _, [], [], 1, _,
                            _, _, _)}
    })TCL"),
              "bindings: S {[sm(node00005,this,p,vm_loop(pop,[int],[],_))]} U int "
              "R {part_result([sm(node00005,this,p,vm_retrieve(node00005,1,[2])),"
              "sm(node00005,this,p,vm_loop(start_only,_,_,_))],[],"
              "[enumerate(node00005),made_at(q,[sm(node00005,this,p,vm_loop(pop,[int],[],_))])],arr(p,q,[]))}\nexit\n"
              "{wrong_no_of_args(element(param(arr(p,q,[]),int,[sm(node00005,this,p,vm_loop(pop,[int],[],_))],_,[]),"
              "2,3),built-in,element,2,1)} calling path_section_for(node00005, node00005, [], S, this, _), "
              "S = [sm(_, _, p, _)], make_intermediates(element(param(arr(p, q, []), int, S, _, []), 2, 3), "
              "node00002, [y], [], _, [], [], 1, _, _, _, _).\n");
}

}  // namespace
}  // namespace eng::testing
