#include "frontend_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "helpers/command_output.h"
#include "helpers/test_paths.h"

namespace eng::testing {

namespace {

// Runs `command` with the text in a file as its last argument, in a
// scratch folder that goes when the run ends, with whatever the run left
// there: the folders the test front end makes for the engine go below it
// (as TMPDIR).  A script writes only into those folders: anything it leaves
// in its working folder was written at a relative path, which lands
// wherever the tests are run from (the source tree, when run from there),
// and fails the test.  What the command writes on its standard error goes
// to the file `errors` when one is given.
FrontEndRun run_with_file(Words command, const std::string& text, const std::filesystem::path& errors = {}) {
    const ScratchFolder scratch("fe-script");
    const std::filesystem::path script = scratch / "script.tcl", work = scratch / "work";
    std::filesystem::create_directory(work);
    std::ofstream(script, std::ios::binary) << text;
    command.push_back(script.string());
    CommandOptions options = with_errors(errors.empty() ? Errors::kept : Errors::to_file);
    options.errors_file = errors;
    options.folder = work;
    options.setting = {{"TMPDIR", scratch.path().string()}};
    const CommandRun ran = run_command(command, options);
    for (const auto& left : std::filesystem::directory_iterator(work))
        ADD_FAILURE() << "the script left " << left.path().filename() << " in its working folder";
    return {ran.status, ran.out};
}

}  // namespace

std::string tcl_word(std::string_view text) {
    std::string word;
    for (const char c : text) {
        if (c == '\n') {
            word += "\\n";
            continue;
        }
        if (std::string_view(" \t;\"\\{}[]$").find(c) != std::string_view::npos) word += '\\';
        word += c;
    }
    return word.empty() ? "{}" : word;
}

FrontEndRun run_front_end(const std::string& script, bool probe) {
    return run_with_file({"tclsh", FRONTEND_TCL, "script", probe ? PROBE_PATH : ENGINE_PATH}, script);
}

std::string run_shown_goals(const std::string& fixture, const std::vector<std::string>& goals) {
    std::string script = fixture;
    for (const std::string& goal : goals) script += "fe::show {" + goal + "}\n";
    const FrontEndRun result = run_front_end(script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

bool visual_front_end_available() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v wish >/dev/null 2>&1") == 0;
}

// xvfb-run hands its display's authority file to the display server by a
// path in TMPDIR that the server cannot take when it holds a blank, so it
// runs with the system's temporary folder, not the scratch folder; the
// front end's folders go there too, and it removes them.  Each run asks
// xvfb-run for a display of its own (-a takes the first free number from a
// start that differs between test processes, so tests run in parallel
// rarely race for one); when two still race and the display server fails
// to start, the run is tried again from another number.
FrontEndRun run_visual_front_end(const std::string& script, bool probe) {
    const ScratchFolder scratch("fe-visual");
    const std::filesystem::path errors = scratch / "stderr";
    FrontEndRun run;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int display = 100 + (static_cast<int>(getpid()) * 7 + attempt * 97) % 3000;
        run = run_with_file({"env", "TMPDIR=" + std::filesystem::temp_directory_path().string(), "xvfb-run", "-a", "-n",
                             std::to_string(display), "-s", "-screen 0 1280x1024x24", "wish", FRONTEND_TCL, "visual",
                             probe ? PROBE_PATH : ENGINE_PATH},
                            script, errors);
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::cerr << said;
        if (said.find("Xvfb failed to start") == std::string::npos) break;
    }
    return run;
}

FrontEndRun run_console(const std::string& goals) {
    std::string engine = ENGINE_PATH;
    const std::string build = engine.substr(0, engine.rfind("/bin/"));
    return run_with_file({"sh", RUN_CONSOLE, build}, goals);
}

}  // namespace eng::testing
