// The probe's shared tools, end to end: findall/3 collects answers with
// their bindings, assertion refuses terms that are no facts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} { puts "bindings: $args"; return "" }
    fe::start $ENGINE
)TCL";

TEST(ProbeTools, FindallCollectsEachAnswersTemplateOrTheEmptyList) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {(my_assert(is_node(node00001)), my_assert(node_class(node00001, variable)))}]
        puts [fe::call {findall(C, query_model(node_class(node00001, C)), L)}]
        puts [fe::call {findall(C, query_model(node_class(node00002, C)), L)}]
        fe::finish
    )TCL", true);
    // C stays unbound: findall copies the template per answer.
    EXPECT_THAT(run.output, ::testing::MatchesRegex("bindings: \n"
                                                    "exit\n"
                                                    "bindings: C _[0-9]+ L \\{\\[variable\\]\\}\n"
                                                    "exit\n"
                                                    "bindings: C _[0-9]+ L \\{\\[\\]\\}\n"
                                                    "exit\n"));
}

TEST(ProbeTools, AssertRefusesVariablesAndNumbers) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {assert(X)}]
        puts [fe::call {asserta(3)}]
        fe::finish
    )TCL", true);
    EXPECT_NE(run.output.find("{error(instantiation_error"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("{error(type_error(callable,3)"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace eng::testing
