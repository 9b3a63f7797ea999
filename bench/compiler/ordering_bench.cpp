// Speed of the ordering of converted blocks into one instruction list, on
// synthetic levels of 10,000 to 100,000 blocks: a chain listed in reverse
// at the root, fans (each block needs the ten listed before it), and a
// chain listed in reverse in one array loop, in a population level, and in
// a conditional submodel behind its existence test.
#include <benchmark/benchmark.h>

#include <vector>

#include "compiler/assignment_order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

Term info() {
    return Term::cons(Term::atom("eval"),
                      Term::cons(Term::integer(1), Term::cons(Term::integer(1), Term::cons(Term::var(), Term::var()))));
}

Term block(const Term& target, const std::vector<Term>& deps, const Term& path) {
    return Term::compound("make", {target, Term::compound("-", {Term::list(deps), Term(atoms::nil)}), path, info(),
                                   Term::list({Term::atom("x")})});
}

Term v(int64_t i) { return Term::compound("v", {Term::integer(i)}); }

// v(0) needs v(1) ... needs v(n-1), listed from v(0); the first block
// makes `first`.
Term reverse_chain(int64_t n, const Term& path, const Term& first) {
    std::vector<Term> blocks(n);
    for (int64_t i = n - 1; i >= 0; --i)
        blocks[i] = block(i == 0 ? first : v(i), i + 1 < n ? std::vector<Term>{blocks[i + 1]} : std::vector<Term>{}, path);
    return Term::list(blocks);
}

// Each block needs the ten listed before it.
Term fans(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i) {
        std::vector<Term> deps;
        for (int64_t k = std::max<int64_t>(0, i - 10); k < i; ++k) deps.push_back(blocks[k]);
        blocks.push_back(block(v(i), deps, Term(atoms::nil)));
    }
    return Term::list(blocks);
}

void order(benchmark::State& state, const Term& blocks) {
    for (auto _ : state) {
        const TrailMark start = trail().mark();
        benchmark::DoNotOptimize(order_all_assignments(2, blocks));
        state.PauseTiming();
        trail().undo_to(start);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void chain_in_reverse(benchmark::State& state) {
    order(state, reverse_chain(state.range(0), Term(atoms::nil), v(0)));
}

void fan_in(benchmark::State& state) { order(state, fans(state.range(0))); }

void chain_in_array_loop(benchmark::State& state) {
    const Term path = Term::list({Term::compound("set", {Term::var(), Term::compound("loop", {Term::integer(3),
                                                                                             Term::atom("int")})})});
    order(state, reverse_chain(state.range(0), path, v(0)));
}

void chain_in_population(benchmark::State& state) {
    const Term path = Term::list({Term::compound(
        "sm", {Term::atom("s"), Term::atom("this"), Term::var(),
               Term::compound("vm_loop", {Term::atom("pop"), Term(atoms::nil), Term(atoms::nil), Term::var()})})});
    order(state, reverse_chain(state.range(0), path, v(0)));
}

void chain_behind_existence_test(benchmark::State& state) {
    const Term path = Term::list({Term::compound(
        "sm", {Term::atom("s"), Term::atom("this"), Term::var(),
               Term::compound("vm_loop", {Term::atom("x"), Term(atoms::nil), Term(atoms::nil), Term::var()})})});
    order(state, reverse_chain(state.range(0), path, Term::compound("existence_tested", {Term::atom("s")})));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10000, 25000, 50000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(chain_in_reverse)->Apply(sizes);
BENCHMARK(fan_in)->Apply(sizes);
BENCHMARK(chain_in_array_loop)->Apply(sizes);
BENCHMARK(chain_in_population)->Apply(sizes);
BENCHMARK(chain_behind_existence_test)->Apply(sizes);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
