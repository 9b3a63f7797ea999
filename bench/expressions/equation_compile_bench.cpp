// The compile of one level's equations as a build makes it: 5,000
// components whose equations mix references in other units, arithmetic,
// built-in calls and powers, and 1,000 among them, every sixth, whose
// equations aggregate arrays or name an intermediate and read it again,
// each through the final assignment, with the intermediates list and the
// storage names in use threaded from one equation to the next.  Prints the
// time for the whole level, with the mean time of one equation among the
// first 500 of the level and among the last 500 (the same mix of shapes),
// and the time for one aggregate equation compiled first in the level and
// compiled last, after the level's intermediates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "expressions/final_assignment.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "text/operators.h"
#include "text/reader.h"

namespace eng {
namespace {

constexpr int level_size = 6000;
constexpr int aggregate_every = 6;  // 1,000 of the 6,000
constexpr int first_aggregate = aggregate_every - 1;
constexpr int sample_size = 500;    // equations timed at each end of the level

Term read(const std::string& text) { return read_term_from_text(text + " .").term; }

std::string ref(int i, const char* units) {
    return "elt([], y" + std::to_string(i % level_size) + ", " + units + "-[])";
}

std::string array_ref(int i) { return "elt([], a" + std::to_string(i) + ", m-[3])"; }

// One of four plain equation shapes or three with intermediates, each
// giving metres.
std::string equation(int i) {
    if (i % aggregate_every == first_aggregate) {
        const std::string name = "v" + std::to_string(i);
        switch (i / aggregate_every % 3) {
            case 0: return "sum(" + array_ref(i) + ")";
            case 1: return "greatest(" + array_ref(i) + ") - least(" + array_ref(i + 1) + ")";
            default: return "make_inter(" + ref(i + 1, "km") + ", " + name + ") * 2 + " + name;
        }
    }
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

// The level in a store emptied first, as each benchmark makes it anew: the
// store's identifiers are spent for the run, so levels made one after
// another in one store would soon use them up.
Level make_level() {
    set_up_initial_state();
    empty_tree(Term::atom("library"));
    clear_database();
    discard_updates();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "unit_definition(ha, 10000*m*m)"}) {
        facts().retractall(read(fact));
        facts().assertz(read(fact));
    }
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

bool compile_one(const Level& level, int i, const Term& inst, const Term& names, const Term& next) {
    return final_assignment(level.equations[i], level.nodes[i], level.targets[i], Term(atoms::nil), Term::integer(1),
                            Term::integer(1), inst, names, Term::var(), Term::var(), Term::var(), Term::var(), next);
}

using Clock = std::chrono::steady_clock;

// Seconds spent on the first and on the last equations of the level.
struct EndTimes {
    double first = 0;
    double last = 0;
};

// The intermediates of the whole level, compiled once.
Term compile_level(benchmark::State& state, const Level& level, const Term& names, EndTimes* times = nullptr) {
    Term inst = Term(atoms::nil);
    for (int i = 0; i < level_size; ++i) {
        const Term next = Term::var();
        const auto start = Clock::now();
        if (!compile_one(level, i, inst, names, next)) state.SkipWithError("an equation did not compile");
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (times && i < sample_size) times->first += spent;
        if (times && i >= level_size - sample_size) times->last += spent;
        inst = next;
    }
    return inst;
}

void BM_CompileALevelOfEquations(benchmark::State& state) {
    const Level level = make_level();
    // The ends of the level are compared in the first pass, a level compiled
    // once as a build compiles it: in a later pass, right after the pass
    // before has released its level, the first few hundred equations run
    // slower than the rest of the pass.
    EndTimes times;
    bool first_pass = true;
    for (auto _ : state) {
        TrailScope undo;
        compile_level(state, level, Term::var(), first_pass ? &times : nullptr);
        first_pass = false;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * level_size);
    // Microseconds per equation.
    const double per_equation = 1e6 / sample_size;
    state.counters["first_500_us"] = times.first * per_equation;
    state.counters["last_500_us"] = times.last * per_equation;
    state.counters["last_over_first"] = times.first > 0 ? times.last / times.first : 0;
}
BENCHMARK(BM_CompileALevelOfEquations)->Unit(benchmark::kMillisecond);

// One aggregate equation of the level, with no intermediates made before it
// (range 0) or after the whole level's (range 1).
void BM_CompileOneAggregateEquation(benchmark::State& state) {
    const Level level = make_level();
    TrailScope undo;
    const Term names = Term::var();
    const Term inst = state.range(0) == 0 ? Term(atoms::nil) : compile_level(state, level, names);
    for (auto _ : state) {
        TrailScope attempt;
        if (!compile_one(level, first_aggregate, inst, names, Term::var()))
            state.SkipWithError("the equation did not compile");
    }
}
BENCHMARK(BM_CompileOneAggregateEquation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
