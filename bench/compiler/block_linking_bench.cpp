// Speed of linking make blocks to their makers and giving them steps, on
// synthetic block lists of 10,000 to 100,000 blocks: chains listed against
// their order of dependency, fans on one maker, tokens without makers, and
// chains that wait for the reset and so are refused by the first sweeps.
// Targets are array references with a fresh pointer, as extraction makes
// them, so the lookup of makers has to see past a variable.
#include <benchmark/benchmark.h>

#include <vector>

#include "compiler/dependency_linking.h"
#include "compiler/step_assignment.h"
#include "terms/trail.h"

namespace eng {
namespace {

Term value(int64_t i) {
    return Term::compound("arr", {Term::var(), Term::atom_from_internal("v" + std::to_string(i)), Term(atoms::nil)});
}

Term raw_block(const Term& target, std::vector<Term> prerequisites, int64_t phase) {
    return Term::compound("make", {target, Term::list(prerequisites), Term(atoms::nil), Term::integer(phase),
                                   Term::list({Term::compound("assign", {target, Term::integer(0)})})});
}

// v(0) needs v(1), ...: every maker comes after the block that needs it.
Term reverse_chain(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i)
        blocks.push_back(raw_block(value(i), i + 1 < n ? std::vector<Term>{value(i + 1)} : std::vector<Term>{}, 1));
    return Term::list(blocks);
}

// Every block needs v(0) and time; v(0) is listed last.
Term fan(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 1; i < n; ++i) blocks.push_back(raw_block(value(i), {value(0), Term::atom("time")}, 2));
    blocks.push_back(raw_block(value(0), {}, 1));
    return Term::list(blocks);
}

// Each block needs the last value of a quantity nobody makes, both plainly
// and as earlier(...), and its neighbour's value.
Term missing_lastvalues(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i) {
        const Term last = Term::compound("lastvalue", {Term::atom_from_internal("w" + std::to_string(i))});
        std::vector<Term> needs{last, Term::compound("earlier", {last})};
        if (i > 0) needs.push_back(value(i - 1));
        blocks.push_back(raw_block(value(i), needs, 1));
    }
    return Term::list(blocks);
}

// v(0) waits for the reset, v(i) needs v(i-1), listed in that order: in
// the sweeps before the reset every block is refused through the whole
// chain below it.
Term chain_after_reset(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i)
        blocks.push_back(raw_block(value(i), {i > 0 ? value(i - 1) : Term::atom("on_reset")}, 4));
    return Term::list(blocks);
}

template <Term (*Make)(int64_t)>
void link_and_step(benchmark::State& state) {
    const int64_t n = state.range(0);
    const Term raw = Make(n);
    for (auto _ : state) {
        const TrailMark start = trail().mark();
        const auto converted = link_blocks(raw, Term::integer(4));
        sort_assignments(*converted, Term::integer(3), Term::atom("no"));
        benchmark::DoNotOptimize(converted);
        state.PauseTiming();
        trail().undo_to(start);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10000, 25000, 50000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(link_and_step<reverse_chain>)->Apply(sizes);
BENCHMARK(link_and_step<fan>)->Apply(sizes);
BENCHMARK(link_and_step<missing_lastvalues>)->Apply(sizes);
BENCHMARK(link_and_step<chain_after_reset>)->Apply(sizes);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
