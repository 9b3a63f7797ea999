#include "frontend_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "helpers/command_output.h"
#include "helpers/test_paths.h"

namespace eng::testing {

namespace {

// Runs `command` with the text in a file as its last argument, in the
// scratch folder of the run, which its caller removes when the run ends
// with whatever the run left there: the folders the test front end makes
// for the engine go below it (as TMPDIR), and so do a script's own files.
// A script writes only into those folders: anything it leaves in its
// working folder was written at a relative path, which lands wherever the
// tests are run from (the source tree, when run from there), and fails the
// test.  What the command writes on its standard error goes to the file
// `errors` when one is given.
FrontEndRun run_in(const ScratchFolder& scratch, Words command, const std::string& text,
                   const std::filesystem::path& errors = {}) {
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

FrontEndRun run_with_file(const char* purpose, const Words& command, const std::string& text) {
    const ScratchFolder scratch(purpose);
    return run_in(scratch, command, text);
}

// Puts a copy of the folder `from` at `to`, in place of whatever was there.
// The copy is made beside `to` under a name of its own and renamed into
// place whole, so that a run of the same test at the same time (from
// another test run in the same build) never finds half of it.  Pictures
// are for people to look at; a test's outcome never depends on them, so
// nothing here fails it: of two runs putting theirs in place at once, one
// run's pictures are kept whole.
void keep_pictures(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(from, ignored)) return;
    std::filesystem::create_directories(to.parent_path(), ignored);
    std::string pattern = (to.parent_path() / ("." + to.filename().string() + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return;
    const std::filesystem::path copy = pattern;
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec,
                                 ignored);
    std::error_code failed;
    std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive, failed);
    if (!failed) {
        std::filesystem::remove_all(to, ignored);
        std::filesystem::rename(copy, to, ignored);
    }
    std::filesystem::remove_all(copy, ignored);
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
    return run_with_file("fe-script", {"tclsh", FRONTEND_TCL, "script", probe ? PROBE_PATH : ENGINE_PATH}, script);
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

// The visual front end runs in its own scratch folder, as TMPDIR, as
// run_front_end's scripts do: whatever its script makes there, under fixed
// names or not, is the run's alone and goes when the run ends.  Only
// xvfb-run is given another TMPDIR: it hands its display's authority file
// to the display server by a path in TMPDIR that the server cannot take
// when it holds a blank, so it gets a folder of the run whose path holds
// none, removed when the run ends with whatever xvfb-run left there; wish
// gets the scratch folder back.  Each run asks xvfb-run for a display of
// its own: from a start that differs between test processes, xvfb-run
// takes the next number whenever a display server fails to start on one
// (another run holds it).  Should it still find none, wish cannot reach
// its display and the run is tried again, afresh, from another start.
FrontEndRun run_visual_front_end(const std::string& script, bool probe, const std::string& pictures) {
    FrontEndRun run;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ScratchFolder scratch("fe-visual");
        const ScratchFolder display_files("fe-xvfb", ScratchFolder::plain);
        const std::filesystem::path errors = scratch / "stderr", drawn = scratch / "pictures";
        const int display = 100 + (static_cast<int>(getpid()) * 7 + attempt * 97) % 3000;
        if (!pictures.empty()) std::filesystem::create_directory(drawn);
        const std::string named =
            "set ::pictures " + (pictures.empty() ? std::string("{}") : tcl_word(drawn.string())) + "\n";
        run = run_in(scratch,
                     {"env", "TMPDIR=" + display_files.path().string(), "xvfb-run", "-a", "-n", std::to_string(display),
                      "-s", "-screen 0 1280x1024x24", "env", "TMPDIR=" + scratch.path().string(), "wish",
                      FRONTEND_TCL, "visual", probe ? PROBE_PATH : ENGINE_PATH},
                     named + script, errors);
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::cerr << said;
        if (said.find("Xvfb failed to start") == std::string::npos &&
            said.find("couldn't connect to display") == std::string::npos) {
            if (!pictures.empty()) keep_pictures(drawn, std::filesystem::path(TEST_PICTURES) / pictures);
            break;
        }
    }
    return run;
}

FrontEndRun run_console(const std::string& goals) {
    std::string engine = ENGINE_PATH;
    const std::string build = engine.substr(0, engine.rfind("/bin/"));
    return run_with_file("fe-console", {"sh", RUN_CONSOLE, build}, goals);
}

}  // namespace eng::testing
