// element(Array, Indices...) in the expression walk: the array's outer
// loops bound to the indices and dropped from the context.
#include <gtest/gtest.h>

#include "walk_goals.h"

namespace eng::testing {
namespace {

class ElementSelection : public ArrayWalkTest {};

TEST_F(ElementSelection, IndicesBindTheOutermostLoopsFirst) {
    const GoalCase cases[] = {
        {"element([1, 2, 3], 2)",
         "const_int,[instance(constant,[y],[1,2,3],array,const_int-[3])],part_result([],[],[],arr('',array,[2]))"},
        {"element([[1, 2], [3, 4], [5, 6]], 3)",
         "const_int,[instance(constant,[y],[[1,2],[3,4],[5,6]],array,const_int-[3,2])],"
         "part_result([set(A,loop(2,B))],[],[],arr('',array,[3,A]))"},
        {"element([[1, 2], [3, 4], [5, 6]], 3, 1)",
         "const_int,[instance(constant,[y],[[1,2],[3,4],[5,6]],array,const_int-[3,2])],"
         "part_result([],[],[],arr('',array,[3,1]))"},
        {"element(makearray(param(arr(this, x, []), m, [], _, []), 4), 2)",
         "m,[],part_result([],[],[made_at(x,[])],arr(this,x,[]))"},
    };
    for (const GoalCase& c : cases) EXPECT_EQ(walked(c.goal), c.outcome) << c.goal;
}

// A real index is made an integer, and the array waits for what the
// index reads.
TEST_F(ElementSelection, ARealIndexIsConvertedAndItsPrerequisitesKept) {
    EXPECT_EQ(walked("element([1, 2, 3], param(arr(this, v, []), 1, [], _, []))"),
              "const_int,[instance(constant,[y],[1,2,3],array,const_int-[3])],"
              "part_result([],[],[made_at(v,[])],arr('',array,[vorela_int(arr(this,v,[]))]))");
}

TEST_F(ElementSelection, WhatHasTooFewLoopsOrAnIndexThatFitsNothingIsRefused) {
    const GoalCase cases[] = {
        {"element(5, 1)", "raises only_works_on_array(element,5)"},
        {"element([1, 2, 3], 1, 2)", "raises only_works_on_array(element,[1,2,3])"},
        {"element([1, 2, 3], param(arr(this, v, []), m, [], _, []))",
         "raises needs_index_of_type(element,[1,2,3],int,arr(this,v,[]),m)"},
    };
    for (const GoalCase& c : cases) EXPECT_EQ(walked(c.goal), c.outcome) << c.goal;
}

}  // namespace
}  // namespace eng::testing
