// Speed of placing a component with its overlap checks and of the rubber
// band's selection rule in a model of 1,000 drawn variables on a grid of
// 60 (each box 15 square), the front end answering at once.  A placement
// at a free point records the centre of an existing node and takes it off
// again; one at an occupied point is refused without a message.  The band
// figures select every variable (the selection cleared again in each
// iteration) or the four around one point.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "helpers/bench_terms.h"
#include "diagram/component_boxes.h"
#include "helpers/instant_front_end.h"
#include "interaction/addition_checks.h"
#include "interaction/release.h"
#include "model/database.h"
#include "session/abandoned_moves.h"
#include "session/box_sizes.h"
#include "session/highlight.h"

namespace eng {
namespace {

using bench::ints;
using bench::node;
using bench::place;

const Term top = Term::atom("node00000");
const Term spare = Term::atom("node09999");
constexpr int components = 1000, pitch = 60, per_row = 32;


// The variables' centres at (30 + 60i, 30 + 60j); the spare variable has
// no centre yet.
void build_model() {
    empty_tree(Term::atom("library"));
    clear_database();
    place(top, "submodel", Term::atom("root"));
    my_assert(Term::compound("graphical_info", {top, Term::atom("internal_extent"), ints({0, 0, 2000, 2000})}));
    for (int n = 1; n <= components; ++n) {
        const Term v = node(n);
        place(v, "variable", top);
        const int i = (n - 1) % per_row, j = (n - 1) / per_row;
        my_assert(Term::compound("graphical_info", {v, Term::atom("centre"), ints({30 + pitch * i, 30 + pitch * j})}));
    }
    place(spare, "variable", top);
    set_initial_box_sizes(top);
}

void BM_PlacementAtAFreePoint(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    build_model();
    const Term free_point = ints({60, 60});
    int64_t placed = 0;
    for (auto _ : state) {
        placed += attempt_addition(Term::atom("variable"), top, free_point, spare, Term::atom("no"), Term::atom("no"));
        clear_shape(spare, Term::atom("centre"));
        scrap_move();
    }
    state.counters["placed"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
}

void BM_PlacementAtAnOccupiedPoint(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    build_model();
    const Term taken = ints({30 + pitch * 20, 30 + pitch * 20});
    int64_t placed = 0;
    for (auto _ : state)
        placed += attempt_addition(Term::atom("variable"), top, taken, spare, Term::atom("no"), Term::atom("no"));
    state.counters["placed"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
}

int64_t selected() {
    int64_t count = 0;
    get_highlit_obj(Term::integer(0), Term::var(), [&] {
        ++count;
        return false;
    });
    return count;
}

void BM_BandSelection(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    build_model();
    const Term band = state.range(0) ? ints({1, 1, 1999, 1999}) : ints({30, 30, 90, 90});
    int64_t count = 0;
    for (auto _ : state) {
        forget_highlit_obj(Term::var(), Term::var());
        select_bagged(band, top, Term::atom("none"));
        count = selected();
    }
    state.counters["selected"] = static_cast<double>(count);
}

BENCHMARK(BM_PlacementAtAFreePoint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlacementAtAnOccupiedPoint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BandSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
