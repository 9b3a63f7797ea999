// Scripts over engines run one after another, or side by side, on the same
// temporary and preferences folders, with the commands of engine_runs.tcl.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {

// What a script sources first.
inline const std::string engine_runs_prelude = R"TCL(
    source [file join [file dirname $fe::home] session frontend engine_runs.tcl]
)TCL";

// Runs the script through the probe, finishing the engine it talks to
// last ("status" and its exit status); the front end must end with status
// 0.  Gives what the script printed.
inline std::string run_engines(const std::string& script) {
    const std::string end = "if {$fe::chan ne \"\"} { puts \"status [fe::finish]\" }\n";
    const FrontEndRun result = run_front_end(engine_runs_prelude + script + end, true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

}  // namespace eng::testing
