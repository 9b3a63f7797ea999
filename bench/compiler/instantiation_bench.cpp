// Speed of instantiating whole models: instantiate_all/2 on generated
// models of n components, half of them variables in chains of influences
// (each computed from the one before it), the rest stocks joined in a
// chain by flows whose rates read the stock they drain.  Each stock gets
// its level, rate store and initial value, with the rate of its flows and
// squirts.
#include <benchmark/benchmark.h>

#include <string>

#include "startup.h"
#include "compiler/instance_tree.h"
#include "helpers/model_maker.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "text/operators.h"
#include "terms/unify.h"

namespace eng {
namespace {

// Each size is made in a fresh store, as a new engine has it: the store
// emptied and the identifier counters back at the start, so that the
// sizes made before do not use up the store's identifiers.
Term make_model(int64_t n) {
    empty_tree(Term::atom("dummy"));
    clear_database();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    ModelMaker m;
    const Term top = m.node("submodel", Term::atom("root"), "Top");
    // Variables: a parameter heading each chain of 50, then each computed
    // from the one before.
    Term previous;
    for (int64_t i = 0; i < n / 2; ++i) {
        const std::string name = "v" + std::to_string(i);
        const Term v = m.node("variable", top, name);
        if (i % 50 == 0) {
            has_new_class_refinement(v, of("value", Term::integer(1)));
        } else {
            const Term fn = m.node("function", top);
            m.arc(fn, v, "influence");
            has_new_class_refinement(fn, of("value", Term::compound("+", {Term::atom("p"), Term::integer(1)})));
            m.input(previous, fn, "p", Term::atom("real"));
        }
        previous = v;
    }
    // Stocks in a chain, each starting at 100 and drained into the next by
    // a flow.
    const Term cloud = m.node("cloud", top);
    Term stock = m.node("compartment", top, "s0");
    has_new_class_refinement(stock, of("units", Term::atom("kg")));
    has_new_class_refinement(stock, of("value", Term::integer(100)));
    const Term inflow_fn = m.node("function", m.arc(cloud, stock, "flow"));
    has_new_class_refinement(inflow_fn, of("value", Term::integer(1)));
    for (int64_t j = 1; j < n / 4; ++j) {
        const Term next = m.node("compartment", top, "s" + std::to_string(j));
        has_new_class_refinement(next, of("units", Term::atom("kg")));
        has_new_class_refinement(next, of("value", Term::integer(100)));
        const Term flow = m.arc(stock, next, "flow");
        const Term fn = m.node("function", flow);
        has_new_class_refinement(fn, of("units", Term::compound("/", {Term::atom("kg"), Term::atom("day")})));
        has_new_class_refinement(fn, of("value", Term::compound("*", {Term::atom("q"), Term::flt(0.1)})));
        m.input(stock, fn, "q", Term::atom("kg"));
        stock = next;
    }
    // The change log is emptied as the end of a move does.
    fetch_update(Term::var(), [] { return false; });
    return top;
}

// The number of instances of the top level, read from the root.
std::size_t top_level_size(const Term& root) {
    std::vector<Term> made;
    const Term top_instance = root.deref().arg(1).deref().arg(0);
    list_to_vector(top_instance.deref().arg(2).deref().arg(0).deref().arg(0), made);
    return made.size();
}

void instantiate_model(benchmark::State& state) {
    set_up_initial_state();
    register_engine_goals();  // the services the instance tree reaches through hooks
    const int64_t n = state.range(0);
    const Term top = make_model(n);
    {
        TrailScope undo;
        const Term root = Term::var();
        if (!instantiate_all(top, root) || top_level_size(root) < std::size_t(n)) {
            state.SkipWithError("the generated model does not instantiate whole");
            return;
        }
    }
    for (auto _ : state) {
        const TrailMark start = trail().mark();
        const Term root = Term::var();
        if (!instantiate_all(top, root)) state.SkipWithError("instantiation failed");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        trail().undo_to(start);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(instantiate_model)->Arg(1000)->Arg(2000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
