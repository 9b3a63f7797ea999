// Runs of models built through the vocabulary under the test front end:
// tk_code/3 through the probe in both targets, each program run by its
// runner, and the comparisons the run tests make of what they print.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {

using Line = std::vector<std::vector<double>>;  // per caption, its values
using Lines = std::vector<Line>;

inline const std::string run_prelude = R"TCL(
    proc probe_bindings {args} { return "" }
    fe::stub FillProgressBox ""
    fe::stub ScrubRun ""
    fe::stub CheckFnsFresh 0
    fe::stub ReuseShareLib 0
    fe::stub ReuseSourceCode 0
    proc GetSystemName {path} { return "\"$path\"." }
    proc Query {args} { puts "query: $args"; return ok }
    fe::start $ENGINE
)TCL";

// Each target's lines, after "== c" and "== tcl"; the model is Top
// (node00001), built by `model`.
inline std::map<std::string, Lines> runs(const std::string& model, const std::string& run_args,
                                         const std::string& before = "") {
    const auto run = run_front_end(run_prelude + before + "fe::build {" + model + "} drained\n" + R"TCL(
        foreach {action target} {run_c c run_tcl tcl} {
            puts "== $target [fe::call "tk_code(node00001, $action, _)"]"
            if {[catch {puts [fe::run_loaded node00001 )TCL" + run_args + R"TCL(]} message]} { puts "failed: $message" }
        }
        fe::finish
    )TCL", true);
    std::map<std::string, Lines> out;
    std::istringstream in(run.output);
    std::string line, target;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            target = line.substr(3, line.find(' ', 3) - 3);
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), "exit") << run.output;
            out[target];
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (target.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
            ADD_FAILURE() << line << "\n" << run.output;
            continue;
        }
        Line values;
        while (words >> word) {
            values.emplace_back();
            std::istringstream fields(word);
            for (std::string v; std::getline(fields, v, ',');) values.back().push_back(std::stod(v));
        }
        out[target].push_back(values);
    }
    return out;
}

inline void expect_close(double actual, double expected, double relative, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), relative * std::fabs(expected)) << what << ": " << actual << " vs "
                                                                              << expected;
}

// The two targets' lines, field by field, within a relative 1e-9.
inline void expect_targets_agree(const std::map<std::string, Lines>& out) {
    ASSERT_EQ(out.count("c"), 1u);
    ASSERT_EQ(out.count("tcl"), 1u);
    const Lines &c = out.at("c"), &tcl = out.at("tcl");
    ASSERT_EQ(c.size(), tcl.size());
    for (std::size_t n = 0; n < c.size(); ++n) {
        ASSERT_EQ(c[n].size(), tcl[n].size());
        for (std::size_t k = 0; k < c[n].size(); ++k) {
            ASSERT_EQ(c[n][k].size(), tcl[n][k].size());
            for (std::size_t i = 0; i < c[n][k].size(); ++i)
                expect_close(tcl[n][k][i], c[n][k][i], 1e-9, "line " + std::to_string(n));
        }
    }
}

}  // namespace eng::testing
