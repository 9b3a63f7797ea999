// Timings taken side by side: a path as the front end meets it and the
// work it is measured against, each run prepared untimed and timed in turn
// with the others, so that a busy machine slows them alike.  Each figure
// is the best of the runs, or a ratio taken run by run and given as the
// range the runs spread over; each by the clock on the wall and by the
// processor time spent.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace eng::bench {

// A time as the clock on the wall gives it and as the processor time of
// this process does (the work runs on this one thread, so the second
// leaves out what other programs on a busy machine took).
struct Seconds {
    double elapsed = 0, processor = 0;
};

inline Seconds operator+(Seconds a, Seconds b) { return {a.elapsed + b.elapsed, a.processor + b.processor}; }

inline double processor_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timing of `timed`, after `prepare` and before `after` (both
// untimed, either may be empty); `timed` says whether the run did its
// work.
struct Timed {
    std::function<void()> prepare;
    std::function<bool()> timed;
    std::function<void()> after;
    std::vector<Seconds> runs{};  // every run's, in order

    void once() {
        if (prepare) prepare();
        const double processor_from = processor_seconds();
        const auto from = std::chrono::steady_clock::now();
        const bool ok = timed();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
        runs.push_back({took.count(), processor_seconds() - processor_from});
        if (!ok) std::printf("  (a run failed)\n");
        if (after) after();
    }

    // The best of the runs, by each clock.
    Seconds best() const {
        Seconds b{1e30, 1e30};
        for (const Seconds& r : runs) b = {std::min(b.elapsed, r.elapsed), std::min(b.processor, r.processor)};
        return b;
    }
};

// Every timing run `runs` times, in turn; the timings with their runs.
inline std::vector<Timed> timed_in_turn(std::vector<Timed> timings, int runs) {
    for (int r = 0; r < runs; ++r)
        for (Timed& t : timings) t.once();
    return timings;
}

// Every timing run `runs` times, in turn; their best times in order.
inline std::vector<Seconds> best_seconds(std::vector<Timed> timings, int runs) {
    std::vector<Seconds> best;
    for (const Timed& t : timed_in_turn(std::move(timings), runs)) best.push_back(t.best());
    return best;
}

// A path's time against its baseline, with the ratio and, when there is
// an aim (a ratio above 0), how the ratio stands to it (at most 1 meets
// it); the processor times below.
inline void print_ratio(const char* what, Seconds path, Seconds baseline, double aim = 0) {
    const double ratio = path.elapsed / baseline.elapsed;
    std::printf("%-44s %9.2f ms  against %9.2f ms  ratio %.3f", what, path.elapsed * 1e3, baseline.elapsed * 1e3,
                ratio);
    if (aim > 0) std::printf("  aim %.1f (%.2f of the aim)", aim, ratio / aim);
    std::printf("\n%-44s %9.2f ms  against %9.2f ms  ratio %.3f\n", "  processor time", path.processor * 1e3,
                baseline.processor * 1e3, path.processor / baseline.processor);
}

// A path's time against its baseline run by run (the two timed in turn):
// the range of the ratios and their median, by each clock, beside the
// best times.
inline void print_ratio_range(const char* what, const Timed& path, const Timed& baseline, double aim = 0) {
    const std::size_t n = std::min(path.runs.size(), baseline.runs.size());
    if (n == 0) return;
    const auto line = [&](const char* label, double Seconds::*clock, double best_path, double best_baseline) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < n; ++r) ratios.push_back(path.runs[r].*clock / (baseline.runs[r].*clock));
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-44s %9.2f ms  against %9.2f ms  ratio %.3f to %.3f over %zu runs, median %.3f", label,
                    best_path * 1e3, best_baseline * 1e3, ratios.front(), ratios.back(), n, ratios[n / 2]);
    };
    line(what, &Seconds::elapsed, path.best().elapsed, baseline.best().elapsed);
    if (aim > 0) std::printf("  aim %.1f", aim);
    std::printf("\n");
    line("  processor time", &Seconds::processor, path.best().processor, baseline.best().processor);
    std::printf("\n");
}

}  // namespace eng::bench
