// Speed of taking back a command whose memory runs out late: Edit > select
// all, then Edit > cut through tk_menu, in models as a session has them
// (bench/helpers/session_model.h: compartments joined by flows with their
// valves, variables with influences, their function nodes; shown in a
// window with a new desktop window's display depths; the front end
// answering at once), of about 1,000 to 16,000 changes.  The cut is timed
// with room, then its Undo, then the same cut with one allocation refused
// late in it (at nine tenths of the allocations the cut with room asked
// for), which the engine answers with the memory error and takes back
// whole: the model and the ring stay as they were.  Each figure is given
// per change of the cut (the entries its step holds), so that a take-back
// costing about what the cut made, at every size, shows as a flat column;
// the refused cut's take-back is its time less the nine tenths of the cut
// it ran first.  Sizes in nodes may be named on the command line.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "helpers/bench_terms.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/memory_watch.h"
#include "helpers/paired_timing.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "model/containment.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using bench::parts_of;
using testing::MemoryWatch;

constexpr int node_counts[] = {112, 224, 448, 896, 1792};
constexpr int runs = 5;
constexpr double refused_at = 0.9;  // of the allocations of the cut with room

const Term window = Term::atom(".c1");

bool edit(const char* item) { return tk_menu(window, Term::atom("edit"), Term::atom(item)); }

// The entries the ring's slots hold, all told.
std::size_t ring_entries(const Term& top) {
    std::size_t entries = 0;
    for (int slot = 1; slot <= backup_states; ++slot) entries += slot_entries(top, slot).size();
    return entries;
}

int current_slot(const Term& top) {
    const auto markers = ring_markers(top);
    return markers ? markers->current : -1;
}

// Runs `step`, any error it raises taken as its answer.
bool answered(const std::function<bool()>& step) {
    try {
        return step();
    } catch (...) {
        return false;
    }
}

// The time of `work`, on the wall and in processor time.
bench::Seconds seconds_of(const std::function<bool()>& work) {
    const double processor_from = bench::processor_seconds();
    const auto from = std::chrono::steady_clock::now();
    if (!work()) std::printf("  (a run failed)\n");
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count(),
            bench::processor_seconds() - processor_from};
}

bench::Seconds least(bench::Seconds a, bench::Seconds b) {
    return {std::min(a.elapsed, b.elapsed), std::min(a.processor, b.processor)};
}

struct Figures {
    bench::Seconds cut{1e30, 1e30}, undo{1e30, 1e30}, refused{1e30, 1e30};
};

// One figure, whole and per change.
void print_figure(const char* what, double seconds, std::size_t changes) {
    std::printf("  %s %7.1f ms (%5.1f us a change)", what, seconds * 1e3, seconds * 1e6 / static_cast<double>(changes));
}

void one_size(int nodes, const std::string& folder) {
    const bench::SessionModel model = bench::SessionModelBuilder().build(nodes);
    trail().forget_to(0);
    initialize_ring(model.top);
    facts().retractall(Term::compound("menu_submodel_is", {Term::var(), Term::var()}));
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {Term::atom_from_internal(engine_path(folder))}));
    const Term windows = Term::list({window});
    const std::size_t parts = parts_of(model.top);

    // The cut with room, counted: its changes and its allocations.
    edit("selall");
    const int from = current_slot(model.top);
    const std::size_t held = ring_entries(model.top);
    int asked = 0;
    {
        MemoryWatch counting(MemoryWatch::count);
        edit("cut");
        asked = counting.asked();
    }
    const std::size_t changes = ring_entries(model.top) - held;
    if (current_slot(model.top) == from || parts_of(model.top) != 0) std::printf("  (the cut did not stand)\n");
    tk_undo(Term::integer(0), windows);
    const int refused = std::max(1, static_cast<int>(refused_at * asked));

    Figures best;
    bool taken_back = true;
    for (int run = 0; run < runs; ++run) {
        edit("selall");
        const bench::Seconds cut = seconds_of([] { return edit("cut"); });
        const bench::Seconds undo = seconds_of([&] { return tk_undo(Term::integer(0), windows); });
        edit("selall");
        const int before = current_slot(model.top);
        const bench::Seconds short_of_memory = seconds_of([&] {
            MemoryWatch refusing(MemoryWatch::Nth{refused});
            return !answered([] { return edit("cut"); });
        });
        taken_back &= current_slot(model.top) == before && parts_of(model.top) == parts;
        best.cut = least(best.cut, cut);
        best.undo = least(best.undo, undo);
        best.refused = least(best.refused, short_of_memory);
    }
    std::printf("%5d nodes, %6zu changes, allocation %d of %d refused%s\n", model.nodes, changes, refused, asked,
                taken_back ? "" : " (NOT taken back whole)");
    for (const bool processor : {false, true}) {
        const auto of = [&](const bench::Seconds& s) { return processor ? s.processor : s.elapsed; };
        std::printf(" %s:", processor ? "processor" : "elapsed  ");
        print_figure("cut", of(best.cut), changes);
        print_figure("undo", of(best.undo), changes);
        print_figure("refused cut", of(best.refused), changes);
        print_figure("take-back", std::max(0.0, of(best.refused) - refused_at * of(best.cut)), changes);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// The sizes named on the command line (nodes), else every size.
int run(int argc, char** argv) {
    InstantFrontEnd fe;
    start_engine_for_bench();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cut-take-back-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (argc > 1)
        for (int i = 1; i < argc; ++i) one_size(std::stoi(argv[i]), folder.string());
    else
        for (const int nodes : node_counts) one_size(nodes, folder.string());
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace eng

int main(int argc, char** argv) { return eng::run(argc, argv); }
