// Speed of pattern resolution on the extras of a large level: n complete
// instances, each named by one alias pattern with open target and units,
// the patterns listed before the instances they name, as the extras of a
// ghost come before those of its base in identifier order.
#include <benchmark/benchmark.h>

#include <vector>

#include "compiler/instance_tree.h"
#include "terms/trail.h"

namespace eng {
namespace {

Term node(int64_t i) { return Term::atom_from_internal("node" + std::to_string(i)); }

Term instance(const Term& kind, const Term& node, const Term& expr, const Term& target, const Term& units) {
    return Term::compound("instance", {kind, node, expr, target, units});
}

// Extras of n components and n aliases of them.
Term extras(int64_t n) {
    std::vector<Term> items;
    const Term units = Term::compound("-", {Term::atom("int"), Term(atoms::nil)});
    for (int64_t i = 0; i < n; ++i) {
        const Term target = Term::var(), shared_units = Term::var();
        items.push_back(instance(Term::atom("variable"), node(n + i), Term::var(), target, shared_units));
        items.push_back(instance(Term::var(), node(i), Term::var(), target, shared_units));
    }
    for (int64_t i = 0; i < n; ++i)
        items.push_back(instance(Term::atom("function"), node(i), Term::integer(1),
                                 Term::compound("elt", {Term(atoms::nil), Term::var(), units}), units));
    return Term::list(items);
}

void resolve(benchmark::State& state) {
    const int64_t n = state.range(0);
    const Term items = extras(n);
    for (auto _ : state) {
        const TrailMark start = trail().mark();
        const auto merged = resolve_patterns(items, Term(atoms::nil));
        benchmark::DoNotOptimize(merged);
        state.PauseTiming();
        trail().undo_to(start);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(resolve)->Arg(10000)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(
    benchmark::oNLogN);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
