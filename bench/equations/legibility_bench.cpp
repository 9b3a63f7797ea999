// The legibility pre-pass over library-sized text without numbers (each
// number costs a front-end exchange, which no benchmark in process can
// stand for): names, operator words, quoted items and comments, as function
// library files hold them.  Prints the speed in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "equations/legibility.h"
#include "equations/macro_table.h"
#include "text/operators.h"

namespace eng {
namespace {

const std::string& library_text() {
    static const std::string text = [] {
        static const char* records[] = {
            "% growth functions\n",
            "function(logistic, real, [real, real, real]).\n",
            "sample(jitter, real, []).\n",
            "function(pick, T, [list(T), int]).\n",
            "clamp(X, Lo, Hi) --> if X < Lo then Lo elseif X > Hi then Hi else X.\n",
            "implies(P, Q) --> !P || Q. /* logic */\n",
            "longhand(kilogram, kg).\n",
            "unit_definition('\"mph\"', mile/hour).\n",
            "area(Width, Height) --> Width * Height mod of.\n",
        };
        std::string out;
        for (std::size_t i = 0; out.size() < (1u << 20); ++i) out += records[i % std::size(records)];
        return out;
    }();
    return text;
}

void BM_LegibilityOfLibraryText(benchmark::State& state) {
    set_up_initial_state();
    reset_macros();
    const std::string& text = library_text();
    for (auto _ : state) benchmark::DoNotOptimize(make_legible_for_prolog(text, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegibilityOfLibraryText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
