// The console front end that `make run` starts.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

TEST(Console, RunsAGoalFileShowingEveryExchange) {
    const auto run = run_console("true\n# comments and blank lines are skipped\n\nnosuch(1)\nf(x)\n");
    EXPECT_EQ(run.status, 0);
    const std::string expected_tail =
        "> exit\n"
        "< call:true\n"
        "> exit\n"
        "< call:nosuch(1)\n"
        "> {error(existence_error(procedure,nosuch/1),nosuch/1)} calling nosuch(1).\n"
        "< call:f(x)\n"
        "> {error(existence_error(procedure,f/1),f/1)} calling f(x).\n";
    ASSERT_GE(run.output.size(), expected_tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - expected_tail.size()), expected_tail);
    EXPECT_EQ(run.output.rfind("> \n> ready\n> send_tcl_cmd ControlDraw {engine 1.0}\n", 0), 0u);
}

}  // namespace
}  // namespace eng::testing
