// Runs a test script under the test front end (frontend.tcl) against the
// engine or the probe, and gives back the transcript it printed.
#pragma once

#include <string>

namespace eng::testing {

struct FrontEndRun {
    int status = -1;     // tclsh's exit status
    std::string output;  // what the script printed (its transcript)
};

// `script` is Tcl evaluated by the test front end after it has defined the
// fe:: procedures; ENGINE names the program to drive (the engine, or the
// probe when `probe` is true).
FrontEndRun run_front_end(const std::string& script, bool probe = false);

// Runs the console front end (what `make run` starts) on a file of goals.
FrontEndRun run_console(const std::string& goals);

}  // namespace eng::testing
