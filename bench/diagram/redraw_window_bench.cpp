// Speed of redrawing a whole window: redraw_window/1 on a model of about
// 1,000 components (compartments, flows with their valves, variables,
// influences and one open submodel drawn with its contents), the front end
// answering every command at once.  The figure to watch is
// components_per_s, the components drawn per second of engine time (the
// aim is 20,000 or more).
#include <benchmark/benchmark.h>

#include "diagram/window_drawing.h"
#include "diagram_bench_model.h"
#include "helpers/drawing_window.h"
#include "helpers/instant_front_end.h"
#include "model/database.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Term window = Term::atom(".c1");

DiagramBenchModel set_up(int components) {
    empty_tree(Term::atom("library"));
    clear_database();
    DiagramBenchModel model = DiagramBenchBuilder().build(components);
    kill_windows();
    bench::open_drawing_window(window, model.top);
    return model;
}

void BM_RedrawWindow(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    const DiagramBenchModel model = set_up(static_cast<int>(state.range(0)));
    for (auto _ : state) redraw_window(window);
    state.counters["components"] = model.components;
    state.counters["components_per_s"] =
        benchmark::Counter(static_cast<double>(model.components), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_RedrawWindow)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
