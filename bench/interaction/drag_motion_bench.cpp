// One pointer motion of a selection being moved, as the front end reports
// it (tk_drag/2), after a real press (tk_click_obj/6) on a selected
// compartment, in process, in models as a session has them
// (bench/helpers/session_model.h) of 1,000 components (1,400 nodes) and of
// 10,000 and 60,000 nodes.  100 nodes are selected, as a rubber band
// gathers them: the compartments and variables of the first 33 units and
// one more compartment, so that 33 flows have both ends in the selection
// and one flow and 33 influences lead out of it.  Each motion checks the
// moved boxes against the drawing area and the parts that stay, re-routes
// and redraws the links that follow and shifts the tagged canvas items.
// The motions go back and forth by 3 units so that the model stays where
// it is; the first motion in the model, which makes the index of its drawn
// parts, is not timed.  The front end answers at once.  The aims: under 2 ms at 1,000
// components and under 4 ms at 60,000 nodes, growing with what moves, not
// with the model; the counter `aim_ratio` is the time over the aim.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "helpers/aim_ratio.h"
#include "helpers/instant_front_end.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "interaction/selection_colours.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"

namespace eng {
namespace {

struct Drag {
    bench::SessionModel model;
    std::vector<Term> selection;
    int64_t x = 0, y = 0;  // the press
};

std::vector<Term> xy_of(const Term& element) {
    std::vector<Term> xy;
    list_to_vector(bench::SessionModelBuilder::centre_of(element), xy);
    return xy;
}

// One model at a time, each size built in a fresh store, its selection
// made and pressed.
Drag& drag_in(int nodes) {
    static int built = 0;
    static Drag d;
    if (built == nodes) return d;
    start_engine_for_bench();
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    d = Drag{};
    d.model = bench::SessionModelBuilder().build(nodes);
    set_mode(Term::atom("select"));
    initialize_phase();
    for (int u = 0; u < 33; ++u)
        for (const Term& e : {d.model.units[u].first, d.model.units[u].second, d.model.units[u].variable})
            d.selection.push_back(e);
    d.selection.push_back(d.model.units[33].first);
    for (const Term& e : d.selection) do_colours(e, Term::atom("seln"));
    const std::vector<Term> at = xy_of(d.model.units[0].first);
    d.x = at[0].as_int();
    d.y = at[1].as_int();
    tk_click_obj(d.model.window, Term::atom("click"), at[0], at[1], d.model.units[0].first, Term::integer(0));
    // The first motion in a model makes the index of its drawn parts,
    // once: a motion there and back before the timing.
    tk_drag(Term::integer(d.x + 3), Term::integer(d.y));
    tk_drag(Term::integer(d.x), Term::integer(d.y));
    built = nodes;
    return d;
}

void BM_DragMotion(benchmark::State& state) {
    Drag& d = drag_in(static_cast<int>(state.range(0)));
    InstantFrontEnd fe;
    const double aim_ms = state.range(0) <= 1400 ? 2.0 : 4.0;
    int64_t accepted = 0, motions = 0, commands = 0, preferences = 0;
    fe.answer = [&](const std::string& command) -> std::optional<std::string> {
        ++commands;
        if (command.rfind("PrefValue", 0) == 0) ++preferences;
        return bench::preferences_as_installed(command);
    };
    bench::StepTimer timer;
    for (auto _ : state) {
        const int64_t x = motions++ % 2 == 0 ? d.x + 3 : d.x;
        if (timer([&] { return tk_drag(Term::integer(x), Term::integer(d.y)); })) ++accepted;
    }
    state.counters["nodes"] = d.model.nodes;
    state.counters["selected"] = static_cast<double>(d.selection.size());
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["commands"] = static_cast<double>(commands) / static_cast<double>(motions);
    state.counters["preference_reads"] = static_cast<double>(preferences) / static_cast<double>(motions);
    timer.report(state, "motion", aim_ms);
}

BENCHMARK(BM_DragMotion)
    ->Arg(1400)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
