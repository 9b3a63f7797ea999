// Array forms end to end: the probe compiles list constants and array
// construction in a model built through the vocabulary goals, and answers
// the selection of array loops by indices.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002).
const std::string prelude = R"TCL(
    fe::record_bindings
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, top))}
        {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, y))}
    } drained
)TCL";

// The prelude runs first because the goals name node00002, which exists only once the build has
// run. The finish command goes on its own line after the script, so it comes after the last goal's
// answer.
std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

// An error raised by one goal doesn't end the run: the one-argument makearray is refused, and the
// goals after it still answer. A new goal must therefore add its text at the matching place in the
// expected transcript.
TEST(ArrayFormsFrontEnd, ConstantsConstructionAndLoopSelection) {
    // The size 1 + 2 is folded to the loop bound 3, while the value 5 stays as it is. A list of
    // two parameters becomes a loop of 2 whose choose tests only the first position and takes b
    // otherwise. Loop selection backtracks from the end of the path: the sizes 3 and 4 give no
    // loop, then [4], then [4,3].
    EXPECT_EQ(run(R"TCL(fe::run {
        {make_intermediates([1, 2, 3], node00002, [y], [], _, [], [], 1, _, U, I, R)}
        {make_intermediates(makearray(5, 1 + 2), node00002, [y], [], _, [], [], 1, _, U, I, R)}
        {make_intermediates(makearray(5), node00002, [y], [], _, [], [], 1, _, U, I, R)}
        {make_intermediates([param(arr(this, a, []), int, [], _, []), param(arr(this, b, []), int, [], _, [])],
                            node00002, [y], [], _, [], [], 1, _, U, I, R)}
        {findall(S-D, select_loops_from([set(I2, loop(3, int)), set(I1, loop(4, int))], S, D, _), L)}
        {match_index_units(boolean, b, boolean, S, 1, x)}
    })TCL"),
              "bindings: U const_int I {[instance(constant,[y],[1,2,3],array,const_int-[3])]} "
              "R {part_result([set(_,loop(3,_))],[],[],arr('',array,[_]))}\nexit\n"
              "bindings: U const_int I {[]} R {part_result([set(glob(arraybuild0,_),loop(3,const_int))],[],[],5)}\nexit\n"
              "{wrong_no_of_args(makearray(5),built-in,makearray,1,2)} calling "
              "make_intermediates(makearray(5), node00002, [y], [], _, [], [], 1, _, U, I, R).\n"
              "bindings: U int I {[]} R {part_result([set(_,loop(2,const_int))],[],[made_at(b,[]),made_at(a,[])],"
              "choose(_==1,arr(this,a,[]),arr(this,b,[])))}\nexit\n"
              "bindings: S _ D _ I2 _ I1 _ L {[[]-[],[_]-[4],[_,_]-[4,3]]}\nexit\n"
              "bindings: S b+1\nexit\n");
}

}  // namespace
}  // namespace eng::testing
