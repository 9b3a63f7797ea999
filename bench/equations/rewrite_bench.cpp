// The term rewriter over an equation-sized tree and a long list, in both
// directions, with a rule that renames one name: the walk every compile and
// every rename of an input pays.  Prints sub-terms offered per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "equations/subexpression_rewrite.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// A balanced sum of products over a few names and numbers, 2^depth leaves.
Term expression(int depth, int& leaf) {
    if (depth == 0) {
        static const char* names[] = {"rate", "x", "stock", "k"};
        const int n = leaf++;
        return n % 3 == 0 ? Term::integer(n) : Term::atom(names[n % 4]);
    }
    Term left = expression(depth - 1, leaf);
    Term right = expression(depth - 1, leaf);
    return Term::compound(depth % 2 == 0 ? "+" : "*", {left, right});
}

bool rename_x(const Term& extra, const Term& sub, const Term& new_term, const Term& again) {
    return sub.is_atom(Atom("x")) && unify(new_term, extra) && unify(again, Term::integer(0));
}

void run(benchmark::State& state, const Term& expr, const char* mode, std::size_t nodes) {
    const Term replacement = Term::atom("y");
    const Term m = Term::atom(mode);
    for (auto _ : state) {
        // Each rewrite's bindings go again, as they do after each goal.
        TrailScope scope;
        benchmark::DoNotOptimize(replace_subexps(expr, rename_x, replacement, m));
    }
    state.counters["offers/s"] =
        benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_RewriteExpressionTree(benchmark::State& state, const char* mode) {
    int leaf = 0;
    const Term expr = expression(14, leaf);
    run(state, expr, mode, (std::size_t{1} << 15) - 1);
}

void BM_RewriteLongList(benchmark::State& state, const char* mode) {
    std::vector<Term> items;
    for (int i = 0; i < 100000; ++i) items.push_back(i % 2 == 0 ? Term::atom("x") : Term::integer(i));
    run(state, Term::list(items), mode, items.size() + 1);
}

BENCHMARK_CAPTURE(BM_RewriteExpressionTree, top_down, "top_down");
BENCHMARK_CAPTURE(BM_RewriteExpressionTree, bottom_up, "bottom_up");
BENCHMARK_CAPTURE(BM_RewriteLongList, top_down, "top_down");

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
