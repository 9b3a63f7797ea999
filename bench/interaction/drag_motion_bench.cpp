// One pointer motion of a selection being moved, as the front end reports
// it (tk_drag/2), after a real press (tk_click_obj/6) on a selected
// compartment, in process, in models as a session has them
// (bench/helpers/session_model.h) of 1,000 components (1,400 nodes) and of
// 10,000 and 60,000 nodes.  100 nodes are selected: both compartments of
// each of the first 50 units, so that 50 flows have both ends in the
// selection and move with it, while the 50 variables stay behind and the
// influence from each into its unit's second compartment (through that
// compartment's function node) leads out of the selection.  Each motion
// checks the moved boxes against the drawing area and the parts that stay,
// re-routes and redraws each link that leads out and shifts the tagged
// canvas items.  The counters say what a motion did: the links that lead
// out, the lines a motion re-routed (MoveLine) and the links it drew anew
// (deleted and drawn again), the commands it sent and the preference reads
// among them.  The motions go back and forth by 3 units so that the model
// stays where it is; the first motion in the model, which makes the index
// of its drawn parts, is not timed.  The front end answers at once.  The
// aims: under 2 ms at 1,000 components and under 4 ms at 60,000 nodes,
// growing with what moves, not with the model; the counter `aim_ratio` is
// the time over the aim.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "editing/component_links.h"
#include "helpers/aim_ratio.h"
#include "helpers/instant_front_end.h"
#include "helpers/session_model.h"
#include "interaction/collected_answers.h"
#include "interaction/entry_goals.h"
#include "interaction/moving_selection.h"
#include "interaction/selection_colours.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"

namespace eng {
namespace {

constexpr int moved_units = 50;

struct Drag {
    bench::SessionModel model;
    std::vector<Term> selection;
    int links_out = 0;      // links of the selection that do not move with it
    int64_t x = 0, y = 0;  // the press
};

std::vector<Term> xy_of(const Term& element) {
    std::vector<Term> xy;
    list_to_vector(bench::SessionModelBuilder::centre_of(element), xy);
    return xy;
}

// The links attached to the selected elements that do not move with the
// selection: those a motion must re-route.
int links_leading_out(const Term& model, const std::vector<Term>& selection) {
    int out = 0;
    const Term link = Term::var();
    for (const Term& e : selection)
        for (const Term& l : collected_answers(link, [&](Cont k) { return find_all_links(e, link, k); }))
            if (!moves_with_seln(model, l)) ++out;
    return out;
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
    for (int u = 0; u < moved_units; ++u)
        for (const Term& e : {d.model.units[u].first, d.model.units[u].second}) d.selection.push_back(e);
    for (const Term& e : d.selection) do_colours(e, Term::atom("seln"));
    d.links_out = links_leading_out(d.model.top, d.selection);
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

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void BM_DragMotion(benchmark::State& state) {
    Drag& d = drag_in(static_cast<int>(state.range(0)));
    InstantFrontEnd fe;
    const double aim_ms = state.range(0) <= 1400 ? 2.0 : 4.0;
    int64_t accepted = 0, motions = 0, commands = 0, preferences = 0, rerouted = 0, redrawn = 0;
    fe.answer = [&](const std::string& command) -> std::optional<std::string> {
        ++commands;
        if (starts_with(command, "PrefValue")) ++preferences;
        if (starts_with(command, "MoveLine ")) ++rerouted;
        if (starts_with(command, ".c1 delete ")) ++redrawn;  // the items of a link drawn anew
        return bench::preferences_as_installed(command);
    };
    bench::StepTimer timer;
    for (auto _ : state) {
        const int64_t x = motions++ % 2 == 0 ? d.x + 3 : d.x;
        if (timer([&] { return tk_drag(Term::integer(x), Term::integer(d.y)); })) ++accepted;
    }
    const auto per_motion = [&](int64_t n) { return static_cast<double>(n) / static_cast<double>(motions); };
    state.counters["nodes"] = d.model.nodes;
    state.counters["selected"] = static_cast<double>(d.selection.size());
    state.counters["links_out"] = d.links_out;
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["rerouted"] = per_motion(rerouted);
    state.counters["redrawn"] = per_motion(redrawn);
    state.counters["commands"] = per_motion(commands);
    state.counters["preference_reads"] = per_motion(preferences);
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
