// Speed of Edit > copy and Edit > paste, the front end answering at once.
// The source model holds 5,000 captioned variables on a grid, the first
// 1,000 of them selected; the target model already holds 1,000 variables
// with the captions of the selected ones (below the place the material
// was written at, so that the paste keeps it there), and every pasted
// variable is renamed.  Each paste is undone outside the timing.  The
// baselines: ryn_save/5 of the same selection, and ryn_merge/5 of the same
// clipboard text into the target (its changes taken back untimed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/bench_terms.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "menus/clipboard_commands.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/model_text_writer.h"
#include "session/abandoned_moves.h"
#include "session/box_sizes.h"
#include "session/highlight.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using bench::ints;
using bench::node;
using bench::place;

constexpr int sources = 5000, selected = 1000, per_row = 100, pitch = 40;
const Term source = Term::atom("node00000");
const Term target = Term::atom("node10000");
const Term window = Term::atom("w1");


// Variable k (from 0) captioned v<k>, at its grid place shifted down by
// `rows` rows.
void variable(const Term& n, int k, const Term& container, int rows) {
    place(n, "variable", container);
    my_assert(Term::compound("node_refinement",
                             {n, Term::atom("name"), Term::atom_from_internal("v" + std::to_string(k))}));
    const int i = k % per_row, j = k / per_row + rows;
    my_assert(Term::compound("graphical_info",
                             {n, Term::atom("centre"), ints({20 + pitch * i, 20 + pitch * j})}));
}

void model(const Term& top) {
    place(top, "submodel", Term::atom("root"));
    my_assert(Term::compound("graphical_info", {top, Term::atom("internal_extent"), ints({0, 0, 4100, 2100})}));
}

// Both models, the selection, the preferences folder and the Edit-menu
// target; nothing left pending.
std::string build_models() {
    start_engine_for_bench();
    empty_tree(Term::atom("library"));
    clear_database();
    model(source);
    for (int k = 0; k < sources; ++k) variable(node(k + 1), k, source, 0);
    model(target);
    for (int k = 0; k < selected; ++k) variable(node(10001 + k), k, target, 20);
    set_initial_box_sizes(source);
    set_initial_box_sizes(target);
    for (int k = 0; k < selected; ++k) set_highlit_obj(Term::integer(0), node(k + 1));
    const Term entry = Term::var();
    fetch_update(entry, [] { return false; });
    trail().forget_to(0);
    initialize_ring(target);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("clipboard-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {Term::atom_from_internal(engine_path(folder.string()))}));
    return folder.string();
}

void point_edit_menu_at(const Term& model) {
    facts().retractall(Term::compound("menu_submodel_is", {Term::var(), Term::var()}));
    facts().assertz(Term::compound("menu_submodel_is", {model, model}));
}

std::size_t parts_of(const Term& model) {
    std::size_t count = 0;
    has_part(model, Term::var(), [&] {
        ++count;
        return false;
    });
    return count;
}

void BM_CopyOfTheSelection(benchmark::State& state) {
    InstantFrontEnd fe;
    const std::string folder = build_models();
    point_edit_menu_at(source);
    int64_t copied = 0;
    for (auto _ : state) copied += edit_cut_or_copy(window, Term::atom("copy"));
    state.counters["copied"] = static_cast<double>(copied) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder + "/clipboard.pl"));
    std::filesystem::remove_all(folder);
}

void BM_SaveOfTheSameSelection(benchmark::State& state) {
    InstantFrontEnd fe;
    const std::string folder = build_models();
    const Term file = Term::atom_from_internal(engine_path(folder + "/saved.pl"));
    int64_t saved = 0;
    for (auto _ : state)
        saved += ryn_save(file, source, Term::atom("date"), Term::atom("yes"), Term::atom("no"));
    state.counters["saved"] = static_cast<double>(saved) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(folder);
}

void BM_PasteIntoAModelWithTheSameCaptions(benchmark::State& state) {
    InstantFrontEnd fe;
    const std::string folder = build_models();
    point_edit_menu_at(source);
    edit_cut_or_copy(window, Term::atom("copy"));
    point_edit_menu_at(target);
    int64_t pasted = 0;
    std::size_t parts_after = 0;
    for (auto _ : state) {
        pasted += edit_paste(window);
        state.PauseTiming();
        parts_after = parts_of(target);
        go_back(target);
        state.ResumeTiming();
    }
    state.counters["pasted"] = static_cast<double>(pasted) / static_cast<double>(state.iterations());
    state.counters["parts_after"] = static_cast<double>(parts_after);
    state.counters["parts_undone"] = static_cast<double>(parts_of(target));
    std::filesystem::remove_all(folder);
}

void BM_MergeOfTheSameText(benchmark::State& state) {
    InstantFrontEnd fe;
    const std::string folder = build_models();
    point_edit_menu_at(source);
    edit_cut_or_copy(window, Term::atom("copy"));
    const Term clip = Term::atom_from_internal(engine_path(folder + "/clipboard.pl"));
    int64_t merged = 0;
    for (auto _ : state) {
        merged += ryn_merge(target, clip, Term::atom("no")).has_value();
        state.PauseTiming();
        restart_move();
        state.ResumeTiming();
    }
    state.counters["merged"] = static_cast<double>(merged) / static_cast<double>(state.iterations());
    state.counters["parts_undone"] = static_cast<double>(parts_of(target));
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_CopyOfTheSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOfTheSameSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoAModelWithTheSameCaptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeOfTheSameText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
