#include "frontend_fixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "helpers/test_paths.h"

namespace eng::testing {

namespace {

// Runs `command` with the text in a file as its last argument, in a
// scratch folder that goes when the run ends, with whatever the run left
// there: the folders the test front end makes for the engine go below it
// (as TMPDIR).  A script writes only into those folders: anything it leaves
// in its working folder was written at a relative path, which lands
// wherever the tests are run from (the source tree, when run from there),
// and fails the test.
FrontEndRun run_with_file(const std::string& command, const std::string& text) {
    const ScratchFolder scratch("fe-script");
    const std::filesystem::path script = scratch / "script.tcl", work = scratch / "work";
    std::filesystem::create_directory(work);
    std::ofstream(script, std::ios::binary) << text;
    FrontEndRun run;
    if (FILE* pipe = popen(("cd " + work.string() + " && TMPDIR=" + scratch.path().string() + " " + command + " " +
                              script.string()).c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    for (const auto& left : std::filesystem::directory_iterator(work))
        ADD_FAILURE() << "the script left " << left.path().filename() << " in its working folder";
    return run;
}

}  // namespace

FrontEndRun run_front_end(const std::string& script, bool probe) {
    return run_with_file(std::string("tclsh ") + FRONTEND_TCL + " script " + (probe ? PROBE_PATH : ENGINE_PATH),
                         script);
}

FrontEndRun run_console(const std::string& goals) {
    std::string engine = ENGINE_PATH;
    const std::string build = engine.substr(0, engine.rfind("/bin/"));
    return run_with_file(std::string("sh ") + RUN_CONSOLE + " " + build, goals);
}

}  // namespace eng::testing
