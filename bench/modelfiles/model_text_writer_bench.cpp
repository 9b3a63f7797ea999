// Speed of the model text writer: a whole save of a generated model of
// 20,000 nodes and 20,000 arcs, built through the model vocabulary.  The
// model: 100 submodels in one top-level model, each holding 99 variables
// and compartments; a ring of influences runs through each submodel's
// parts, every variable with a name, units and a drawn box.  The aim is
// well under a second per save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "helpers/bench_terms.h"
#include "frontend/protocol.h"
#include "helpers/engine_path.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/graphics_vocabulary.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_writer.h"
#include "modelfiles/service_hooks.h"
#include "session/highlight.h"
#include "terms/fact_store.h"
#include "text/code_lists.h"
#include "text/operators.h"

namespace eng {
namespace {

using bench::ints;

constexpr int submodels = 100, parts_per_submodel = 199;  // 1 + 100 * 200 = 20,001 nodes
constexpr int arcs_per_submodel = 200;                      // 20,000 arcs

// Pads to five digits, so 7 with the prefix node gives node00007; a longer number keeps all its
// digits.
Term numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, n);
    return Term::atom(text);
}

Term of(const char* key, const Term& value) { return Term::compound("of", {Term::atom(key), value}); }
// Nests the source inside the first argument: for a and b the result is to(from(a), b).
Term ends(const Term& from, const Term& to) {
    return Term::compound("to", {Term::compound("from", {from}), to});
}

// Starts from an emptied store and numbers the nodes in one running sequence: the top is 0, the
// first submodel 1 with parts 2 to 200, the second 201 with parts 202 to 400, and the last part is
// 20000. Each node is placed under its parent before it gets a class or attributes.
void build_model() {
    empty_tree(Term::atom("dummy"));
    clear_database();
    const Term top = numbered("node", 0);
    is_new_part_of(top, Term::atom("root"));
    int node = 0, arc = 0;
    for (int s = 0; s < submodels; ++s) {
        const Term sub = numbered("node", ++node);
        is_new_part_of(sub, top);
        has_new_class(sub, Term::atom("submodel"));
        has_new_graphical_attribute(sub, of("bounding_box", ints({0, 0, 400, 300})));
        std::vector<Term> parts;
        for (int p = 0; p < parts_per_submodel; ++p) {
            const Term part = numbered("node", ++node);
            is_new_part_of(part, sub);
            has_new_class(part, Term::atom(p % 2 ? "compartment" : "variable"));
            // Uses the running node number, not p, so no two parts in the model share a name.
            has_new_class_refinement(part, of("name", numbered("v", node)));
            has_new_class_refinement(part, of("units", Term::atom("kg")));
            has_new_class_refinement(part, of("value", Term::flt(0.25 * node)));
            has_new_graphical_attribute(part, of("bounding_box", ints({p, p, p + 20, p + 10})));
            parts.push_back(part);
        }
        for (int a = 0; a < arcs_per_submodel; ++a) {
            const Term id = numbered("arc", ++arc);
            // With 199 parts, arc 198 closes the ring from the last part to the first. Arc 199
            // wraps round to join parts 0 and 1 again under its own identifier.
            const Term& from = parts[a % parts.size()];
            const Term& to = parts[(a + 1) % parts.size()];
            is_new_connector(id, ends(from, to));
            has_new_type(id, Term::atom("influence"));
            has_new_graphical_attribute(id, of("curve", ints({500, 0})));
        }
    }
}

// The front end names the native file: each save is answered from a
// fresh script.
struct ScriptedNativeName {
    explicit ScriptedNativeName(const std::string& path) : reply("result:\"" + path + "\".\n") {
        in = fmemopen(reply.data(), reply.size(), "r");
        out = std::fopen("/dev/null", "w");
        set_protocol_streams(in, out);
    }
    ~ScriptedNativeName() {
        // The standard streams are put back before the closing, so the protocol never holds a
        // closed stream.
        set_protocol_streams(stdin, stdout);
        std::fclose(in);
        std::fclose(out);
    }
    std::string reply;
    std::FILE* in;
    std::FILE* out;
};

void WholeSave(benchmark::State& state) {
    set_up_initial_state();
    provide_highlight();
    hooks::reassure_user.fill([](const Term&, const Term&) {});
    // Any earlier version fact is removed first, so that exactly one remains.
    facts().retractall(Term::compound("version_is", {Term::var()}));
    facts().assertz(Term::compound("version_is", {code_list("6.5")}));
    build_model();
    // The process number keeps two runs at the same time from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("writer-bench-" + std::to_string(getpid()) + ".pl")).string();
    for (auto _ : state) {
        // A save uses up the single reply, so each iteration needs a new script; building it
        // counts in the measured time.
        ScriptedNativeName native(path);
        const bool saved = ryn_save(Term::atom_from_internal(engine_path(path)), numbered("node", 0), Term::atom("today"), Term::atom("no"),
                                    Term::atom("yes"));
        if (!saved) state.SkipWithError("the save failed");
    }
    // Measures the file the last save wrote, so it has to come before the removal below.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["nodes"] = 1 + submodels * (1 + parts_per_submodel);
    state.counters["arcs"] = submodels * arcs_per_submodel;
    std::filesystem::remove(path);
}
BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
