// Speed of restoring an autosave log: 10,000 logged changes restored into
// a model of 10,000 nodes opened with `copy` (so the identifier pairs
// start with 10,000 pairs), once as 10,000 records of one entry each and
// once as one record of 10,000 entries.  Half of the changes make 2,500
// new nodes (an is_node and a subsystem entry each), which get fresh
// identifiers; the other half give model nodes a note.  Each figure is the time of one whole restore, the log read from
// disk; the model is built again, untimed, before each.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "model/database.h"
#include "session/autosave_restore.h"
#include "session/log_streams.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

constexpr int model_nodes = 10000, changes = 10000;

std::string node_id(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "node%05d", n);
    return text;
}

// The logged changes: each group of four makes one node (its is_node and
// subsystem entries, old identifiers the writing run had) and gives two
// model nodes a note.
std::vector<std::string> change_entries() {
    std::vector<std::string> entries;
    for (int k = 0; entries.size() < changes; ++k) {
        const std::string made = node_id(30000 + k);
        entries.push_back("add(is_node(" + made + "))");
        entries.push_back("add(subsystem(node00000," + made + "))");
        for (int j = 0; j < 2; ++j)
            entries.push_back("add(node_refinement(" + node_id(1 + (2 * k + j) % model_nodes) + ",note," +
                              std::to_string(k) + "))");
    }
    return entries;
}

std::string log_of_single_entries() {
    std::string text;
    for (const std::string& entry : change_entries()) text += "[" + entry + "].\n";
    return text;
}

std::string log_of_one_record() {
    std::string text = "[";
    const std::vector<std::string> entries = change_entries();
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
    return text + "].\n";
}

const Term top = Term::atom("node00000");

void build_model() {
    empty_tree(Term::atom("library"));
    clear_database();
    my_assert(Term::compound("is_node", {top}));
    my_assert(Term::compound("subsystem", {Term::atom("root"), top}));
    my_assert(Term::compound("node_class", {top, Term::atom("submodel")}));
    for (int n = 1; n <= model_nodes; ++n) {
        const Term node = Term::atom_from_internal(node_id(n));
        my_assert(Term::compound("is_node", {node}));
        my_assert(Term::compound("subsystem", {top, node}));
        my_assert(Term::compound("node_class", {node, Term::atom("variable")}));
    }
    facts().retractall(Term::compound("genint", {Term::atom("node"), Term::var()}));
    facts().assertz(Term::compound("genint", {Term::atom("node"), Term::integer(model_nodes)}));
    initialize_ring(top);
}

struct ScratchLog {
    ScratchLog() {
        std::string pattern = (std::filesystem::temp_directory_path() / "restore-bench-Xé-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        folder = pattern;
    }
    ~ScratchLog() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

void restore(benchmark::State& state, const std::string& log_text) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    ScratchLog scratch;
    const std::filesystem::path log = scratch.folder / "model.vrx";
    std::ofstream(log, std::ios::binary) << log_text;
    const Term file = Term::atom_from_internal(engine_path(log.string()));
    std::size_t pairs_reached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build_model();
        state.ResumeTiming();
        const std::optional<Term> stream = open_log(file);
        std::optional<IdPairs> pairs = initial_id_pairs(top, Term::atom("copy"));
        restore_save_file(top, *stream, *pairs);
        pairs_reached = pairs->size();
    }
    state.counters["pairs_reached"] = static_cast<double>(pairs_reached);
}

void BM_RestoreOneEntryRecords(benchmark::State& state) { restore(state, log_of_single_entries()); }
void BM_RestoreOneLargeRecord(benchmark::State& state) { restore(state, log_of_one_record()); }

BENCHMARK(BM_RestoreOneEntryRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RestoreOneLargeRecord)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
