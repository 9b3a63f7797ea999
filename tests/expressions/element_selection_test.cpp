// element(Array, Indices...) in the expression walk: the array's outer
// loops bound to the indices and dropped from the context.
#include <gtest/gtest.h>

#include "model/change_log.h"
#include "walk_goals.h"

namespace eng::testing {
namespace {

// A goal and its outcome, for goals built from pieces.
struct TextCase {
    std::string goal, outcome;
};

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

const std::string pop_x = "param(arr(P, x, []), int, [sm(s, this, P, vm_loop(pop, [int], [], Ph))], _, [])";

// The outermost loop over a population's instances becomes the retrieval
// of the instance the indices pick; the loop stays for its start only.
TEST_F(ElementSelection, APopulationOrNeighbourLoopRetrievesOneInstance) {
    const TextCase cases[] = {
        {"element(" + pop_x + ", 3)",
         "int,[],part_result([sm(s,this,A,vm_retrieve(s,1,[3])),sm(s,this,A,vm_loop(start_only,B,C,D))],[],"
         "[enumerate(s),made_at(x,[sm(s,this,A,vm_loop(pop,[int],[],E))])],arr(A,x,[]))"},
        {"element(" + pop_x + ", 3, 4)", "raises wrong_no_of_args(element(param(arr(A,x,[]),int,"
                                         "[sm(s,this,A,vm_loop(pop,[int],[],B))],C,[]),3,4),built-in,element,2,1)"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(walked(c.goal), c.outcome) << c.goal;
    EXPECT_EQ(walked("element(param(arr(N, x, []), int, [sm(g, this, N, nbrs)], _, []), '\"ne\"')", "1", V(), term("[]"),
                     "$g"),
              "int,[],part_result([sm(g,this,A,vm_retrieve(nbrs,1,[8]))],[],[made_at(x,[sm(g,this,A,nbrs)])],"
              "arr(A,x,[]))");
}

// No error of an array form leaves a change in the model behind.
TEST_F(ElementSelection, ErrorsOfArrayFormsLeaveTheChangeLogAsItWas) {
    while (fetch_update(V(), [] { return true; })) {
    }
    for (const std::string& expr :
         {std::string("table_const(1)"), std::string("makearray(5, 2.5)"), std::string("makearray(5, 1)"),
          std::string("makearray(5)"), std::string("element(5, 1)"), "element(" + pop_x + ", 3, 4)",
          std::string("element([1, 2, 3], param(arr(this, v, []), m, [], _, []))")})
        EXPECT_EQ(walked(expr).substr(0, 7), "raises ") << expr;
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
