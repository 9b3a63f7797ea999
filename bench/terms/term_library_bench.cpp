// Speed of the term library on the engine's hot paths.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terms/fact_store.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// The interning benchmarks run at growing sizes of the atom table: the
// time per atom should stay flat as the table grows to millions.  The
// table only grows, so each size's pair runs before the next size fills it.
void fill_atom_table(std::size_t size) {
    static uint64_t filled = 0;
    char buf[32];
    while (interned_atom_count() < size) {
        std::snprintf(buf, sizeof buf, "filler_%llu", static_cast<unsigned long long>(filled++));
        Atom a(buf);
    }
}

// A new atom each time; a fixed number of them, so that the table keeps
// about the size it is measured at.
void BM_InternNewAtom(benchmark::State& state) {
    fill_atom_table(static_cast<std::size_t>(state.range(0)));
    static uint64_t n = 0;
    char buf[32];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "fresh_atom_%llu", static_cast<unsigned long long>(n++));
        benchmark::DoNotOptimize(Atom(buf));
    }
    state.counters["atoms"] = static_cast<double>(interned_atom_count());
}

// Known atoms spread over the whole table, taken in turn.
void BM_InternKnownAtom(benchmark::State& state) {
    fill_atom_table(static_cast<std::size_t>(state.range(0)));
    const std::size_t atoms = interned_atom_count();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 4096; ++i) texts.push_back(Atom::from_index(static_cast<uint32_t>(i * atoms / 4096)).text());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Atom::from_internal(texts[next]));
        next = (next + 1) % texts.size();
    }
    state.counters["atoms"] = static_cast<double>(atoms);
}

constexpr int64_t new_atoms_per_size = 5'000;
BENCHMARK(BM_InternNewAtom)->Arg(10'000)->Iterations(new_atoms_per_size);
BENCHMARK(BM_InternKnownAtom)->Arg(10'000);
BENCHMARK(BM_InternNewAtom)->Arg(100'000)->Iterations(new_atoms_per_size);
BENCHMARK(BM_InternKnownAtom)->Arg(100'000);
BENCHMARK(BM_InternNewAtom)->Arg(1'000'000)->Iterations(new_atoms_per_size);
BENCHMARK(BM_InternKnownAtom)->Arg(1'000'000);
BENCHMARK(BM_InternNewAtom)->Arg(2'000'000)->Iterations(new_atoms_per_size);
BENCHMARK(BM_InternKnownAtom)->Arg(2'000'000);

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
