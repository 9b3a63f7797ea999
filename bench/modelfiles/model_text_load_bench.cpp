// Loading model text of 20,000 nodes: into an empty top-level model (copy
// mode), and merged into a model that already holds the same text, so that
// every node and arc identifier is remapped.  Each load goes through the
// whole reader: the file, the header, the UTF-8 decoding, every record
// handler and the deferred pass for the valves.  The front end is a script
// in memory that names the file and answers the progress messages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontend/protocol.h"
#include "helpers/engine_path.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "modelfiles/model_text_reader.h"
#include "terms/fact_store.h"
#include "text/code_lists.h"
#include "text/operators.h"

namespace eng {
namespace {

// 200 submodels of 99 components each: a flow between the first two
// compartments with its valve on the line, and influences from each
// variable to the next.
constexpr int submodels = 200, per_submodel = 99;

std::string node_id(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "node%05d", n);
    return text;
}
std::string arc_id(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "arc%05d", n);
    return text;
}

std::string generated_model_text() {
    std::string nodes, arcs, roots;
    int next_node = 1, next_arc = 1;
    for (int s = 0; s < submodels; ++s) {
        const int sub = next_node++;
        const int first = next_node;
        next_node += per_submodel;
        roots += (s ? "," : "") + node_id(sub);
        std::string children;
        for (int i = 0; i < per_submodel - 1; ++i) children += (i ? "," : "") + node_id(first + i);
        nodes += "node(" + node_id(sub) + ",submodel,[" + children +
                 "],[name='Part " + std::to_string(s) + "'],[bounding_box=[20,20,220,160],internal_extent=[0,0,400,300]]).\n";
        for (int i = 0; i < per_submodel - 1; ++i) {
            const char* cls = i < 2 ? "compartment" : "variable";
            nodes += "node(" + node_id(first + i) + "," + cls + ",[],[name=c" + std::to_string(i) +
                     ",units=kg/day,value= 0.25],[centre=[" + std::to_string(10 * i) + ",40]]).\n";
        }
        const int valve = first + per_submodel - 1;
        nodes += "node(" + node_id(valve) + ",function,[],[spec=rate,value=rate],[along=550]).\n";
        arcs += "arc(" + arc_id(next_arc++) + "," + node_id(first) + "," + node_id(first + 1) + ",flow,[attached=[" +
                node_id(valve) + "],name=inflow],[curve=[550,1000]]).\n";
        for (int i = 2; i + 1 < per_submodel - 1; ++i)
            arcs += "arc(" + arc_id(next_arc++) + "," + node_id(first + i) + "," + node_id(first + i + 1) +
                    ",influence,[attached=[]],[]).\n";
    }
    return "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n\nroots([" + roots +
           "]).\n\nproperties([]).\n\n" + nodes + "\n" + arcs;
}

class ModelTextFile {
public:
    ModelTextFile() {
        char pattern[] = "/tmp/model-text-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        path_ = folder_ + "/model.pl";
        std::ofstream(path_, std::ios::binary) << generated_model_text();
    }
    ~ModelTextFile() { std::filesystem::remove_all(folder_); }
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
};

// The front end's part: the file's native name, then empty results.
class ScriptedReplies {
public:
    explicit ScriptedReplies(const std::string& path) {
        script_ = "result:\"" + path + "\".\n";
        for (int i = 0; i < 8; ++i) script_ += "result:\n";
        in_ = fmemopen(script_.data(), script_.size(), "r");
        out_ = std::fopen("/dev/null", "w");
        set_protocol_streams(in_, out_);
    }
    ~ScriptedReplies() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
    }

private:
    std::string script_;
    std::FILE* in_;
    std::FILE* out_;
};

void fresh_store() {
    empty_tree(Term::atom("dummy"));
    clear_database();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    const Term entry = Term::var();
    fetch_update(entry, [] { return false; });
    trail().forget_to(0);
    is_new_part_of(Term::atom("node00000"), Term::atom("root"));
}

constexpr int node_count = submodels * (per_submodel + 1);
constexpr int arc_count = submodels * (per_submodel - 3);

// The mapping of a load that placed every record; empty otherwise.
std::optional<Term> load(const std::string& path) {
    ScriptedReplies replies(path);
    std::optional<LoadResult> result = ryn_merge(Term::atom("node00000"), Term::atom_from_internal(engine_path(path)), Term::atom("yes"));
    if (!result) return std::nullopt;
    return result->mapping;
}

// Every node and arc of the file has a class or a type in the store.
bool everything_placed(const Term& mapping) {
    std::size_t pairs = 0;
    for (const Term* p = &mapping.deref(); p->is_cons(); p = &p->arg(1).deref()) ++pairs;
    if (!mapping.is_atom()) return pairs == static_cast<std::size_t>(node_count + arc_count);
    const Term cls = Term::var();
    return query_model(Term::compound("node_class", {Term::atom_from_internal(node_id(node_count)), cls})) &&
           query_model(Term::compound("arc_type", {Term::atom_from_internal(arc_id(arc_count)), Term::var()}));
}

void set_up() {
    static const bool ready = [] {
        set_up_initial_state();
        facts().assertz(Term::compound("version_is", {code_list("6.5")}));
        return true;
    }();
    (void)ready;
}

void BM_LoadCopyMode(benchmark::State& state) {
    set_up();
    const ModelTextFile file;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_store();
        state.ResumeTiming();
        const std::optional<Term> mapping = load(file.path());
        state.PauseTiming();
        if (!mapping || !everything_placed(*mapping)) state.SkipWithError("a record was not placed");
        state.ResumeTiming();
    }
    state.counters["nodes"] = node_count;
}
BENCHMARK(BM_LoadCopyMode)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadMergedIntoModelHoldingIt(benchmark::State& state) {
    set_up();
    const ModelTextFile file;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_store();
        if (!load(file.path())) state.SkipWithError("first load failed");
        state.ResumeTiming();
        const std::optional<Term> mapping = load(file.path());
        state.PauseTiming();
        if (!mapping || !everything_placed(*mapping)) state.SkipWithError("a record was not placed");
        state.ResumeTiming();
    }
    state.counters["nodes"] = node_count;
}
BENCHMARK(BM_LoadMergedIntoModelHoldingIt)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
