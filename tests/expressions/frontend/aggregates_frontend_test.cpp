// Aggregates end to end: the probe compiles equations with aggregates and
// context functions over a model built through the vocabulary goals, and
// answers the references to intermediates and their reuse scope.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002);
// m is a base unit.  Each goal has its bindings printed before its answer,
// every variable written as _.
const std::string prelude = R"TCL(
    fe::record_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
        {assertz(baseline(m, m))} {assertz(error_free(build))}
    } drained
)TCL";

std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

TEST(AggregatesFrontEnd, ASumTakesTheComponentsPlace) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {final_assignment(sum(elt([], a, m-[3])), node00002, elt([], y, m-[]), [], 1, 1, [], _, A, O, C, P, I)}
    })TCL"),
              "bindings: A {[]} O {[make(clearing(y),[this_step(y)],[],1,[assign(arr(this,y,[]),0)]),"
              "make(cleared(y),[clearing(y)],[],1,[]),make(increment(y),[cleared(y),made_at(a,[set(_,loop(3,const_int))])],"
              "[set(_,loop(3,const_int))],1,[assign(arr(this,y,[]),arr(this,a,[_])+arr(this,y,[]))])]} C {[]} "
              "P {[increment(y)]} I {[]}\nexit\n");
}

TEST(AggregatesFrontEnd, ReferencesAndScopes) {
    EXPECT_EQ(run(R"TCL(fe::run {
        {refer_inter(instance(internal, inter([], S, []), last(a), n, m-[]), [], [], U, C, E, V)}
        {refer_inter(instance(internal, inter([], S, []), x, n, m-[5]), [], [], U, C, E, V)}
        {I = instance(internal, inter([], S, []), a, n, int-[]), keep_name_in_context(s1, I),
         keep_name_in_context(s1, I), prevent_inappropriate_reuse(I), keep_name_in_context(s2, I)}
        {dissociate(later, made_at(x, c), P)}
        {make_intermediates(a, node00002, [y], [], _, [instance(internal, inter([], _, []), a, a_for_y, int-[])],
                            [], 1, _, U, _, R)}
    })TCL"),
              "bindings: S _ U m C {[]} E {[n]} V {arr(this,n,[])}\nexit\n"
              "fail\n"
              "bindings: I {instance(internal,inter([],[s1],[]),a,n,int-[])} S {[s1]}\nexit\n"
              "bindings: P made_at(later(x),c)\nexit\n"
              "bindings: U int R {part_result([],[],[made_at(a_for_y,[])],arr(this,a_for_y,[]))}\nexit\n");
}

TEST(AggregatesFrontEnd, AnAggregateOverAScalarEndsTheBuildWithItsError) {
    EXPECT_EQ(run(R"TCL(
        proc Query {args} { puts "Query [regsub -all {_[0-9]+} $args _]"; return ok }
        fe::run {{final_assignment(sum(elt([], a, m-[])), node00002, elt([], y, m-[]), [], 1, 1, [], _, A, O, C, P, I)}}
    )TCL"),
              "Query {conversion_failure y top needs_array_or_list(sum,param(arr(this,a,\\[\\]),m,\\[\\],_,\\[\\]))} warning "
              "execution {} {ok show_full}\n"
              "{aborted} calling final_assignment(sum(elt([], a, m-[])), node00002, elt([], y, m-[]), [], 1, 1, [], _, "
              "A, O, C, P, I).\n");
}

}  // namespace
}  // namespace eng::testing
