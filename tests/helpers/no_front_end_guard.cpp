// In-process tests run against the engine as it starts: every goal
// registered and every hook between the folders filled, as start-up does.
// They have no front end on the engine's channel, though: a relation that
// waits on it would meet end of input and end the test program with status
// 0, hiding every check after it.  The guard makes that a failure the test
// run reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/protocol.h"
#include "startup.h"

namespace {

class NoFrontEndGuard : public ::testing::Environment {
public:
    void SetUp() override {
        eng::register_engine_goals();
        eng::end_of_input.fill([] {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::fprintf(stderr, "%s.%s waited on the front end, which an in-process test does not have\n",
                         test ? test->test_suite_name() : "?", test ? test->name() : "?");
            std::fflush(stderr);
            std::_Exit(3);
        });
    }
};

const auto* const guard = ::testing::AddGlobalTestEnvironment(new NoFrontEndGuard);

}  // namespace
