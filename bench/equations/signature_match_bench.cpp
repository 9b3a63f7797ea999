// The signature match of calls as the compiler makes it, one per function
// or operator application of an equation: the built-in rows of the name,
// then its operator rows, each tried with the argument units until one
// fits.  Prints the calls matched per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "equations/builtin_functions.h"
#include "equations/operator_signatures.h"
#include "equations/value_types.h"
#include "text/operators.h"
#include "terms/fact_store.h"
#include "text/reader.h"

namespace eng {
namespace {

struct Call {
    Term name;
    Term arg_units;
};

std::vector<Call> calls() {
    const char* const written[][2] = {
        {"+", "[km, m]"},        {"+", "[const_int, const_int]"}, {"*", "[int, const_ratio]"},
        {"==", "[m, km]"},       {"==", "[a(colour), a(colour)]"}, {"and", "[boolean, cond_spec]"},
        {"abs", "[const_int]"},  {"max", "[m, km]"},              {"sqrt", "[const_int]"},
        {"after", "[s, int]"},   {"choose", "[boolean, m, km]"},  {"sqrt", "[m]"},
    };
    std::vector<Call> out;
    for (const auto& [name, units] : written)
        out.push_back({Term::atom(name), read_term_from_text(std::string(units) + " .").term});
    return out;
}

bool match_call(const Call& call) {
    const Term result = Term::var(), params = Term::var();
    const auto fits = [&] {
        TrailScope scope;
        return try_units(result, params, call.arg_units, Term::var(), Term::var());
    };
    return builtin(Term::var(), call.name, result, params, fits) || operator_(call.name, result, params, fits);
}

void BM_SignatureMatchOfCalls(benchmark::State& state) {
    set_up_initial_state();
    for (const char* fact : {"baseline(m, m) .", "baseline(s, s) ."}) facts().assertz(read_term_from_text(fact).term);
    const std::vector<Call> all_calls = calls();
    for (auto _ : state)
        for (const Call& call : all_calls) benchmark::DoNotOptimize(match_call(call));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * all_calls.size()));
}
BENCHMARK(BM_SignatureMatchOfCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
