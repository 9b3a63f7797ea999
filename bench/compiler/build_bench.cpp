// Speed of a whole build: compile/4 on generated models of n components,
// from the pre-build checks to the program text, with a scripted front end
// that answers every command at once (no reuse, a compile answer of 5).
// Half the components are variables in chains of influences (each computed
// from the one before it), the rest stocks joined in a chain by flows whose
// rates read the stock they drain.  Each stage's time is taken between the
// progress keys the build sends, and printed as a counter in milliseconds
// per build: check (the level walk and the front end's freshness and reuse
// questions), inst (instantiation and naming), expr, xref, sort, loop,
// order (with the text written) and comp (the compile request).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <map>
#include <string>
#include <vector>

#include "startup.h"
#include "compiler/build_driver.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "model/change_log.h"
#include "model/database.h"
#include "text/operators.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

Term make_model(int64_t n) {
    empty_tree(Term::atom("dummy"));
    clear_database();
    ModelMaker m;
    const Term top = m.node("submodel", Term::atom("root"), "Top");
    Term previous;
    for (int64_t i = 0; i < n / 2; ++i) {
        const Term v = m.node("variable", top, "v" + std::to_string(i));
        if (i % 50 == 0) {
            m.function_of(v, top, Term::integer(1));
        } else {
            const Term fn = m.function_of(v, top, Term::compound("+", {Term::atom("p"), Term::integer(1)}));
            m.input(previous, fn, "p");
        }
        previous = v;
    }
    const Term cloud = m.node("cloud", top);
    Term stock = m.node("compartment", top, "s0");
    m.function_of(stock, top, Term::integer(100));
    has_new_class_refinement(m.node("function", m.arc(cloud, stock, "flow")), of("value", Term::integer(1)));
    for (int64_t j = 1; j < n / 4; ++j) {
        const Term next = m.node("compartment", top, "s" + std::to_string(j));
        m.function_of(next, top, Term::integer(100));
        const Term fn = m.node("function", m.arc(stock, next, "flow"));
        has_new_class_refinement(fn, of("value", Term::compound("*", {Term::atom("q"), Term::flt(0.1)})));
        m.input(stock, fn, "q");
        stock = next;
    }
    fetch_update(Term::var(), [] { return false; });
    return top;
}

const char* const stage_keys[] = {"pl_check", "pl_inst",   "pl_name",  "pl_expr",  "pl_xref", "pl_sort", "pl_loop",
                                  "pl_const", "pl_struct", "pl_order", "pl_code", "pl_meta", "pl_comp"};

void compile_model(benchmark::State& state) {
    start_engine_for_bench();
    const int64_t n = state.range(0);
    const Term top = make_model(n);
    char scratch[] = "/tmp/build_bench_XXXXXX";
    if (!mkdtemp(scratch)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    InstantFrontEnd front;
    std::map<std::string, double> stage_ms;
    for (auto _ : state) {
        front.keys.clear();
        const TrailMark start = trail().mark();
        const bool built = compile(Term::atom("c"), top, Term::atom_from_internal(engine_path(scratch)), Term::atom("export_source"));
        const Clock::time_point end = Clock::now();
        if (!built) {
            state.SkipWithError("the generated model does not build");
            break;
        }
        for (std::size_t i = 0; i < front.keys.size(); ++i) {
            const Clock::time_point next = i + 1 < front.keys.size() ? front.keys[i + 1].second : end;
            stage_ms[front.keys[i].first] +=
                std::chrono::duration<double, std::milli>(next - front.keys[i].second).count();
        }
        state.PauseTiming();
        trail().undo_to(start);
        fetch_update(Term::var(), [] { return false; });
        state.ResumeTiming();
    }
    std::filesystem::remove_all(scratch);
    for (const char* key : stage_keys)
        state.counters[std::string(key + 3)] = benchmark::Counter(stage_ms[key] / double(state.iterations()));
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(compile_model)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
