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
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "model/containment.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using testing::MemoryWatch;

constexpr int node_counts[] = {112, 224, 448, 896, 1792};
constexpr int runs = 3;
constexpr double refused_at = 0.9;  // of the allocations of the cut with room

const Term window = Term::atom(".c1");

bool edit(const char* item) { return tk_menu(window, Term::atom("edit"), Term::atom(item)); }

std::size_t parts_of(const Term& model) {
    std::size_t parts = 0;
    has_part(model, Term::var(), [&] {
        ++parts;
        return false;
    });
    return parts;
}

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

// Seconds on the clock on the wall.
double seconds_of(const std::function<bool()>& work) {
    const auto from = std::chrono::steady_clock::now();
    if (!work()) std::printf("  (a run failed)\n");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

struct Figures {
    double cut = 1e30, undo = 1e30, refused = 1e30;
};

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
        const double cut = seconds_of([] { return edit("cut"); });
        const double undo = seconds_of([&] { return tk_undo(Term::integer(0), windows); });
        edit("selall");
        const int before = current_slot(model.top);
        const double short_of_memory = seconds_of([&] {
            MemoryWatch refusing(MemoryWatch::Nth{refused});
            return !answered([] { return edit("cut"); });
        });
        taken_back &= current_slot(model.top) == before && parts_of(model.top) == parts;
        best.cut = std::min(best.cut, cut);
        best.undo = std::min(best.undo, undo);
        best.refused = std::min(best.refused, short_of_memory);
    }
    const double per = 1e6 / static_cast<double>(changes);
    const double take_back = std::max(0.0, best.refused - refused_at * best.cut);
    std::printf("%5d nodes, %6zu changes: cut %8.1f ms (%5.1f us a change), undo %8.1f ms (%5.1f us), "
                "cut refused allocation %d of %d %8.1f ms (%5.1f us), its take-back about %8.1f ms (%5.1f us)%s\n",
                model.nodes, changes, best.cut * 1e3, best.cut * per, best.undo * 1e3, best.undo * per, refused,
                asked, best.refused * 1e3, best.refused * per, take_back * 1e3, take_back * per,
                taken_back ? "" : "  (NOT taken back whole)");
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
