// Value types, promotion, the match of argument units and the built-in
// function table end to end: the probe under the test front end, with m and
// s as base units.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// While ::quiet is 1 the bindings are still saved in ::bound but not printed, so asserting the
// base units leaves no trace in the output. The flag is cleared at the end so that the goals of a
// test do print.
const std::string prelude = R"TCL(
    set ::quiet 1
    proc probe_bindings {args} {
        set ::bound $args
        if {!$::quiet} { puts "bindings: $args" }
        return ""
    }
    fe::start $ENGINE
    foreach fact {{baseline(m, m)} {baseline(s, s)}} {
        if {[fe::call "assertz($fact)"] ne "exit"} { puts "not asserted: $fact" }
    }
    set ::quiet 0
)TCL";

// Each goal's bindings and answer; unbound variables are shown as _.
std::string run_goals(const std::string& goals) {
    // Nothing is filtered out here, so the expected texts hold an exit, fail or error line for
    // every goal.
    const FrontEndRun run =
        run_front_end(prelude + "foreach goal {" + goals + "} { puts [fe::call $goal] }\nfe::finish\n", true);
    return std::regex_replace(run.output, std::regex("_[0-9]+"), "_");
}

// promote_unit follows the uses_as steps depth first, starting with the type itself, and does not
// drop repeats. From any, the type 1 therefore appears twice: once by const_int, int, 1 and once
// by const_int, const_ratio, 1. No chain of steps leads from int to real, and none leaves real, so
// those two goals fail. With V unbound the type itself is again the first answer, which is why the
// last goal gives const_ratio.
TEST(ValueTypesFrontEnd, PromotionRelationsGiveEveryAnswerUnderFindall) {
    EXPECT_EQ(run_goals(R"({findall(T, promote_unit(any, T), L)}
                           {findall(F-T, uses_as(F, T), L)}
                           {findall(V, value(V), L)}
                           {findall(V, promote_unit(V, const_ratio), L)}
                           {promote_unit(int, real)}
                           {promote_unit(real, 1)}
                           {promote_unit(V, const_ratio)})"),
              "bindings: T _ L {[any,boolean,cond_spec,a(_),n(_),const_int,int,1,const_ratio,1,uint64_t,real]}\n"
              "exit\n"
              "bindings: F _ T _ L {[any-boolean,any-a(_),any-n(_),any-uint64_t,any-real,boolean-cond_spec,"
              "n(_)-const_int,const_int-int,const_int-const_ratio,const_ratio-1,int-1]}\n"
              "exit\n"
              "bindings: V _ L {[int,boolean,a(_),real]}\n"
              "exit\n"
              "bindings: V _ L {[const_ratio,any,n(_),const_int]}\n"
              "exit\n"
              "fail\n"
              "fail\n"
              "bindings: V const_ratio\n"
              "exit\n");
}

// The units are brought to a common one and S holds one scale per argument. For [km, m] the result
// is km, so the second argument is scaled by 1.0/1000.0. An unbound unit takes the other
// argument's unit with scale 1, as U becomes km. const_int does not go together with m under real
// and the call fails, while an empty argument list matches with unit 1 and no scales.
TEST(ValueTypesFrontEnd, CallsMatchWithTheirResultUnitsAndScales) {
    // Floats reach the front end as command words write them, after a blank.
    EXPECT_EQ(run_goals(R"({try_units(real, [real, real], [km, m], R, S)}
                           {try_units(real, [real, real], [const_int, m], R, S)}
                           {try_units(real, [], [], R, S)}
                           {try_units(int, [int, int], [const_int, n(E)], R, S)}
                           {try_units(real, [real, real], [U, km], R, S)}
                           {promote_arg(m, real, km, C)}
                           {findall(W, promote_arg(const_int, W, _, _), L)}
                           {physical_if_defined(T, S, R)})"),
              "bindings: R km S {[1,1*( 1.0/ 1000.0)]}\n"
              "exit\n"
              "fail\n"
              "bindings: R 1 S {[]}\n"
              "exit\n"
              "bindings: E _ R int S {[1,1]}\n"
              "exit\n"
              "bindings: U km R km S {[1,1]}\n"
              "exit\n"
              "bindings: C {1*( 1.0/ 1000.0)}\n"
              "exit\n"
              "bindings: W _ L {[const_int,int,real]}\n"
              "exit\n"
              "bindings: T real S _ R 1\n"
              "exit\n");
}

// describes_unit answers once for every promotion of the type that fits the descriptor, so findall
// over any collects four equal entries instead of one. A type with no fitting promotion, such as
// real for ordinal, fails. The descriptor all succeeds without binding V.
TEST(ValueTypesFrontEnd, DescriptorsAnswerPerFittingPromotion) {
    EXPECT_EQ(run_goals(R"({findall(x, describes_unit(ordinal, any), L)}
                           {describes_unit(ordinal, const_int)}
                           {describes_unit(ordinal, real)}
                           {describes_unit(all, V)})"),
              "bindings: L {[x,x,x,x]}\n"
              "exit\n"
              "bindings: \n"
              "exit\n"
              "fail\n"
              "bindings: V _\n"
              "exit\n");
}

// The counts of the four categories add up to the total: 15 + 34 + 16 + 12 = 77. A row added to or
// taken from the table changes both its category's count and the total. Rows are matched by plain
// argument types, without any conversion of units, so sqrt with [m] finds nothing.
TEST(ValueTypesFrontEnd, BuiltinTableGivesItsRowsInOrderByCategory) {
    // count hides the long bindings line by setting ::quiet, then reads the list back from ::bound
    // and counts the category names in its text. The category itself is the findall template, so
    // each matching row adds one name to the list.
    const FrontEndRun run = run_front_end(prelude + R"TCL(
        # The number of category atoms in the list L that a goal binds.
        proc count {goal} {
            set ::quiet 1
            fe::call $goal
            set ::quiet 0
            return [regexp -all {'List handling'|'Model properties'|Arithmetic|Trigonometry} [dict get $::bound L]]
        }
        puts "all: [count {findall(C, builtin(C, _, _, _), L)}]"
        foreach category {{'List handling'} {'Model properties'} {'Arithmetic'} {'Trigonometry'}} {
            puts "$category: [count "findall($category, builtin($category, _, _, _), L)"]"
        }
        puts [fe::call {findall(T, builtin(_, after, T, _), L)}]
        puts [fe::call {findall(N-P, builtin('Trigonometry', N, real, P), L)}]
        puts [fe::call {builtin(C, abs, R, [int])}]
        puts [fe::call {builtin(C, sqrt, R, [m])}]
        fe::finish
    )TCL",
                                          true);
    EXPECT_EQ(std::regex_replace(run.output, std::regex("_[0-9]+"), "_"),
              "all: 77\n"
              "'List handling': 15\n"
              "'Model properties': 34\n"
              "'Arithmetic': 16\n"
              "'Trigonometry': 12\n"
              "bindings: T _ L {[any,int,boolean,a(_),real]}\n"
              "exit\n"
              "bindings: N _ P _ L {[hypot-[real,real]]}\n"
              "exit\n"
              "bindings: C 'Arithmetic' R int\n"
              "exit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
