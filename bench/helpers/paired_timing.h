// Timings taken side by side: a path as the front end meets it and the
// work it is measured against, each run prepared untimed and timed in turn
// with the others, so that a busy machine slows them alike.  Each figure
// is the best of the runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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

    void once() {
        if (prepare) prepare();
        const auto from = std::chrono::steady_clock::now();
        const bool ok = timed();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
        if (!ok) std::printf("  (a run failed)\n");
        best = std::min(best, took.count());
        if (after) after();
    }
};

// Every timing run `runs` times, in turn; their best times in order.
inline std::vector<double> best_seconds(std::vector<Timed> timings, int runs) {
    for (int r = 0; r < runs; ++r)
        for (Timed& t : timings) t.once();
    std::vector<double> best;
    for (const Timed& t : timings) best.push_back(t.best);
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

}  // namespace eng::bench
