// A press on a component as the front end reports it (tk_click_obj/6),
// in process, in models of about 1,000, 10,000 and 60,000 nodes as a
// session has them (bench/helpers/session_model.h): each press lands on a
// compartment of the window's own model that is not selected, so it
// selects it, snaps the selection to the grid and starts its move; the
// release that follows (tk_unclick/2) is not timed.  Two compartments far
// apart take turns.  The front end answers at once.  The aim is under
// 1 ms at every size; the counter `aim_ratio` is the time over the aim.
#include <benchmark/benchmark.h>

#include <vector>

#include "helpers/aim_ratio.h"
#include "helpers/instant_front_end.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"

namespace eng {
namespace {

constexpr double aim_ms = 1.0;

// One model at a time: each size is built in a fresh store.
bench::SessionModel& model_of(int nodes) {
    static int built = 0;
    static bench::SessionModel model;
    if (built != nodes) {
        start_engine_for_bench();
        InstantFrontEnd fe;
        model = bench::SessionModelBuilder().build(nodes);
        set_mode(Term::atom("select"));
        initialize_phase();
        built = nodes;
    }
    return model;
}

bool press(const bench::SessionModel& m, const Term& element) {
    const std::vector<Term> at = [&] {
        std::vector<Term> xy;
        list_to_vector(bench::SessionModelBuilder::centre_of(element), xy);
        return xy;
    }();
    return tk_click_obj(m.window, Term::atom("click"), at[0], at[1], element, Term::integer(0));
}

void BM_PressOnComponent(benchmark::State& state) {
    bench::SessionModel& m = model_of(static_cast<int>(state.range(0)));
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    const Term targets[2] = {m.units.front().first, m.units[m.units.size() / 2].second};
    int64_t accepted = 0, presses = 0;
    bench::StepTimer timer;
    for (auto _ : state) {
        if (timer([&] { return press(m, targets[presses++ % 2]); })) ++accepted;
        state.PauseTiming();
        tk_unclick(Term::integer(0), Term::integer(0));
        state.ResumeTiming();
    }
    state.counters["nodes"] = m.nodes;
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["presses"] = static_cast<double>(presses);
    timer.report(state, "press", aim_ms);
}

BENCHMARK(BM_PressOnComponent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
