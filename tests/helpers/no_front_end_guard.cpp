// In-process tests have no front end on the engine's channel: a relation
// that waits on it would meet end of input and end the test program with
// status 0, hiding every check after it.  This guard makes that a failure
// the test run reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/protocol.h"

namespace {

class NoFrontEndGuard : public ::testing::Environment {
public:
    void SetUp() override {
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
