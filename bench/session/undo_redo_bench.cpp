// Speed of Undo and Redo of a one-component move (its centre and its name
// changed) in models of 1,000 and 10,000 components, as the front end asks
// for them (tk_undo/2, tk_redo/2) in the window that shows the model, drawn
// there with its box sizes and the display depths of a new desktop window;
// the front end answers at once.  Each figure is the time of one Undo
// followed by one Redo, which erase and redraw the moved component; a step
// touches only its slot's elements, so it should not grow with the model.
// The model has no autosave log here: the record a step appends is one
// line of constant size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "helpers/bench_terms.h"
#include "helpers/instant_front_end.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "model/database.h"
#include "session/box_sizes.h"
#include "session/change_replay.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

using bench::node;

const Term top = Term::atom("node00000");
const Term window = Term::atom(".c1");

Term xy(int x, int y) { return Term::list({Term::integer(x), Term::integer(y)}); }

// A model of `components` variables, each with a centre and a name, and
// one move that shifts and renames the first, stored in the ring and made.
void build_model(int components) {
    empty_tree(Term::atom("library"));
    clear_database();
    my_assert(Term::compound("is_node", {top}));
    my_assert(Term::compound("subsystem", {Term::atom("root"), top}));
    my_assert(Term::compound("node_class", {top, Term::atom("submodel")}));
    const Term area = Term::list({Term::integer(0), Term::integer(0), Term::integer(1000), Term::integer(1000)});
    my_assert(Term::compound("graphical_info", {top, Term::atom("internal_extent"), area}));
    my_assert(Term::compound("graphical_info", {top, Term::atom("bounding_box"), area}));
    set_initial_box_sizes(top);
    for (int n = 1; n <= components; ++n) {
        const Term v = node(n);
        my_assert(Term::compound("is_node", {v}));
        my_assert(Term::compound("subsystem", {top, v}));
        my_assert(Term::compound("node_class", {v, Term::atom("variable")}));
        my_assert(Term::compound("graphical_info", {v, Term::atom("centre"), xy(n % 800, n / 800)}));
        const Term name = Term::atom_from_internal("v" + std::to_string(n));
        my_assert(Term::compound("node_refinement", {v, Term::atom("name"), name}));
    }
    initialize_ring(top);
    const Term v = node(1);
    get_ring_point(top, Term::integer(1));
    const Term centre = Term::atom("centre"), name = Term::atom("name");
    for (const Term& e : {Term::compound("remove", {Term::compound("graphical_info", {v, centre, xy(1, 0)})}),
                          Term::compound("add", {Term::compound("graphical_info", {v, centre, xy(50, 50)})}),
                          Term::compound("remove", {Term::compound("node_refinement", {v, name, Term::atom("v1")})}),
                          Term::compound("add", {Term::compound("node_refinement", {v, name, Term::atom("moved")})})})
        add_slot_entry(top, 1, e);
    enact_changes(top, Term::integer(1), Term::atom("forward"));
    kill_windows();
    bench::show_in_desktop_window(window, top);
}

void BM_UndoThenRedo(benchmark::State& state) {
    start_engine_for_bench();
    InstantFrontEnd fe;
    build_model(static_cast<int>(state.range(0)));
    const Term windows = Term::list({window});
    int64_t stepped = 0;
    for (auto _ : state)
        if (tk_undo(Term::integer(0), windows) && tk_redo(Term::integer(0), windows)) ++stepped;
    state.counters["stepped"] = static_cast<double>(stepped);
    const auto markers = ring_markers(top);
    state.counters["current"] = markers ? markers->current : 0;
}

BENCHMARK(BM_UndoThenRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
