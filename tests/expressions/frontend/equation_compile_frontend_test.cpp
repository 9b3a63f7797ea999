// The compile entry of an equation end to end: the probe, over models built
// through the model vocabulary goals, with the front end answering the
// build error's questions.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002)
// and the rect_grid(10, 20) submodel G (node00003) with the variable g
// (node00004); plain (node00005, no units setting) holds the variable p
// (node00006).  m and s are base units.  Query prints its words and
// answers from the list ::answers; each goal (its line breaks joined) has
// its bindings printed before its answer, every variable written as _.
const std::string prelude = R"TCL(
    set ::answers {}
    proc Query {args} {
        puts "Query $args"
        set answer [lindex $::answers 0]
        set ::answers [lrange $::answers 1 end]
        return $answer
    }
    fe::record_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, of(name, 'G'))}
        {has_new_class_refinement(node00003, of(multiplication_spec, [interpretation = rect_grid(10, 20)]))}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, of(name, g))}
        {is_new_part_of(node00005, root)} {has_new_class(node00005, submodel)}
        {has_new_class_refinement(node00005, of(name, plain))}
        {is_new_part_of(node00006, node00005)} {has_new_class(node00006, variable)}
        {has_new_class_refinement(node00006, of(name, p))}
        {assertz(baseline(m, m))} {assertz(baseline(s, s))} {assertz(error_free(build))}
    } drained
)TCL";

// A script that expects questions must set ::answers before its goals run. The prelude leaves the
// list empty, and Query then returns an empty string.
std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

// Whether a factor is applied depends on the submodel that holds the component, so the same
// reference is compiled once for y in top and once for p in plain.
TEST(EquationCompileFrontEnd, AReferenceIsConvertedIntoTheComponentsUnits) {
    // From km to m the reference is multiplied by 1000.0/1.0, which is left as an unreduced
    // quotient. In plain the same km reference is assigned to m with no factor. Both wait for x
    // through made_at(x,[]).
    EXPECT_EQ(run(R"TCL(fe::run {
        {final_assignment(elt([], x, km-[]), node00002, elt([], y, m-[]), [], 1, 1, [], _, A, O, C, P, I)}
        {final_assignment(elt([], x, km-[]), node00006, elt([], p, m-[]), [], 1, 1, [], _, A, O, C, P, I)}
    })TCL"),
              "bindings: A {[assign(arr(this,y,[]),arr(this,x,[])*( 1000.0/ 1.0))]} O {[]} C {[]} "
              "P {[made_at(x,[])]} I {[]}\nexit\n"
              "bindings: A {[assign(arr(this,p,[]),arr(this,x,[]))]} O {[]} C {[]} P {[made_at(x,[])]} I {[]}\nexit\n");
}

// Metres can't be scaled to seconds, so no assignment results. The error is put to the user
// through Query, and the goal ends as aborted, not as a plain failure.
TEST(EquationCompileFrontEnd, OtherDimensionsAreAskedAboutAndEndTheBuild) {
    // The answers are used up in order: show_full to the first question brings up the second,
    // which gives the dimensions and offers only ok. With a single entry in the list, the second
    // question would get an empty string. The anything_done goal runs after the abort and fails.
    EXPECT_EQ(run(R"TCL(
        set ::answers {show_full ok}
        fe::run {
            {final_assignment(elt([], x, m-[]), node00002, elt([], y, s-[]), [], 1, 1, [], _, A, O, C, P, I)}
            {anything_done}
        }
    )TCL"),
              "Query {conversion_failure y top mismatched_dimensions(s,s,m,m)} warning execution {} {ok show_full}\n"
              "Query {mismatched_dimensions s s m m} info execution {} ok\n"
              "{aborted} calling final_assignment(elt([], x, m-[]), node00002, elt([], y, s-[]), [], 1, 1, [], _, "
              "A, O, C, P, I).\n"
              "fail\n");
}

// References are rewritten before compilation: each elt becomes a param with its own index
// variables and loops, and time and prev forms are settled from the sub term that goes along with
// the walk.
TEST(EquationCompileFrontEnd, ReferencesGetTheirPathsAndTheFormsAroundThemArePrepared) {
    // The dimensions [3, boolean] give two indices, with the boolean loop of size 2 first, then
    // the loop of 3, then the submodel step, whose p becomes the array's pointer. The 7 in the sub
    // term replaces time(0) and time(''), while time(1) stays. The form prev(2) becomes two nested
    // last calls around y itself. In the input form only the elt changes, and array(m, 2) is left
    // alone.
    EXPECT_EQ(run(R"TCL(fe::run {
        {insert_paths(sub(node00002, elt([], y, m-[]), [], 7), elt([sm(s, this, p, k)], x, m-[3, boolean]), N, A)}
        {replace_subexps(f(time(0), time(''), time(1), prev(2)), inters, insert_paths,
                         sub(node00002, elt([], y, m-[]), [], 7), top_down, _, N)}
        {replace_subexps(input(in_base, elt([], x, m-[]), rel, array(m, 2)), inters, insert_paths,
                         sub(node00002, elt([], y, m-[]), [path_substitution([], [], other)], 7), top_down, _, N)}
    })TCL"),
              "bindings: N {param(arr(p,x,[_,_]),m,[set(_,loop(2,n(boolean))),set(_,loop(3,const_int)),"
              "sm(s,this,p,k)],_,[])} A 0\nexit\n"
              "bindings: N {f(time(7),time(7),time(1),last(last(param(arr(this,y,[]),m,[],_,[]))))}\nexit\n"
              "bindings: N {input(in_base,param(arr(this,x,[]),m,[],_,[]),rel,array(m,2))}\nexit\n");
}

// The type of a literal depends on its value and on its component: zero is real in a submodel with
// units, but const_int in plain, where units aren't in use.
TEST(EquationCompileFrontEnd, NumberLiteralsAndListConstants) {
    // The integer 5 is const_int, but 2.5 gets the type 1. The quoted true becomes 1, except under
    // dummy, where the text is kept. An empty row_count reads 10 from the rect_grid(10, 20) around
    // g. In the lists, [3] is refused with its length 1 and the empty list with 0, while rows of 2
    // and 3 elements raise a different error because they don't combine.
    EXPECT_EQ(run(R"TCL(fe::run {
        {decode_number(5, node00002, 1, V, T)}
        {decode_number(2.5, node00002, 1, V, T)}
        {decode_number(0, node00002, 1, V, T)}
        {decode_number(0, node00006, 1, V, T)}
        {decode_number('"true"', node00002, 1, V, T)}
        {decode_number('"true"', node00002, dummy, V, T)}
        {decode_number(row_count(''), node00004, 1, V, T)}
        {add_zeros([[1, 2], [3]], node00002, 1, V, S, T)}
        {add_zeros([[1, 2], [3, 4, 5]], node00002, 1, V, S, T)}
        {add_zeros([], node00002, 1, V, S, T)}
    })TCL"),
              "bindings: V 5 T const_int\nexit\n"
              "bindings: V { 2.5} T 1\nexit\n"
              "bindings: V 0 T real\nexit\n"
              "bindings: V 0 T const_int\nexit\n"
              "bindings: V 1 T boolean\nexit\n"
              "bindings: V '\\\"true\\\"' T boolean\nexit\n"
              "bindings: V 10 T const_int\nexit\n"
              "{bad_array_size([3],1)} calling add_zeros([[1, 2], [3]], node00002, 1, V, S, T).\n"
              "{cannot_combine_argument_dimensions([[1,2],[3,4,5]])} calling "
              "add_zeros([[1, 2], [3, 4, 5]], node00002, 1, V, S, T).\n"
              "{bad_array_size([],0)} calling add_zeros([], node00002, 1, V, S, T).\n");
}

// The third argument, [y], names the equation's own component. A wait on y there would make the
// equation depend on its own result.
TEST(EquationCompileFrontEnd, OnlyTheEquationsOwnArrayIsReadWithoutWaiting) {
    // Both references give the unit m and an array read, but only x adds made_at(x,[]) to the
    // waits. The type n(colour) has no definition in the model, and that raises an error naming
    // the type and the node; it isn't passed over as a failure.
    EXPECT_EQ(run(R"TCL(fe::run {
        {make_intermediates(param(arr(this, y, []), m, [], _, []), node00002, [y], [], _, [], [], 1, _, U, _, R)}
        {make_intermediates(param(arr(this, x, []), m, [], _, []), node00002, [y], [], _, [], [], 1, _, U, _, R)}
        {make_intermediates(param(arr(this, x, []), n(colour), [], _, []), node00002, [y], [], _, [], [], 1,
                            _, U, _, R)}
    })TCL"),
              "bindings: U m R {part_result([],[],[],arr(this,y,[]))}\nexit\n"
              "bindings: U m R {part_result([],[],[made_at(x,[])],arr(this,x,[]))}\nexit\n"
              "{no_local_defn_for_type(colour,node00002)} calling make_intermediates(param(arr(this, x, []), "
              "n(colour), [], _, []), node00002, [y], [], _, [], [], 1, _, U, _, R).\n");
}

}  // namespace
}  // namespace eng::testing
