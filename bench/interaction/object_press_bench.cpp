// A press as the front end reports it, in process, in models of about
// 1,000, 10,000 and 60,000 nodes as a session has them
// (bench/helpers/session_model.h), in two states:
//   - drawn: the model drawn in its window and every change recorded, as
//     after any move;
//   - opened: the same model saved as a model text without the drawing's
//     caches (as a model made through the vocabulary, or a generated text,
//     is) and opened through File > open into the empty window: the
//     redraw stores a completeness mark and a caption offset for every
//     element, over a hundred thousand entries at 60,000 nodes, and they
//     stay pending, making no undo step, until the model's next recorded
//     move.
// Two presses are timed: on a component (tk_click_obj/6), which lands on a
// compartment of the window's own model that is not selected, so it
// selects it, snaps the selection to the grid and starts its move (two
// compartments far apart take turns); and on empty canvas (tk_click/4),
// which clears the selection and starts a rubber band.  The release that
// follows (tk_unclick/2) is not timed.  The front end answers at once.
// The counters `pending` and `pending_after` are the change log's entries
// before the first press and after the last: the state held throughout.
// The aim is under 1 ms at every size in every state; the counter
// `aim_ratio` is the time over the aim.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/aim_ratio.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_text_caches.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "model/containment.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_writer.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr double aim_ms = 1.0;
enum State : int { drawn = 0, opened = 1 };

Term path_term(const fs::path& path) { return Term::atom_from_internal(engine_path(path.string())); }

std::size_t pending_entries_count() {
    std::size_t n = 0;
    some_pending_entry([&](bool, const Term&) {
        ++n;
        return false;
    });
    return n;
}

// The drawn model saved without its caches and opened through File > open
// into a fresh store's empty top-level model shown in the same window:
// the store being empty, the file's identifiers are kept.
void reopen_without_caches(const bench::SessionModel& m) {
    std::string pattern = (fs::temp_directory_path() / "object-press-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    const fs::path scratch = pattern, file = scratch / "model.pl";
    InstantFrontEnd fe;
    fe.answer = [&](const std::string& command) -> std::optional<std::string> {
        if (command.rfind("ChooseFile ", 0) == 0) return file.string();
        if (command.rfind("LoadFile ", 0) == 0) return std::string("plain");
        return bench::preferences_as_installed(command);
    };
    ryn_save(path_term(file), m.top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bench::without_caches(text.str());

    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    is_new_part_of(m.top, Term::atom("root"));
    has_new_class(m.top, Term::atom("submodel"));
    has_new_class_refinement(m.top, Term::compound("of", {Term::atom("name"), Term::atom("Desktop")}));
    set_initial_box_sizes(m.top);
    bench::show_in_desktop_window(m.window, m.top);
    fetch_update(Term::var(), [] { return false; });
    tk_menu(m.window, Term::atom("file"), Term::atom("open"));
    fs::remove_all(scratch);
}

// One model at a time: each size and state is built in a fresh store.
bench::SessionModel& model_of(int nodes, int state) {
    static int built_nodes = 0, built_state = -1;
    static bench::SessionModel model;
    if (built_nodes != nodes || built_state != state) {
        start_engine_for_bench();
        {
            InstantFrontEnd fe;
            model = bench::SessionModelBuilder().build(nodes);
        }
        if (state == opened) reopen_without_caches(model);
        set_mode(Term::atom("select"));
        initialize_phase();
        built_nodes = nodes;
        built_state = state;
    }
    return model;
}

Term coordinate(const Term& element, std::size_t i) {
    std::vector<Term> xy;
    list_to_vector(bench::SessionModelBuilder::centre_of(element), xy);
    return xy.size() == 2 ? xy[i] : Term::var();
}

// A press timed, its release not; each press that the engine accepts is
// counted.
template <class Press>
void time_presses(benchmark::State& state, const char* name, Press press) {
    bench::SessionModel& m = model_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    state.counters["pending"] = static_cast<double>(pending_entries_count());
    int64_t accepted = 0, presses = 0;
    bench::StepTimer timer;
    for (auto _ : state) {
        if (timer([&] { return press(m, presses++); })) ++accepted;
        state.PauseTiming();
        tk_unclick(Term::integer(0), Term::integer(0));
        state.ResumeTiming();
    }
    state.counters["pending_after"] = static_cast<double>(pending_entries_count());
    state.counters["nodes"] = m.nodes;
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["presses"] = static_cast<double>(presses);
    timer.report(state, name, aim_ms);
}

void BM_PressOnComponent(benchmark::State& state) {
    time_presses(state, "press", [](const bench::SessionModel& m, int64_t n) {
        const Term target = n % 2 ? m.units[m.units.size() / 2].second : m.units.front().first;
        return tk_click_obj(m.window, Term::atom("click"), coordinate(target, 0), coordinate(target, 1), target,
                            Term::integer(0));
    });
}

// Empty canvas: right of the open submodel, in the row between the last
// row of units and the submodel's bottom.
void BM_PressOnEmptyCanvas(benchmark::State& state) {
    time_presses(state, "press", [](const bench::SessionModel& m, int64_t) {
        const std::size_t rows = (m.units.size() + bench::SessionModelBuilder::per_row - 1) /
                                 bench::SessionModelBuilder::per_row;
        const int64_t y = 100 + static_cast<int64_t>(rows + 1) * bench::SessionModelBuilder::unit_height + 50;
        return tk_click(m.window, Term::integer(2000), Term::integer(y), Term::integer(0));
    });
}

void sizes_and_states(benchmark::internal::Benchmark* b) {
    for (int state : {drawn, opened})
        for (int nodes : {1000, 10000, 60000}) b->Args({nodes, state});
    b->ArgNames({"nodes", "opened"});
}

BENCHMARK(BM_PressOnComponent)->Apply(sizes_and_states)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PressOnEmptyCanvas)->Apply(sizes_and_states)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
