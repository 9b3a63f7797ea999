// The seeds the random-session tests run: each test instance runs a
// number of seeds from a first one; RANDOM_SESSION_SEED replays one seed,
// RANDOM_SESSION_COUNT runs that many from the first (from
// RANDOM_SESSION_FIRST, or 1, so that long runs split into shards), and
// RANDOM_SESSION_LENGTH and RANDOM_SESSION_KILLS set a session's gestures
// and kills, all in the instance of the first default seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {

// The seeds an instance runs: count of them from the first.
struct Sessions {
    int first_seed;
    int count;
};

// The first seed of the default runs; its instance also runs the seeds
// the environment asks for.
constexpr int first_default_seed = 1;

inline void PrintTo(const Sessions& sessions, std::ostream* out) {
    *out << "seeds " << sessions.first_seed << " to " << sessions.first_seed + sessions.count - 1;
}

inline std::string from_env(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value ? value : otherwise;
}

// The calls `Proc Seed Length Kills`, a line each, that an instance makes;
// `skipped` says why it makes none.
struct SeededCalls {
    std::string calls;
    const char* skipped = nullptr;
};

inline SeededCalls seeded_calls(const char* proc, const Sessions& instance, const char* length, const char* kills) {
    const std::string tail = " " + from_env("RANDOM_SESSION_LENGTH", length) + " " +
                             from_env("RANDOM_SESSION_KILLS", kills) + "\n";
    SeededCalls seeded;
    if (const char* seed = std::getenv("RANDOM_SESSION_SEED")) {
        if (instance.first_seed != first_default_seed) seeded.skipped = "one seed replayed";
        else seeded.calls = proc + (" " + std::string(seed)) + tail;
        return seeded;
    }
    const int count = std::stoi(from_env("RANDOM_SESSION_COUNT", "0"));
    if (count > 0 && instance.first_seed != first_default_seed) {
        seeded.skipped = "the seeds asked for run in the first instance";
        return seeded;
    }
    const int first = count > 0 ? std::stoi(from_env("RANDOM_SESSION_FIRST", "1")) : instance.first_seed,
              last = first + (count > 0 ? count : instance.count) - 1;
    for (int seed = first; seed <= last; ++seed) seeded.calls += proc + (" " + std::to_string(seed)) + tail;
    return seeded;
}

// The sessions ran to their end, and none failed.
inline void expect_sessions_held(const FrontEndRun& run) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("gestures"), std::string::npos) << run.output;
}

}  // namespace eng::testing
