// The probe's shared tools, end to end: findall/3 collects answers with
// their bindings, assertion refuses terms that are no facts, a code-list
// argument reads [] as the empty text.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The pattern needs a start, blank, bracket, comma or parenthesis before the underscore, so C _123
// becomes C _ while the digits in an atom such as a_12 stay. The proc prints while the goal is
// still being answered, which is why each bindings line comes before its exit.
const std::string prelude = R"TCL(
    # Unbound variables are reported by number; written here as _.
    proc probe_bindings {args} {
        regsub -all {(^| |\[|,|\()_[0-9]+} $args {\1_} shown
        puts "bindings: $shown"
        return ""
    }
    fe::start $ENGINE
)TCL";

// All three goals run in one engine, so the facts of the first serve the later two. node00002 is
// never made: findall still succeeds there, with [] where the bare query would fail.
TEST(ProbeTools, FindallCollectsEachAnswersTemplateOrTheEmptyList) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {(my_assert(is_node(node00001)), my_assert(node_class(node00001, variable)))}]
        puts [fe::call {findall(C, query_model(node_class(node00001, C)), L)}]
        puts [fe::call {findall(C, query_model(node_class(node00002, C)), L)}]
        fe::finish
    )TCL", true);
    // C stays unbound: findall copies the template per answer.
    EXPECT_EQ(run.output,
              "bindings: \n"
              "exit\n"
              "bindings: C _ L {[variable]}\n"
              "exit\n"
              "bindings: C _ L {[]}\n"
              "exit\n");
}

TEST(ProbeTools, FindallGivesEveryAnswerOfARelationInOrder) {
    // asserta puts side-3 ahead of the back and fwd entries already held, so the expected list
    // checks the order as well as the contents.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {asserta(halo_is(side, 3))}]
        puts [fe::call {findall(D-H, halo_is(D, H), L)}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "bindings: \n"
              "exit\n"
              "bindings: D _ H _ L {[side-3,back-0,fwd-0]}\n"
              "exit\n");
}

TEST(ProbeTools, CodeListArgumentsReadTheEmptyListAsTheEmptyText) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {escape_nasties([], T)}]
        puts [fe::call {split_into_list([], 44, P)}]
        fe::finish
    )TCL", true);
    // Splitting the empty text gives one empty piece, [[]], not a list of no pieces.
    EXPECT_EQ(run.output,
              "bindings: T {[]}\n"
              "exit\n"
              "bindings: P {[[]]}\n"
              "exit\n");
}

TEST(ProbeTools, AssertRefusesVariablesAndNumbers) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {assert(X)}]
        puts [fe::call {asserta(3)}]
        fe::finish
    )TCL", true);
    // Only the head of each error term is compared; the whole output is shown if it is absent.
    EXPECT_NE(run.output.find("{error(instantiation_error"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("{error(type_error(callable,3)"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace eng::testing
