// Arrays built element by element: the loop each form adds around its
// element, and the sizes and arities it refuses.
#include <gtest/gtest.h>

#include "walk_goals.h"

namespace eng::testing {
namespace {

class ArrayConstruction : public ArrayWalkTest {};

TEST_F(ArrayConstruction, AConstantSizeGivesAConstIntLoop) {
    const GoalCase cases[] = {
        {"makearray(5, 3)", "const_int,[],part_result([set(glob(arraybuild0,A),loop(3,const_int))],[],[],5)"},
        {"makearray(5, 1 + 2)", "const_int,[],part_result([set(glob(arraybuild0,A),loop(3,const_int))],[],[],5)"},
        {"makearray(5, 3.0)", "const_int,[],part_result([set(glob(arraybuild0,A),loop(3,const_int))],[],[],5)"},
        {"soloarr(5)", "const_int,[],part_result([set(glob(arraybuild0,A),loop(1,const_int))],[],[],5)"},
    };
    for (const GoalCase& c : cases) EXPECT_EQ(walked(c.goal), c.outcome) << c.goal;
}

// The element's own loops stay inside the building loop, and nested
// building loops are numbered from the outside in.
TEST_F(ArrayConstruction, NestedBuildsNumberTheirLoopsFromTheOutside) {
    EXPECT_EQ(walked("makearray(makearray(param(arr(this, x, []), m, [], _, []), 2), 3)"),
              "m,[],part_result([set(glob(arraybuild1,A),loop(2,const_int)),set(glob(arraybuild0,B),loop(3,const_int))],"
              "[],[made_at(x,[])],arr(this,x,[]))");
    EXPECT_EQ(walked("makearray([1, 2], 3)"),
              "const_int,[instance(constant,[y],[1,2],array,const_int-[2])],"
              "part_result([set(A,loop(2,B)),set(glob(arraybuild0,C),loop(3,const_int))],[],[],arr('',array,[A]))");
}

// A size read in the program loops with its own type, and the array waits
// for it as the element does.
TEST_F(ArrayConstruction, ASizeComputedInTheProgramLoopsOverItsValue) {
    EXPECT_EQ(walked("makearray(5, param(arr(this, n, []), const_int, [], _, []))"),
              "const_int,[],part_result([set(glob(arraybuild0,A),loop(arr(this,n,[]),const_int))],[],[made_at(n,[])],5)");
}

// A list of expressions chooses its element by the position in its loop.
TEST_F(ArrayConstruction, AListOfExpressionsChoosesByPosition) {
    EXPECT_EQ(walked("[param(arr(this, a, []), int, [], _, []), param(arr(this, b, []), int, [], _, [])]"),
              "int,[],part_result([set(A,loop(2,const_int))],[],[made_at(b,[]),made_at(a,[])],"
              "choose(A==1,arr(this,a,[]),arr(this,b,[])))");
    EXPECT_EQ(walked("[param(arr(this, a, []), int, [], _, []), 4, 5]"),
              "int,[],part_result([set(A,loop(3,const_int))],[],[made_at(a,[])],"
              "choose(A==1,arr(this,a,[]),choose(A==2,4,5)))");
}

TEST_F(ArrayConstruction, SizesAndArgumentCountsThatAreRefused) {
    const GoalCase cases[] = {
        {"makearray(5, 2.5)", "raises bad_index_number(2.5,makearray,16777215)"},
        {"makearray(5, param(arr(this, n, []), m, [], _, []))",
         "raises bad_index_number(param(arr(this,n,[]),m,[],A,[]),makearray,16777215)"},
        {"makearray(5, param(arr(this, n, []), int, [], _, []))",
         "raises bad_index_number(param(arr(this,n,[]),int,[],A,[]),makearray,16777215)"},
        {"makearray(5, 1)", "raises bad_array_size(makearray(5,1),1)"},
        {"makearray(5, 0)", "raises bad_array_size(makearray(5,0),0)"},
        {"[param(arr(this, x, []), m, [], _, [])]", "raises bad_array_size([param(arr(this,x,[]),m,[],A,[])],1)"},
        {"makearray(5)", "raises wrong_no_of_args(makearray(5),built-in,makearray,1,2)"},
        {"makearray", "raises wrong_no_of_args(makearray,built-in,makearray,0,2)"},
        {"makearray(5, 3, 4)", "raises wrong_no_of_args(makearray(5,3,4),built-in,makearray,3,2)"},
    };
    for (const GoalCase& c : cases) EXPECT_EQ(walked(c.goal), c.outcome) << c.goal;
}

}  // namespace
}  // namespace eng::testing
