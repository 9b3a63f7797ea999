// Table and list constants in equations: recorded as constant arrays and
// read inside fresh loops.
#include <gtest/gtest.h>

#include "walk_goals.h"

namespace eng::testing {
namespace {

// Walks list constants and table_const calls and checks both what is recorded and what is read
// back. A constant goes into the intermediates as an instance with its values, name, units and
// dimensions, and the expression becomes an indexed read of that name inside new loops. Table data
// comes from the component's table_data refinement, or from the table_data_is fact in a trial
// compile, so the cases set up one or both before walking.
class ArrayConstants : public ArrayWalkTest {};

TEST_F(ArrayConstants, AListBecomesAConstantReadInsideOneLoopPerDimension) {
    EXPECT_EQ(walked("[1, 2, 3]"),
              "const_int,[instance(constant,[y],[1,2,3],array,const_int-[3])],"
              "part_result([set(A,loop(3,B))],[],[],arr('',array,[A]))");
    // Three rows of two give dimensions [3,2]. The context lists the inner loop of 2 first, while
    // the index [C,A] puts the row first. The single 2.5 makes the units 1 instead of const_int.
    EXPECT_EQ(walked("[[1, 2.5], [3, 4], [5, 6]]"),
              "1,[instance(constant,[y],[[1,2.5],[3,4],[5,6]],array,1-[3,2])],"
              "part_result([set(A,loop(2,B)),set(C,loop(3,D))],[],[],arr('',array,[C,A]))");
}

TEST_F(ArrayConstants, ASecondConstantGetsTheNextNameAndGoesInFront) {
    // The second walk must receive both the name generator and the intermediates left by the
    // first: the generator leads to array_0 instead of array, and the list keeps the earlier
    // constant.
    const Term name_gen = V();
    walked("[1, 2]", "1", name_gen);
    EXPECT_EQ(walked("[3, 4]", "1", name_gen, last_inst_out_),
              "const_int,[instance(constant,[y],[3,4],array_0,const_int-[2]),"
              "instance(constant,[y],[1,2],array,const_int-[2])],"
              "part_result([set(A,loop(2,B))],[],[],arr('',array_0,[A]))");
}

TEST_F(ArrayConstants, FaultsOfAListPassThrough) {
    EXPECT_EQ(walked("[7]"), "raises bad_array_size([7],1)");
    EXPECT_EQ(walked("[[1, 2], [3, 4, 5]]"), "raises cannot_combine_argument_dimensions([[1,2],[3,4,5]])");
}

// The units of a table are kept when they are a value type a table can
// hold, and made int otherwise.
TEST_F(ArrayConstants, ATableReadsTheComponentsTableData) {
    const struct {
        const char* units;
        const char* result;
    } cases[] = {
        {"int", "int,[instance(constant,[y],[[1,2,3,4],[5,6,7,8],[9,10,11,12]],array,int-[3,4])],"
                "part_result([set(A,loop(4,B)),set(C,loop(3,D))],[],[],arr('',array,[C,A]))"},
        {"real", "real,[instance(constant,[y],[[1,2,3,4],[5,6,7,8],[9,10,11,12]],array,real-[3,4])],"
                 "part_result([set(A,loop(4,B)),set(C,loop(3,D))],[],[],arr('',array,[C,A]))"},
        {"1", "1,[instance(constant,[y],[[1,2,3,4],[5,6,7,8],[9,10,11,12]],array,1-[3,4])],"
              "part_result([set(A,loop(4,B)),set(C,loop(3,D))],[],[],arr('',array,[C,A]))"},
        {"m", "int,[instance(constant,[y],[[1,2,3,4],[5,6,7,8],[9,10,11,12]],array,int-[3,4])],"
              "part_result([set(A,loop(4,B)),set(C,loop(3,D))],[],[],arr('',array,[C,A]))"},
    };
    for (const auto& c : cases) {
        const Term y = id("y");
        const Term data = term(std::string("[dims = [3, 4], current = [[1,2,3,4],[5,6,7,8],[9,10,11,12]], units = ") +
                               c.units + "]");
        refine(y, "table_data", data);
        EXPECT_EQ(walked("table_const(1)"), c.result) << c.units;
        // Reading the table also removes the refinement, so the next case starts with its own data
        // alone.
        EXPECT_TRUE(no_longer_has_class_refinement(y, of("table_data", data)));
    }
}

TEST_F(ArrayConstants, ATrialCompileReadsTheDialogsTableNotTheComponents) {
    refine(id("y"), "table_data", term("[dims = [2], current = [1, 2], units = real]"));
    // Both sources are present with different sizes and units, so the result shows which one was
    // read.
    facts().assertz(term("table_data_is([dims = [3], current = [7, 8, 9], units = boolean])"));
    EXPECT_EQ(walked("table_const(1)", "dummy"),
              "boolean,[instance(constant,[y],[7,8,9],array,boolean-[3])],"
              "part_result([set(A,loop(3,B))],[],[],arr('',array,[A]))");
    facts().retractall(term("table_data_is(_)"));
    // The component still has its table_data here, yet the walk raises: a trial compile does not
    // fall back on it.
    EXPECT_EQ(walked("table_const(1)", "dummy"), "raises missing_graph_or_table_data(table_const(1))");
}

TEST_F(ArrayConstants, ATableWithoutDataIsRefusedAndIncompleteDataFails) {
    EXPECT_EQ(walked("table_const(1)"), "raises missing_graph_or_table_data(table_const(1))");
    // The units entry is left out, which makes the walk fail instead of raising the missing-data
    // error.
    refine(id("y"), "table_data", term("[dims = [2], current = [1, 2]]"));
    EXPECT_EQ(walked("table_const(1)"), "fails");
}

}  // namespace
}  // namespace eng::testing
