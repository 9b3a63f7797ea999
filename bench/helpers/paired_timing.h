// Timings taken side by side: a path as the front end meets it and the
// work it is measured against, each run prepared untimed and timed in turn
// with the others, so that a busy machine slows them alike.  Each figure
// is the best of the runs, or a ratio taken run by run and given as the
// range the runs spread over.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace eng::bench {

// One timing of `timed`, after `prepare` and before `after` (both
// untimed, either may be empty); `timed` says whether the run did its
// work.
struct Timed {
    std::function<void()> prepare;
    std::function<bool()> timed;
    std::function<void()> after;
    double best = 1e30;
    std::vector<double> times{};  // every run's, in order

    void once() {
        if (prepare) prepare();
        const auto from = std::chrono::steady_clock::now();
        const bool ok = timed();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
        if (!ok) std::printf("  (a run failed)\n");
        best = std::min(best, took.count());
        times.push_back(took.count());
        if (after) after();
    }
};

// Every timing run `runs` times, in turn; the timings, their times kept.
inline std::vector<Timed> timed_in_turn(std::vector<Timed> timings, int runs) {
    for (int r = 0; r < runs; ++r)
        for (Timed& t : timings) t.once();
    return timings;
}

// Every timing run `runs` times, in turn; their best times in order.
inline std::vector<double> best_seconds(std::vector<Timed> timings, int runs) {
    std::vector<double> best;
    for (const Timed& t : timed_in_turn(std::move(timings), runs)) best.push_back(t.best);
    return best;
}

// A path's time against its baseline, with the ratio and, when there is
// an aim (a ratio above 0), how the ratio stands to it (at most 1 meets it).
inline void print_ratio(const char* what, double path, double baseline, double aim = 0) {
    const double ratio = path / baseline;
    std::printf("%-44s %9.2f ms  against %9.2f ms  ratio %.3f", what, path * 1e3, baseline * 1e3, ratio);
    if (aim > 0) std::printf("  aim %.1f (%.2f of the aim)", aim, ratio / aim);
    std::printf("\n");
}

// A path's time against its baseline run by run (the two timed in turn),
// as the range of the ratios with their median, beside the best times.
inline void print_ratio_range(const char* what, const Timed& path, const Timed& baseline, double aim = 0) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < path.times.size() && r < baseline.times.size(); ++r)
        ratios.push_back(path.times[r] / baseline.times[r]);
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-44s %9.2f ms  against %9.2f ms  ratio %.3f to %.3f over %zu runs, median %.3f", what,
                path.best * 1e3, baseline.best * 1e3, ratios.front(), ratios.back(), ratios.size(),
                ratios[ratios.size() / 2]);
    if (aim > 0) std::printf("  aim %.1f", aim);
    std::printf("\n");
}

}  // namespace eng::bench
