// The compile of one level's equations as a build makes it: 5,000
// components whose equations mix references in other units, arithmetic,
// built-in calls and powers, each through the final assignment, with the
// intermediates list and the storage names in use threaded from one
// equation to the next.  Prints the time for the whole level.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "expressions/final_assignment.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "text/operators.h"
#include "text/reader.h"

namespace eng {
namespace {

constexpr int level_size = 5000;

Term read(const std::string& text) { return read_term_from_text(text + " .").term; }

std::string ref(int i, const char* units) {
    return "elt([], y" + std::to_string(i % level_size) + ", " + units + "-[])";
}

// One of four equation shapes, each giving metres.
std::string equation(int i) {
    switch (i % 4) {
        case 0: return "2 * " + ref(i + 1, "km") + " + " + ref(i + 2, "m");
        case 1: return "sqrt(" + ref(i + 1, "ha") + ") + max(" + ref(i + 2, "m") + ", " + ref(i + 3, "km") + ")";
        case 2: return ref(i + 1, "m") + " ^ 2 / " + ref(i + 2, "km");
        default: return "abs(sin(" + ref(i + 1, "1") + ") * " + ref(i + 2, "m") + ")";
    }
}

struct Level {
    std::vector<Term> nodes;
    std::vector<Term> equations;
    std::vector<Term> targets;
};

Level make_level() {
    set_up_initial_state();
    for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "unit_definition(ha, 10000*m*m)"})
        facts().assertz(read(fact));
    const Term top = Term::var();
    is_new_part_of(top, Term::atom("root"));
    has_new_class(top, Term::atom("submodel"));
    has_new_class_refinement(top, read("eqn_units of 'Yes'"));
    Level level;
    for (int i = 0; i < level_size; ++i) {
        const Term node = Term::var();
        is_new_part_of(node, top);
        has_new_class(node, Term::atom("variable"));
        level.nodes.push_back(node.deref());
        level.equations.push_back(read(equation(i)));
        level.targets.push_back(read("elt([], y" + std::to_string(i) + ", m-[])"));
    }
    return level;
}

void BM_CompileALevelOfEquations(benchmark::State& state) {
    const Level level = make_level();
    for (auto _ : state) {
        TrailScope undo;
        Term inst = Term(atoms::nil);
        const Term names = Term::var();
        for (int i = 0; i < level_size; ++i) {
            const Term next = Term::var();
            const bool compiled = final_assignment(level.equations[i], level.nodes[i], level.targets[i],
                                                   Term(atoms::nil), Term::integer(1), Term::integer(1), inst, names,
                                                   Term::var(), Term::var(), Term::var(), Term::var(), next);
            if (!compiled) state.SkipWithError("an equation did not compile");
            inst = next;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * level_size);
}
BENCHMARK(BM_CompileALevelOfEquations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
