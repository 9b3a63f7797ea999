// Calls in equations end to end: the probe compiles equations with
// functions, operators and powers, answers the subexpression tests and the
// argument walk, and empties a submodel, over a model built through the
// model vocabulary goals.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002)
// and the submodel S (node00003) with the variables a (node00004) and b
// (node00005).  m and s are base units, a hectare is 10000 m*m.  Each goal
// has its bindings printed before its answer, every variable written as _.
const std::string prelude = R"TCL(
    proc Query {args} { puts "Query [regsub -all {_[0-9]+} $args _]"; return ok }
    fe::record_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, of(name, 'S'))}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {is_new_part_of(node00005, node00003)} {has_new_class(node00005, variable)}
        {assertz(baseline(m, m))} {assertz(baseline(s, s))} {assertz(unit_definition(ha, 10000*m*m))}
        {assertz(error_free(build))}
    } drained
)TCL";

std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

TEST(CallRulesFrontEnd, EquationsWithCallsCompileIntoTheComponentsUnits) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {final_assignment(sqrt(elt([], x, ha-[])) + 2 * elt([], z, km-[]), node00002, elt([], y, m-[]), [], 1, 1,
                          [], N, A, O, C, P, I)}
        {final_assignment(foo(elt([], x, m-[])), node00002, elt([], y, m-[]), [], 1, 1, [], N, A, O, C, P, I)}
    })TCL"),
              "bindings: N {[y|_]} A {[assign(arr(this,y,[]),( 10000.0*arr(this,x,[]))^(1/2)+1*( 1000.0/ 1.0)*"
              "(2*arr(this,z,[])))]} O {[]} C {[]} P {[made_at(z,[]),made_at(x,[])]} I {[]}\nexit\n"
              "Query {conversion_failure y top no_such_function(foo(param(arr(this,x,\\[\\]),m,\\[\\],_,\\[\\])),foo)} "
              "warning execution {} {ok show_full}\n"
              "{aborted} calling final_assignment(foo(elt([], x, m-[])), node00002, elt([], y, m-[]), [], 1, 1, [], N, "
              "A, O, C, P, I).\n");
}

TEST(CallRulesFrontEnd, TheWalkOfCallsAndOfTheirArguments) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {make_intermediates(rand(1, 2), node00002, [y], [], _, [], [], 1, N, U, _, R)}
        {make_intermediates('Rand'(1, 2), node00002, [y], [], _, [], [], 1, N, U, _, R)}
        {make_subexps([param(arr(this, a, [I]), m, [set(I, loop(5, int))], _, []),
                       param(arr(this, b, [J]), s, [set(J, loop(5, int))], _, [])],
                      node00002, [y], [], _, [], [], 1, _, U, Is, _, [], C, M, X, V)}
        {dissociate(later, made_at(x, []), D)}
        {dissociate(later, time, D)}
    })TCL"),
              "bindings: N {[y|_]} U 1 R {part_result([],[],[time],rand(1,2))}\nexit\n"
              "bindings: N {[y|_]} U 1 R {part_result([],[],[],rand(1,2))}\nexit\n"
              "bindings: I _ J _ U {[m,s]} Is {[]} C {[set(_,loop(5,int))]} M {[]} "
              "X {[made_at(b,[set(_,loop(5,int))]),made_at(a,[set(_,loop(5,int))])]} "
              "V {[arr(this,a,[_]),arr(this,b,[_])]}\nexit\n"
              "bindings: D {made_at(later(x),[])}\nexit\n"
              "fail\n");
}

TEST(CallRulesFrontEnd, SubexpressionTestsAndTheirSearch) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {changeable(_, sin(time), _, _)}
        {contains_something(changeable, sin(time), _)}
        {contains_something(just_inputs,
                            param(arr(this, b, []), m, [], _, []) + param(arr(this, a, []), m, [], _, []), L)}
        {individuates_instances([], index(3), R, A)}
        {random(_, _, _, _)}
    })TCL"),
              "fail\nexit\nbindings: L {[b,a|_]}\nexit\nbindings: R _ A 0\nexit\nfail\n");
}

TEST(CallRulesFrontEnd, EmptyingASubmodelRemovesEverythingInsideIt) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {superfast_delete(node00003)}
        {findall(X, is_part_of(X, node00003), L)}
        {has_class(node00003, K)}
    })TCL"),
              "exit\nbindings: X _ L {[]}\nexit\nbindings: K submodel\nexit\n");
}

}  // namespace
}  // namespace eng::testing
