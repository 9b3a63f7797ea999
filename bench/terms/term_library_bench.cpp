// Speed of the term library on the engine's hot paths.
#include <benchmark/benchmark.h>

#include <string>

#include "terms/fact_store.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

void BM_InternNewAtom(benchmark::State& state) {
    uint64_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Atom("fresh_atom_" + std::to_string(n++)));
}
BENCHMARK(BM_InternNewAtom);

void BM_InternKnownAtom(benchmark::State& state) {
    const std::string text = "has_graphical_attribute";
    Atom first(text);
    for (auto _ : state) benchmark::DoNotOptimize(Atom(text));
}
BENCHMARK(BM_InternKnownAtom);

// A term of about `nodes` nodes: a list of f(I, X) cells, X a variable
// (or the integer I when `ground`).
Term sample_term(int64_t nodes, bool ground) {
    std::vector<Term> items;
    for (int64_t i = 0; i < nodes / 4; ++i)
        items.push_back(Term::compound("f", {Term::integer(i), ground ? Term::integer(i) : Term::var()}));
    return Term::list(items);
}

void BM_BuildAndUnify100k(benchmark::State& state) {
    for (auto _ : state) {
        const Term a = sample_term(100'000, false);
        const Term b = sample_term(100'000, true);
        const TrailMark m = trail().mark();
        benchmark::DoNotOptimize(unify(a, b));
        trail().undo_to(m);
    }
    state.SetItemsProcessed(state.iterations() * 200'000);
}
BENCHMARK(BM_BuildAndUnify100k)->Unit(benchmark::kMillisecond);

void BM_Unify100k(benchmark::State& state) {
    const Term a = sample_term(100'000, false);
    const Term b = sample_term(100'000, true);
    for (auto _ : state) {
        const TrailMark m = trail().mark();
        benchmark::DoNotOptimize(unify(a, b));
        trail().undo_to(m);
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Unify100k)->Unit(benchmark::kMillisecond);

void BM_CopyWithSharedVariables100k(benchmark::State& state) {
    // Every variable occurs twice, so the copy must keep the sharing.
    std::vector<Term> items;
    for (int64_t i = 0; i < 25'000; ++i) {
        const Term x = Term::var();
        items.push_back(Term::compound("g", {x, x}));
    }
    const Term t = Term::list(items);
    for (auto _ : state) benchmark::DoNotOptimize(copy_term(t));
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_CopyWithSharedVariables100k)->Unit(benchmark::kMillisecond);

Term fact(int64_t i) { return Term::compound("bench_fact", {Term::integer(i), Term::atom("payload")}); }

void BM_Assert100kFacts(benchmark::State& state) {
    for (auto _ : state) {
        FactStore store;
        for (int64_t i = 0; i < 100'000; ++i) store.assertz(fact(i));
        benchmark::DoNotOptimize(store.count(Atom("bench_fact"), 2));
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Assert100kFacts)->Unit(benchmark::kMillisecond);

// Lookup by first argument, in stores of growing size: the time per lookup
// should not grow with the number of facts.
void BM_LookupByFirstArgument(benchmark::State& state) {
    const int64_t n = state.range(0);
    FactStore store;
    for (int64_t i = 0; i < n; ++i) store.assertz(fact(i));
    int64_t key = 0;
    for (auto _ : state) {
        const Term pattern = Term::compound("bench_fact", {Term::integer(key), Term::var()});
        benchmark::DoNotOptimize(store.first(pattern));
        key = (key + 7919) % n;
    }
}
BENCHMARK(BM_LookupByFirstArgument)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

void BM_Enumerate100kFacts(benchmark::State& state) {
    FactStore store;
    for (int64_t i = 0; i < 100'000; ++i) store.assertz(fact(i));
    const Term pattern = Term::compound("bench_fact", {Term::var(), Term::var()});
    for (auto _ : state) {
        int64_t seen = 0;
        store.enumerate(pattern, [&] {
            ++seen;
            return false;
        });
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Enumerate100kFacts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
