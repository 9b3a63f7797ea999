// One pointer motion of a selection being moved, as the front end reports
// it (tk_drag/2), in process: 100 selected variables move inside a model
// of 200, each with an influence to one of the 100 unselected variables
// that is re-routed and redrawn, the moved boxes checked against the
// drawing area and the parts that stay, and the tagged canvas items
// shifted.  The motions go back and forth by 3 units so that the model
// stays where it is.  The front end answers at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "helpers/bench_terms.h"
#include "helpers/drawn_model.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "diagram/component_boxes.h"
#include "interaction/entry_goals.h"
#include "model/database.h"
#include "session/box_sizes.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/order.h"

namespace eng {
namespace {

using bench::ints;
using bench::shape;

struct DragModel {
    Term top;
    std::vector<Term> selection;
};

DragModel build_model() {
    ModelMaker m;
    DragModel d;
    d.top = bench::fresh_drawn_model(m, ints({0, 0, 1000, 1300}));
    for (int n = 0; n < 100; ++n) {
        const int col = n % 10, row = n / 10;
        const Term moved = m.node("variable", d.top);
        shape(moved, "centre", ints({100 + 80 * col, 100 + 50 * row}));
        const Term stays = m.node("variable", d.top);
        shape(stays, "centre", ints({100 + 80 * col, 700 + 50 * row}));
        shape(m.arc(moved, stays, "influence"), "curve", ints({0, 0}));
        d.selection.push_back(moved);
    }
    return d;
}

// The model in one window, its selection pressed at the first variable.
DragModel& model() {
    static DragModel d = [] {
        start_engine_for_bench();
        DragModel made = build_model();
        create_window(Term::atom(".c1"), made.top);
        make_current(Term::atom(".c1"));
        for (const char* kind : {"submodel", "variable", "influence", "caption", "text"})
            set_display_depth(Term::atom(".c1"), Term::atom(kind), Term::integer(32));
        set_display_depth(Term::atom(".c1"), Term::atom("sections"), Term::atom("showAll"));
        set_translation(ints({0, 0, 1, 1}));
        set_current_depth(Term::integer(0));
        set_current_node(made.top);
        set_mode(Term::atom("select"));
        initialize_phase();
        advance_phase_to(Term::atom("moving"));
        for (const Term& e : made.selection) set_highlit_obj(Term::integer(0), e);
        std::vector<Term> set = made.selection;
        std::sort(set.begin(), set.end(), [](const Term& a, const Term& b) { return compare(a, b) < 0; });
        facts().assertz(Term::compound("currently_moving_set", {Term::list(set)}));
        set_moving_obj(made.selection.front());
        set_start_coords(Term::integer(100), Term::integer(100));
        return made;
    }();
    return d;
}

void BM_DragMotion(benchmark::State& state) {
    InstantFrontEnd fe;
    DragModel& d = model();
    int64_t accepted = 0, motions = 0;
    for (auto _ : state) {
        const int64_t x = motions++ % 2 == 0 ? 103 : 100;
        if (tk_drag(Term::integer(x), Term::integer(100))) ++accepted;
    }
    state.counters["selected"] = static_cast<double>(d.selection.size());
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["motions"] = static_cast<double>(motions);
}

BENCHMARK(BM_DragMotion)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
