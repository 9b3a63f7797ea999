// The time of one timed step, kept apart from the set-up the benchmark
// loop also runs, and its ratio to the aim, as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace eng::bench {

class StepTimer {
public:
    // Times one step.
    template <class Step>
    auto operator()(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        auto result = step();
        total_ += std::chrono::steady_clock::now() - start;
        ++steps_;
        return result;
    }
    // Counters `<name>_ms`, the mean time of a step, and `aim_ratio`, that
    // time over the aim.
    void report(benchmark::State& state, const std::string& name, double aim_ms) const {
        const double ms = steps_ == 0 ? 0 : std::chrono::duration<double, std::milli>(total_).count() / steps_;
        state.counters[name + "_ms"] = ms;
        state.counters["aim_ratio"] = ms / aim_ms;
    }

private:
    std::chrono::steady_clock::duration total_{};
    double steps_ = 0;
};

}  // namespace eng::bench
