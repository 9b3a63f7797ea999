// A small program written by hand in the shape the program writer gives
// (a lake with a decaying stock, three cells each with its own decaying
// level, a population with a creation, an immigration and a loss channel,
// a draw and a loss test), built and run by each target's runner: both
// print the values computed by hand, and the same lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/command_output.h"

namespace {

using Outcome = eng::testing::CommandRun;
using eng::testing::Errors;
using eng::testing::run_command;
using eng::testing::with_errors;
using eng::testing::Words;

const std::string programs = PROGRAMS_DIR;
const std::string captions = " Stock Level Fish Age Dies Noise Gone Arrive";

// The blank-separated words of `text`: the step, the count and the captions
// of a run, none of which holds a blank.
Words words_of(const std::string& text) {
    Words words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

class RuntimeRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/runtime_runs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const Outcome built = run_command({"g++", "-std=c++20", "-O2", "-shared", "-fPIC", "-I", RUNTIME_DIR,
                                           programs + "/lake.cpp", "-o", folder + "/model1.so"},
                                          with_errors(Errors::merged));
        ASSERT_EQ(built.status, 0) << built.out;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    static Outcome cxx(const std::string& args) { return run({MODEL_RUNNER, folder + "/model1.so"}, args); }
    static Outcome tcl(const std::string& args) {
        return run({"tclsh", std::string(RUNTIME_DIR) + "/run_model.tcl", programs + "/lake.tcl"}, args);
    }
    static Outcome run(Words command, const std::string& args,
                       const eng::testing::CommandOptions& options = with_errors(Errors::dropped)) {
        for (std::string& word : words_of(args)) command.push_back(std::move(word));
        return run_command(command, options);
    }

    static std::string folder;
};
std::string RuntimeRuns::folder;

std::vector<std::vector<std::string>> fields_of(const std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        lines.emplace_back();
        for (std::string w; words >> w;) lines.back().push_back(w);
    }
    return lines;
}

std::vector<double> numbers(const std::string& field) {
    std::vector<double> out;
    std::istringstream in(field);
    for (std::string n; std::getline(in, n, ',');) out.push_back(std::stod(n));
    return out;
}

// By hand, with DT 0.5: the stock and each level lose a tenth per time
// unit, 0.95 of the last value each step.  Three members are made at the
// start with age 0; the immigration channel grows by 2 per time unit, one
// member a step; a member's age grows by 1 per time unit, and a member
// whose age passes 1.2 is lost at the start of the next step.
TEST_F(RuntimeRuns, BothRunnersPrintTheValuesComputedByHand) {
    const char* const members[] = {"3", "4", "5", "6", "4", "4", "4"};
    const char* const ages[] = {"0,0,0", "0.5,0.5,0.5,0", "1,1,1,0.5,0", "1.5,1.5,1.5,1,0.5,0", "1.5,1,0.5,0",
                                "1.5,1,0.5,0", "1.5,1,0.5,0"};
    const char* const lost[] = {"0,0,0", "0,0,0,0", "0,0,0,0,0", "1,1,1,0,0,0", "1,0,0,0", "1,0,0,0", "1,0,0,0"};
    for (const auto& [target, result] : {std::pair{"c++", cxx("0.5 6" + captions)}, {"tcl", tcl("0.5 6" + captions)}}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(result.status, 0) << result.out;
        const auto lines = fields_of(result.out);
        ASSERT_EQ(lines.size(), 7u) << result.out;
        for (int n = 0; n < 7; ++n) {
            const auto& f = lines[n];
            ASSERT_EQ(f.size(), 9u) << result.out;
            EXPECT_EQ(f[0], std::to_string(n));
            const double decay = 100 * std::pow(0.95, n);
            EXPECT_NEAR(numbers(f[1])[0], decay, 1e-12 * decay);
            const auto levels = numbers(f[2]);
            ASSERT_EQ(levels.size(), 3u);
            for (double level : levels) EXPECT_NEAR(level, decay, 1e-12 * decay);
            EXPECT_EQ(f[3], members[n]);
            EXPECT_EQ(f[4], ages[n]);
            EXPECT_EQ(f[5], lost[n]);
            const double noise = numbers(f[6])[0];
            EXPECT_TRUE(noise >= 0 && noise < 1) << f[6];
            EXPECT_TRUE(f[7] == "0" || f[7] == "1") << f[7];
            EXPECT_EQ(f[8], "0");
        }
    }
}

TEST_F(RuntimeRuns, BothTargetsDrawTheSameSequenceAndPrintTheSameLines) {
    const Outcome c = cxx("0.5 6" + captions), t = tcl("0.5 6" + captions);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.out, t.out);
    // The draws differ from step to step.
    const auto lines = fields_of(c.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[0][6], lines[1][6]);
}

TEST_F(RuntimeRuns, AnUnknownCaptionEndsTheRunWithStatusTwo) {
    for (const auto& [target, result] : {std::pair{"c++", cxx("0.5 3 Stock Nothing")}, {"tcl", tcl("0.5 3 Stock Nothing")}}) {
        EXPECT_EQ(result.status, 2) << target;
        EXPECT_EQ(result.out, "") << target;
    }
    EXPECT_EQ(cxx("0.5 0 Stock").out, "0 100\n");
    EXPECT_EQ(tcl("0.5 0 Stock").out, "0 100\n");
}

// Built with AddressSanitizer and run with its run-time loaded first: the
// members made, lost and freed at the end leave nothing behind.
TEST_F(RuntimeRuns, TheRunIsCleanUnderAddressSanitizerExitIncluded) {
    const std::string library = folder + "/model_asan.so";
    const Outcome built = run_command({"g++", "-std=c++20", "-O1", "-g", "-fsanitize=address", "-shared", "-fPIC", "-I",
                                       RUNTIME_DIR, programs + "/lake.cpp", "-o", library},
                                      with_errors(Errors::merged));
    ASSERT_EQ(built.status, 0) << built.out;
    std::string asan_runtime = run_command({"g++", "-print-file-name=libasan.so"}).out;
    while (!asan_runtime.empty() && asan_runtime.back() == '\n') asan_runtime.pop_back();
    eng::testing::CommandOptions options = with_errors(Errors::merged);
    options.setting = {{"LD_PRELOAD", asan_runtime}, {"ASAN_OPTIONS", "detect_leaks=1"}};
    const Outcome asan = run({MODEL_RUNNER, library}, "0.5 6" + captions, options);
    EXPECT_EQ(asan.status, 0) << asan.out;
    EXPECT_EQ(asan.out.find("Sanitizer"), std::string::npos) << asan.out;
    EXPECT_EQ(fields_of(asan.out).size(), 7u) << asan.out;
}

}  // namespace
