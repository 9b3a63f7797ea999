// One drag step in a model of 1,000 components (300 compartments, 200
// flows with their valves, 150 variables and 150 influences) shown in one
// window with the display depths of a new desktop window and drawn there,
// with 100 items selected (50 compartments and 50 variables).
// BM_DragStep is the step as the modeller meets it: after a real press on
// a selected compartment (tk_click_obj/6), one pointer motion (tk_drag/2),
// back and forth by 3 units; the aim is under 2 ms (`aim_ratio`).  The
// others time the shares of the drawing in a step, one by one: each
// selected item's box moved (find_new_box/5) and kept inside the drawing
// area (fits_inside/2), what the moved boxes would overlap (get_overlaps/3
// once for the list of boxes, every answer), every link from the selection
// to the rest rerouted or redrawn (update_link_route/1), and the tagged
// items shifted (shift_marked/2).  The front end answers at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "helpers/aim_ratio.h"
#include "helpers/bench_terms.h"
#include "helpers/drawn_model.h"
#include "diagram/box_bounds.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/hit_tests.h"
#include "diagram/pointer_drags.h"
#include "editing/component_links.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "interaction/selection_colours.h"
#include "model/database.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "terms/unify.h"

namespace eng {
namespace {

using bench::ints;
using bench::shape;

struct DragModel {
    Term top, extent;
    std::vector<Term> selection, crossing;
};

DragModel build_model() {
    ModelMaker m;
    DragModel d;
    d.extent = ints({0, 0, 1400, 1300});
    d.top = bench::fresh_drawn_model(m, d.extent);
    std::vector<Term> compartments, variables;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 20; ++col) {
            const Term c = m.node("compartment", d.top);
            shape(c, "centre", ints({60 + 65 * col, 50 + 85 * row}));
            compartments.push_back(c);
        }
    for (int n = 0, row = 0; n < 200; ++row)
        for (int col = 0; col + 1 < 20 && n < 200; ++col, ++n) {
            const Term f = m.arc(compartments[row * 20 + col], compartments[row * 20 + col + 1], "flow");
            shape(f, "curve", ints({550, 1000}));
            const Term valve = m.node("function", f);
            shape(valve, "along", Term::integer(550));
        }
    for (int n = 0; n < 150; ++n) {
        const Term v = m.node("variable", d.top);
        shape(v, "centre", ints({90 + 65 * (n % 20), 85 + 85 * (n / 20)}));
        variables.push_back(v);
        const Term i = m.arc(v, compartments[(n + 7) % 300], "influence");
        shape(i, "curve", ints({0, 0}));
    }
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 5; ++col) d.selection.push_back(compartments[row * 20 + col]);
    d.selection.insert(d.selection.end(), variables.begin(), variables.begin() + 50);
    const Term link = Term::var();
    TrailScope undo;
    spans_border(Term::list(d.selection), link, [&] {
        d.crossing.push_back(copy_term(link));
        return false;
    });
    return d;
}

// The model, made once, drawn in one window, its selection made.
DragModel& model() {
    static DragModel d = [] {
        start_engine_for_bench();
        InstantFrontEnd fe;
        DragModel made = build_model();
        bench::show_in_desktop_window(Term::atom(".c1"), made.top);
        set_mode(Term::atom("select"));
        initialize_phase();
        for (const Term& e : made.selection) do_colours(e, Term::atom("seln"));
        return made;
    }();
    return d;
}

const Term dx = Term::integer(3), dy = Term::integer(-2);

// The selected items' boxes moved and kept inside the drawing area.
std::size_t move_boxes(const DragModel& d, std::vector<Term>& boxes) {
    std::size_t inside = 0;
    boxes.clear();
    for (const Term& e : d.selection) {
        TrailScope undo;
        const Term old_box = Term::var(), new_box = Term::var();
        if (!find_new_box(e, dx, dy, old_box, new_box)) continue;
        if (fits_inside(new_box, d.extent)) ++inside;
        boxes.push_back(copy_term(new_box));
    }
    return inside;
}

// What the moved boxes would overlap, asked once for the whole list.
std::size_t overlaps_of(const DragModel& d, const std::vector<Term>& boxes) {
    std::size_t overlaps = 0;
    TrailScope undo;
    get_overlaps(d.top, Term::list(boxes), Term::var(), [&] {
        ++overlaps;
        return false;
    });
    return overlaps;
}

void reroute(const DragModel& d) {
    for (const Term& link : d.crossing) update_link_route(link);
}

void BM_DragStep(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    const Term pressed = d.selection.front();
    const Term centre = Term::var();
    query_model(Term::compound("graphical_info", {pressed, Term::atom("centre"), centre}));
    std::vector<Term> at;
    list_to_vector(centre.deref(), at);
    tk_click_obj(Term::atom(".c1"), Term::atom("click"), at[0], at[1], pressed, Term::integer(0));
    const int64_t x = at[0].as_int(), y = at[1].as_int();
    tk_drag(Term::integer(x + 3), Term::integer(y));  // makes the index of drawn parts, untimed
    tk_drag(Term::integer(x), Term::integer(y));
    int64_t accepted = 0, motions = 0;
    bench::StepTimer timer;
    for (auto _ : state)
        if (timer([&] { return tk_drag(Term::integer(motions++ % 2 == 0 ? x + 3 : x), Term::integer(y)); }))
            ++accepted;
    tk_unclick(Term::integer(0), Term::integer(0));
    state.counters["selected"] = static_cast<double>(d.selection.size());
    state.counters["links"] = static_cast<double>(d.crossing.size());
    state.counters["accepted"] = static_cast<double>(accepted);
    timer.report(state, "motion", 2.0);
}

// The parts of the step, one by one.
void BM_MovedBoxes(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    std::vector<Term> boxes;
    for (auto _ : state) move_boxes(d, boxes);
}

void BM_Overlaps(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    std::vector<Term> boxes;
    move_boxes(d, boxes);
    for (auto _ : state) overlaps_of(d, boxes);
}

void BM_LinkRoutes(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    for (auto _ : state) reroute(d);
}

void BM_ShiftMarked(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    for (auto _ : state) shift_marked(d.selection.front(), ints({3, -2}));
}

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MovedBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Overlaps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinkRoutes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftMarked)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
