// Speed of Select all: do_colours/2 with `seln` on each of 1,000
// compartments, each with a flow to a cloud of its own and an influence
// into a variable's implicit function node, shown in one window.  The front
// end answers at once (the preference deleteEndToEnd with an empty reply,
// so section by section); every colour change is a ColorSymbol round trip.
// Each figure is the time of the whole selection of the 1,000, starting
// from nothing selected; the aim is under 50 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "interaction/selection_colours.h"
#include "model/database.h"
#include "model/graphics_vocabulary.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

constexpr int components = 1000;

Term xy(int x, int y) { return Term::list({Term::integer(x), Term::integer(y)}); }

void place(const Term& element, const char* key, const Term& value) {
    has_new_graphical_attribute(element, of(key, value));
}

// The model, and the compartments to select.
std::vector<Term> build_model() {
    empty_tree(Term::atom("library"));
    clear_database();
    ModelMaker make;
    const Term top = make.node("submodel", Term::atom("root"), "T");
    create_window(Term::atom("w1"), top);
    std::vector<Term> compartments;
    for (int n = 0; n < components; ++n) {
        const int x = 40 * (n % 25), y = 100 * (n / 25);
        const Term c = make.node("compartment", top);
        place(c, "centre", xy(x, y));
        const Term cloud = make.node("cloud", top);
        place(cloud, "centre", xy(x + 20, y));
        const Term flow = make.arc(c, cloud, "flow");
        place(flow, "curve", xy(550, 1000));
        place(make.node("function", flow), "along", Term::integer(550));
        const Term v = make.node("variable", top);
        place(v, "centre", xy(x, y + 50));
        const Term fn = make.function_of(v, top, Term::integer(1));
        place(make.arc(c, fn, "influence"), "curve", xy(0, 0));
        compartments.push_back(c);
    }
    return compartments;
}

void BM_SelectAll(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    const std::vector<Term> compartments = build_model();
    const Term seln = Term::atom("seln");
    for (auto _ : state) {
        state.PauseTiming();
        facts().clear(Atom("lit_obj_is"), 2);
        state.ResumeTiming();
        for (const Term& c : compartments) do_colours(c, seln);
    }
    state.counters["components"] = components;
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
