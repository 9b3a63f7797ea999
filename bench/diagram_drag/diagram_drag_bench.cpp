// One drag step in a model of 1,000 components (300 compartments, 200
// flows with their valves, 150 variables and 150 influences) shown in one
// window with the display depths of a new desktop window and drawn there,
// with 100 items selected (50 compartments and 50 variables).
// BM_DragStep is the step as the modeller meets it: after a real press on
// a selected compartment (tk_click_obj/6), one pointer motion (tk_drag/2),
// back and forth by 3 units; the aim is under 2 ms (`aim_ratio`).
// BM_StepShares takes the same step apart: after a real press, it makes
// the calls the step makes for the moving set, in the step's order, and
// times each kind on its own clock: the members' boxes shifted and kept
// inside the drawing area (find_new_box/5, fits_inside/2), the parts near
// them asked of the index of drawn parts and tested for overlap (which
// first brings the index up to date with the writes of the motion before),
// the members' positions moved (adjust_posn/2), the links at each member
// looked up and checked (find_all_links/3, moves_with_seln/2), each link
// that does not move with the selection re-routed and redrawn
// (move_link/1), and the tagged items shifted (shift_marked/2).  What the
// step spends beyond its shares is tk_drag/2's own: the point resolved and
// snapped to the grid, the phase read.  The front end answers at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/coordinates.h"
#include "diagram/drawn_moves.h"
#include "diagram/pointer_drags.h"
#include "editing/component_links.h"
#include "helpers/aim_ratio.h"
#include "helpers/bench_terms.h"
#include "helpers/drawn_model.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "helpers/session_model.h"
#include "interaction/collected_answers.h"
#include "interaction/drawn_index.h"
#include "interaction/entry_goals.h"
#include "interaction/links_follow.h"
#include "interaction/moving_selection.h"
#include "interaction/object_press.h"
#include "interaction/selection_colours.h"
#include "interaction/snapping.h"
#include "model/database.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "terms/order.h"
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

// The point at the centre of the first selected compartment, pressed
// there (tk_click_obj/6) as the modeller presses it.
std::pair<int64_t, int64_t> press(const DragModel& d) {
    const Term pressed = d.selection.front();
    const Term centre = Term::var();
    query_model(Term::compound("graphical_info", {pressed, Term::atom("centre"), centre}));
    std::vector<Term> at;
    list_to_vector(centre.deref(), at);
    tk_click_obj(Term::atom(".c1"), Term::atom("click"), at[0], at[1], pressed, Term::integer(0));
    return {at[0].as_int(), at[1].as_int()};
}

// Two motions, to x + 3 and back to x, as the front end reports them.
int motions_there_and_back(int64_t x, int64_t y) {
    return static_cast<int>(tk_drag(Term::integer(x + 3), Term::integer(y))) +
           static_cast<int>(tk_drag(Term::integer(x), Term::integer(y)));
}

// Counts the commands sent, and those that read a preference.
struct CommandCount {
    int64_t commands = 0, preferences = 0;

    void count_in(InstantFrontEnd& fe) {
        fe.answer = [this](const std::string& command) -> std::optional<std::string> {
            ++commands;
            if (command.rfind("PrefValue", 0) == 0) ++preferences;
            return bench::preferences_as_installed(command);
        };
    }
};

void BM_DragStep(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    const auto [x, y] = press(d);
    motions_there_and_back(x, y);  // makes the index of drawn parts, untimed
    CommandCount count;
    count.count_in(fe);
    int64_t accepted = 0, motions = 0;
    bench::StepTimer timer;
    for (auto _ : state)
        if (timer([&, x = x, y = y] {
                return tk_drag(Term::integer(motions++ % 2 == 0 ? x + 3 : x), Term::integer(y));
            }))
            ++accepted;
    tk_unclick(Term::integer(0), Term::integer(0));
    state.counters["selected"] = static_cast<double>(d.selection.size());
    state.counters["links"] = static_cast<double>(d.crossing.size());
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["commands"] = static_cast<double>(count.commands) / static_cast<double>(motions);
    state.counters["preference_reads"] = static_cast<double>(count.preferences) / static_cast<double>(motions);
    timer.report(state, "motion", 2.0);
}

// The time spent in one kind of work, over every call.
class Share {
public:
    template <class Work>
    auto operator()(Work&& work) {
        const auto from = std::chrono::steady_clock::now();
        auto result = work();
        spent_ += std::chrono::steady_clock::now() - from;
        return result;
    }
    double ms_per(int64_t steps) const {
        return std::chrono::duration<double, std::milli>(spent_).count() / static_cast<double>(steps);
    }

private:
    std::chrono::steady_clock::duration spent_{};
};

struct Shares {
    Share boxes, overlaps, positions, links, reroute, shift;
    int64_t rerouted = 0;
};

using Corners = std::vector<Term>;

bool interfere(const Corners& p, const Corners& q) {
    using geometry::below;
    return below(p[0], q[2]) && below(q[0], p[2]) && below(p[1], q[3]) && below(q[1], p[3]);
}

// What the press left for the drag: the model, its drawing area, the
// moving set as the press recorded it and that set sorted.
struct Moving {
    Term model, extent, object;
    std::vector<Term> set, sorted;
};

Moving moving_after_press(const DragModel& d) {
    Moving m{d.top, d.extent, d.selection.front(), {}, {}};
    const Term set = Term::var();
    TrailScope undo;
    if (currently_moving_set(set, [] { return true; })) list_to_vector(set.deref(), m.set);
    for (Term& e : m.set) e = copy_term(e);
    return m;
}

// One step of the moving selection by (dx, 0), made of the calls the drag
// step makes, in its order, each timed on its share's clock; false when
// the moved boxes would leave the drawing area or overlap a part that
// stays.
bool step_by_shares(Moving& m, int64_t dx, Shares& shares) {
    const Term x = Term::integer(dx), zero = Term::integer(0);
    std::vector<Corners> corners;
    const bool inside = shares.boxes([&] {
        m.sorted = m.set;
        sort_terms(m.sorted, true);
        std::vector<Term> boxes;
        for (const Term& e : m.set) {
            const Term old_box = Term::var(), new_box = Term::var();
            TrailScope undo;
            if (find_new_box(e, x, zero, old_box, new_box)) boxes.push_back(copy_term(new_box));
        }
        for (const Term& b : boxes) {
            if (!fits_inside(b, m.extent)) return false;
            const std::optional<Corners> c = geometry::coordinates(b, 4);
            if (!c) return false;
            corners.push_back(*c);
        }
        return true;
    });
    if (!inside || corners.empty()) return false;
    const bool meets = shares.overlaps([&] {
        Corners reach = corners.front();
        for (const Corners& b : corners)
            for (std::size_t i = 0; i < 4; ++i)
                reach[i] = i < 2 ? geometry::smaller(reach[i], b[i]) : geometry::larger(reach[i], b[i]);
        return drawn_parts_near(m.model, reach, m.sorted, [&](const Term&, const Corners& part) {
            if (!interfere(part, reach)) return false;
            for (const Corners& b : corners)
                if (interfere(part, b)) return true;
            return false;
        });
    });
    if (meets) return false;
    const Term back = Term::list({Term::integer(-dx), zero, Term::integer(1), Term::integer(1)});
    for (const Term& e : m.set) {
        shares.positions([&] {
            adjust_posn(e, back);
            return true;
        });
        const std::vector<Term> leading_out = shares.links([&] {
            const Term link = Term::var();
            std::vector<Term> out;
            for (const Term& l : collected_answers(link, [&](Cont k) { return find_all_links(e, link, k); }))
                if (!moves_with_seln(m.model, l)) out.push_back(l);
            return out;
        });
        shares.reroute([&] {
            for (const Term& l : leading_out) move_link(l);
            return true;
        });
        shares.rerouted += static_cast<int64_t>(leading_out.size());
    }
    return shares.shift([&] { return shift_marked(m.object, Term::list({x, zero})); });
}

// Each round: two motions there and back through tk_drag/2, timed whole,
// then the same two steps made of their calls, timed share by share.
void BM_StepShares(benchmark::State& state) {
    DragModel& d = model();
    InstantFrontEnd fe;
    fe.answer = bench::preferences_as_installed;
    const auto [x, y] = press(d);
    motions_there_and_back(x, y);  // makes the index of drawn parts, untimed
    Moving m = moving_after_press(d);
    CommandCount by_goal, by_shares;
    Shares shares;
    Share whole;
    int64_t rounds = 0, accepted = 0, shared = 0;
    for (auto _ : state) {
        ++rounds;
        by_goal.count_in(fe);
        accepted += whole([&, x = x, y = y] { return motions_there_and_back(x, y); });
        by_shares.count_in(fe);
        shared += static_cast<int>(step_by_shares(m, 3, shares)) + static_cast<int>(step_by_shares(m, -3, shares));
    }
    tk_unclick(Term::integer(0), Term::integer(0));
    const int64_t steps = 2 * rounds;
    const double step_ms = whole.ms_per(steps);
    const Share* parts[] = {&shares.boxes, &shares.links, &shares.positions, &shares.overlaps, &shares.reroute,
                            &shares.shift};
    double sum = 0;
    for (const Share* p : parts) sum += p->ms_per(steps);
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(steps);
    state.counters["accepted_by_shares"] = static_cast<double>(shared) / static_cast<double>(steps);
    state.counters["step_ms"] = step_ms;
    state.counters["boxes_ms"] = shares.boxes.ms_per(steps);
    state.counters["overlaps_ms"] = shares.overlaps.ms_per(steps);
    state.counters["positions_ms"] = shares.positions.ms_per(steps);
    state.counters["links_ms"] = shares.links.ms_per(steps);
    state.counters["reroute_ms"] = shares.reroute.ms_per(steps);
    state.counters["shift_ms"] = shares.shift.ms_per(steps);
    state.counters["shares_ms"] = sum;
    state.counters["rest_ms"] = step_ms - sum;
    state.counters["rerouted"] = static_cast<double>(shares.rerouted) / static_cast<double>(steps);
    state.counters["commands"] = static_cast<double>(by_goal.commands) / static_cast<double>(steps);
    state.counters["commands_by_shares"] = static_cast<double>(by_shares.commands) / static_cast<double>(steps);
}

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StepShares)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
