// The console front end that `make run` starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace eng::testing
