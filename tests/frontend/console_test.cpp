// The console front end that `make run` starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "helpers/command_output.h"
#include "helpers/test_paths.h"
#include "typed_console.h"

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

// A person types a session of gestures on the first window: the engine's
// commands to that window's canvas are answered as an empty canvas answers
// them, so every gesture, the release included, answers exit.
TEST(Console, PlaysATypedSessionOfGesturesOnTheWindowItDrew) {
    const std::vector<std::string> goals = {
        "tk_menu_select(compartment, from_box)",
        "tk_click('.mswindow00001', 150, 200, 0)",
        "tk_unclick(0, 0)",
        "tk_menu_select(variable, from_box)",
        "tk_click('.mswindow00001', 300, 200, 0)",
        "tk_unclick(0, 0)",
        "tk_mode_select(select)",
        "tk_click('.mswindow00001', 500, 400, 0)",
        "tk_drag(520, 420)",
        "tk_unclick(520, 420)",
        "tk_menu('.mswindow00001', edit, selall)",
        "tk_menu('.mswindow00001', edit, delete)",
        "tk_undo(0, ['.mswindow00001'])",
        "tk_redo(0, ['.mswindow00001'])",
    };
    std::string typed;
    for (const std::string& goal : goals) typed += goal + "\n";
    const auto run = run_console(typed);
    EXPECT_EQ(run.status, 0);

    // Each goal typed with the engine's answer, and the commands sent to the
    // canvas with the front end's answer.
    std::vector<std::string> answered, canvas;
    std::istringstream lines(run.output);
    std::string line, goal;
    for (std::string previous; std::getline(lines, line); previous = line) {
        if (line.starts_with("< call:")) goal = line.substr(7);
        else if (line.starts_with("> ") && !line.starts_with("> send_tcl_cmd ") &&
                 std::find(goals.begin(), goals.end(), goal) != goals.end())
            answered.push_back(goal + " " + line.substr(2));
        if (previous.starts_with("> send_tcl_cmd .mswindow00001 ")) canvas.push_back(previous.substr(15) + " " + line);
    }
    std::vector<std::string> expected;
    for (const std::string& g : goals) expected.push_back(g + " exit");
    EXPECT_EQ(answered, expected) << run.output;
    EXPECT_EQ(canvas, (std::vector<std::string>{
                          ".mswindow00001 delete node00001 < result:",
                          ".mswindow00001 dtag /moving/ < result:",
                          ".mswindow00001 delete node00003 < result:",
                          ".mswindow00001 dtag /moving/ < result:",
                          ".mswindow00001 delete unfinished_component < result:",
                          ".mswindow00001 dtag /moving/ < result:",
                          ".mswindow00001 delete unfinished_component < result:",
                          ".mswindow00001 delete node00001 < result:",
                          ".mswindow00001 delete node00003 < result:",
                          ".mswindow00001 delete node00001 < result:",
                          ".mswindow00001 delete node00002 < result:",
                          ".mswindow00001 delete node00003 < result:",
                          ".mswindow00001 delete node00004 < result:",
                          ".mswindow00001 delete node00001 < result:",
                          ".mswindow00001 delete node00003 < result:",
                      }))
        << run.output;
}

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The last line of a text; empty when it has none.
std::string last_line(const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    return lines.empty() ? std::string() : lines.back();
}

// Each goal sent with the engine's answer to it, in order.
std::vector<std::string> answered_goals(const std::string& shown) {
    std::vector<std::string> answered;
    std::string goal;
    for (const std::string& line : lines_of(shown)) {
        if (line.starts_with("< call:")) goal = line.substr(7);
        else if (!goal.empty() && line.starts_with("> ") && !line.starts_with("> send_tcl_cmd ")) {
            answered.push_back(goal + " " + line.substr(2));
            goal.clear();
        }
    }
    return answered;
}

// The commands sent to the front end whose text begins with `start`.
std::vector<std::string> commands(const std::string& shown, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines_of(shown))
        if (line.starts_with("> send_tcl_cmd " + start)) found.push_back(line.substr(15));
    return found;
}

// What the window shows of a model: the outline of each box and link, its
// colour left out, and each caption with its element and place.
std::set<std::string> drawing(const std::string& shown) {
    static const std::regex colour(R"( \w+ (\{[^{}]*\})$)");
    static const std::regex caption(R"(^PutText (\S+) \{([^}]*)\} \{\w+\} \{(\w+)[^}]*\} .* \{([^}]*)\}$)");
    std::set<std::string> drawn;
    for (const std::string& command : commands(shown, "Put")) {
        if (command.find("unfinished_") != std::string::npos) continue;
        if (command.starts_with("PutText")) drawn.insert(std::regex_replace(command, caption, "caption $3 $4 at $2"));
        else drawn.insert(std::regex_replace(command, colour, " $1"));
    }
    return drawn;
}

std::size_t count_starting(const std::set<std::string>& lines, const std::string& start) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
}

// Every autosave log below a folder.
std::vector<std::filesystem::path> autosave_logs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".vrx") logs.push_back(entry.path());
    return logs;
}

// Two compartments, and a flow pressed on the first and released on the
// second: the console finds the second where it drew it.
const std::vector<std::string> two_compartments_and_a_flow = {
    "tk_menu_select(compartment, from_box)",
    "tk_click('.mswindow00001', 150, 200, 0)",
    "tk_unclick(150, 200)",
    "tk_menu_select(compartment, from_box)",
    "tk_click('.mswindow00001', 400, 200, 0)",
    "tk_unclick(400, 200)",
    "tk_menu_select(flow, from_box)",
    "tk_click_obj('.mswindow00001', click, 150, 200, node00001, 0)",
    "tk_drag(275, 200)",
    "tk_drag(400, 200)",
    "tk_unclick(400, 200)",
};

// A person types the session: the model is built, its autosave log
// written as it goes, and File > save_as asks for the file name, which the
// next line gives.  A second session opens the file with File > open and
// draws the same model.  The first session's front-end folders lie below a
// folder whose name holds a double quote and a backslash, which the
// autosave log's path keeps: the engine reads back the native name the
// console gives for it only when those are escaped.
TEST(Console, SavesATypedModelWithSaveAsThatASecondSessionOpens) {
    const ScratchFolder scratch("console");
    const std::filesystem::path work = scratch / "work", models = scratch / "models Xé",
                                first_tmp = scratch / "tmp \"q\" \\ Xé", second_tmp = scratch / "tmp2";
    for (const auto& folder : {work, models, first_tmp, second_tmp}) std::filesystem::create_directories(folder);
    const std::filesystem::path file = models / "pond Xé.vrl";

    TypedConsole first(first_tmp, work);
    for (const std::string& goal : two_compartments_and_a_flow)
        EXPECT_EQ(last_line(first.type(goal)), "> exit") << goal;
    EXPECT_TRUE(commands(first.shown(), "Query").empty()) << first.shown();
    const std::vector<std::filesystem::path> logs = autosave_logs(first_tmp);
    ASSERT_EQ(logs.size(), 1u) << first.shown();
    EXPECT_NE(text_of(logs[0]).find("flow"), std::string::npos) << text_of(logs[0]);

    EXPECT_EQ(last_line(first.type("tk_menu('.mswindow00001', file, save_as)")),
              "? Save as: (type the file's name; an empty line cancels)");
    EXPECT_EQ(last_line(first.type(file.string())), "> exit");
    const std::string saved = text_of(file);
    const std::regex compartment(R"(\nnode\(\w+,compartment,)");
    EXPECT_EQ(std::distance(std::sregex_iterator(saved.begin(), saved.end(), compartment), std::sregex_iterator()), 2)
        << saved;
    EXPECT_TRUE(std::regex_search(saved, std::regex(R"(\narc\(\w+,node00001,node00003,flow,)"))) << saved;
    EXPECT_EQ(first.finish(), 0);

    TypedConsole second(second_tmp, work);
    EXPECT_EQ(last_line(second.type("tk_menu('.mswindow00001', file, open)")),
              "? Open file: (type the file's name; an empty line cancels)");
    EXPECT_EQ(last_line(second.type(file.string())), "> exit");
    EXPECT_EQ(second.finish(), 0);
    const std::set<std::string> reopened = drawing(second.shown());
    EXPECT_EQ(reopened, drawing(first.shown()));
    EXPECT_EQ(count_starting(reopened, "PutRectangle"), 2u);
    EXPECT_EQ(count_starting(reopened, "PutFatArrow"), 1u);
    EXPECT_EQ(count_starting(reopened, "caption"), 3u);
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

// The console finds an element where it last drew it: a flow released on
// a compartment that was moved ties to it at its new place; after the move
// is undone, released at that place it ends at a new cloud there.
TEST(Console, AFlowEndsOnTheCompartmentThatTheCanvasShowsAtTheRelease) {
    struct Case {
        std::string name, edit;
        std::size_t clouds;
    };
    const std::string move_second =
        "tk_mode_select(select)\n"
        "tk_click_obj('.mswindow00001', click, 400, 200, node00003, 0)\n"
        "tk_drag(400, 250)\n"
        "tk_drag(400, 300)\n"
        "tk_unclick(400, 300)\n";
    for (const Case& c : std::vector<Case>{
             {"moved", move_second, 0},
             {"moved back", move_second + "tk_undo(0, ['.mswindow00001'])\n", 1},
         }) {
        std::string goals;
        for (std::size_t i = 0; i < 6; ++i) goals += two_compartments_and_a_flow[i] + "\n";
        goals += c.edit +
                 "tk_menu_select(flow, from_box)\n"
                 "tk_click_obj('.mswindow00001', click, 150, 200, node00001, 0)\n"
                 "tk_drag(300, 250)\n"
                 "tk_drag(400, 300)\n"
                 "tk_unclick(400, 300)\n";
        const auto run = run_console(goals);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_TRUE(commands(run.output, "Query").empty()) << c.name << "\n" << run.output;
        EXPECT_EQ(commands(run.output, "PutCloud").size(), c.clouds) << c.name << "\n" << run.output;
        const std::vector<std::string> flows = commands(run.output, "PutFatArrow .mswindow00001");
        EXPECT_TRUE(!flows.empty() && flows.back().ends_with(" {arc00003}")) << c.name << "\n" << run.output;
    }
}

// A cancelled chooser changes nothing; a file that is not there gets the
// engine's warning; a save cancelled at the chooser packs nothing; and the
// session goes on.  The lines after a command that asks for a file are the
// answers typed.
TEST(Console, ACancelledChooserOrAMissingFileLeavesTheSessionGoingOn) {
    const auto run = run_console(
        "tk_menu('.mswindow00001', file, open)\n"
        "\n"
        "tk_menu('.mswindow00001', file, open)\n"
        "/no such folder Xé/pond.vrl\n"
        "tk_menu('.mswindow00001', file, save_as)\n"
        "\n"
        "tk_menu_select(compartment, from_box)\n"
        "tk_click('.mswindow00001', 150, 200, 0)\n"
        "tk_unclick(150, 200)\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(answered_goals(run.output), (std::vector<std::string>{
                                              "tk_make_desktop_node(0) exit",
                                              "tk_menu('.mswindow00001', file, open) exit",
                                              "tk_menu('.mswindow00001', file, open) exit",
                                              "tk_menu('.mswindow00001', file, save_as) exit",
                                              "tk_menu_select(compartment, from_box) exit",
                                              "tk_click('.mswindow00001', 150, 200, 0) exit",
                                              "tk_unclick(150, 200) exit",
                                          }))
        << run.output;
    const std::vector<std::string> loads = commands(run.output, "LoadFile");
    ASSERT_EQ(loads.size(), 1u) << run.output;
    EXPECT_TRUE(loads[0].ends_with(" {/no such folder Xé/pond.vrl}")) << loads[0];
    EXPECT_EQ(commands(run.output, "Query"),
              (std::vector<std::string>{
                  "Query {bad_access error(existence_error(source_sink,/no\\ such\\ folder\\ Xé/pond.vrl),"
                  "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}"}));
    EXPECT_TRUE(commands(run.output, "SaveFile").empty()) << run.output;
    EXPECT_EQ(commands(run.output, "PutRectangle").size(), 1u) << run.output;
}

// Edit > copy writes the clipboard file and Edit > paste reads it back: the
// pasted compartment is drawn selected, beside the first, its caption made
// unique.
TEST(Console, CopiesAndPastesThroughTheClipboardFile) {
    const auto run = run_console(
        "tk_menu_select(compartment, from_box)\n"
        "tk_click('.mswindow00001', 150, 200, 0)\n"
        "tk_unclick(150, 200)\n"
        "tk_menu('.mswindow00001', edit, selall)\n"
        "tk_menu('.mswindow00001', edit, copy)\n"
        "tk_menu('.mswindow00001', edit, paste)\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(commands(run.output, "ChangeObjectTitle"),
              (std::vector<std::string>{"ChangeObjectTitle .mswindow00001 node00003 {compartment1_0}"}))
        << run.output;
    const std::vector<std::string> boxes = commands(run.output, "PutRectangle");
    ASSERT_EQ(boxes.size(), 2u) << run.output;
    EXPECT_TRUE(boxes[1].ends_with(" select {node00003}")) << boxes[1];
    EXPECT_TRUE(commands(run.output, "Query").empty()) << run.output;
}

// `make run ARGS=<file>` hands the file to the console as one word, whatever
// its path holds.  The build is there already: make takes `all` as made.
TEST(Console, MakeRunReadsTheGoalsOfAFileWhosePathHoldsBlanksAndQuotes) {
    const ScratchFolder scratch("console-make");
    const std::filesystem::path goals = scratch / "it's my goals Xé.txt", work = scratch / "work";
    std::filesystem::create_directory(work);
    std::ofstream(goals) << "true\n";
    const std::string engine = ENGINE_PATH;
    CommandOptions options = with_errors(Errors::merged);
    options.folder = work;
    options.setting = {{"TMPDIR", scratch.path().string()}, {"MAKEFLAGS", ""}, {"MAKELEVEL", ""}};
    const CommandRun run = run_command({"make", "-s", "-o", "all", "-C", source_path("").string(), "run",
                                        "BUILD=" + engine.substr(0, engine.rfind("/bin/")), "ARGS=" + goals.string()},
                                       options);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.out.ends_with("> exit\n< call:true\n> exit\n")) << run.out;
}

}  // namespace
}  // namespace eng::testing
