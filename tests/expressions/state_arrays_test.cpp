// statearray(I, V, Init): the initialisation under I == 0, the element
// write under 0 < I <= first dimension, and the order of the blocks.
#include <gtest/gtest.h>

#include "walk_goals.h"

namespace eng::testing {
namespace {

class StateArrays : public ArrayWalkTest {};

TEST_F(StateArrays, ThePokeBlockWritesOneElementAndTheInitialisationWaitsForIt) {
    // The initialisation waits for the poke and runs only for index 0, its
    // condition just inside its own loop; the poke writes element i.
    EXPECT_EQ(walked("statearray(param(arr(this, i, []), int, [], _, []), param(arr(this, v, []), int, [], _, []), "
                     "[0, 0, 0])"),
              "int,[instance(internal,inter([],A,[set(B,loop(3,C))]),state,state_for_y,int-[3]),"
              "instance(constant,[state_for_y,y],[0,0,0],array,int-[3])],"
              "part_result([set(D,loop(3,E))],"
              "[make(state_for_y,[poked(state_for_y),made_at(i,[])],[set(F,loop(3,G)),cond_section(arr(this,i,[])==0)],1,"
              "[assign(arr(this,state_for_y,[F]),arr('',array,[F]))]),"
              "make(poked(state_for_y),[made_at(i,[]),made_at(v,[])],"
              "[cond_section(arr(this,i,[])>0 and arr(this,i,[])<=3)],1,"
              "[assign(arr(this,state_for_y,[arr(this,i,[])]),arr(this,v,[]))])],"
              "[made_at(state_for_y,[set(D,loop(3,E))])],arr(this,state_for_y,[D]))");
}

TEST_F(StateArrays, AScalarInitialValueOrAnIndexOfNoCommonTypeFails) {
    EXPECT_EQ(walked("statearray(param(arr(this, i, []), int, [], _, []), 1, 0)"), "fails");
    EXPECT_EQ(walked("statearray(param(arr(this, i, []), m, [], _, []), 1, [0, 0])"), "fails");
}

}  // namespace
}  // namespace eng::testing
