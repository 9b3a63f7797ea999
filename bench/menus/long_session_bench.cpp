// A long session on a large model, through tk_menu and tk_undo as the
// front end sends them, the front end answering at once: the model of
// 20,000 variables (20,001 node records with the top-level model) shown in
// a window that draws has a block of 1,000 of its variables copied and
// pasted and undone 200 times, then is reverted to its saved file 50 times
// by File > new and File > open.  One run of the engine does it all, so the
// store's 65,535 node identifiers would be spent many times over if an
// identifier that nothing can bring back were never given again.  Each
// phase prints its time per step, the refusals for want of identifiers
// (the aim: none), whether every opening kept the file's identifiers and
// every paste added the whole block, the highest node number in use at the
// end, and the process's resident memory after the first steps and at the
// end (the aim: memory that follows the live model, not the count of
// identifiers given), and what one renewal of the store's marks costs.  A smaller model or fewer openings may be named on
// the command line: long_session_bench [Variables [Openings [Pastes]]].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "diagram/window_drawing.h"
#include "helpers/bench_terms.h"
#include "helpers/drawing_window.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/fresh_identifiers.h"
#include "modelfiles/model_text_writer.h"
#include "session/box_sizes.h"
#include "session/highlight.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using bench::ints;
using bench::node;
using bench::parts_of;
using bench::place;
namespace fs = std::filesystem;

constexpr int per_row = 200, pitch = 40, block = 1000;
int variables = 20000, openings = 50, pastes = 200;
const Term top = Term::atom("node00000");
const Term window = Term::atom(".c1");

Term path_term(const fs::path& path) { return Term::atom_from_internal(engine_path(path.string())); }

// The top-level model m of the variables v1, v2, ... on a grid, shown in
// the window and drawn there; its making recorded, nothing pending.
void make_model() {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    place(top, "submodel", Term::atom("root"));
    my_assert(Term::compound("node_refinement", {top, Term::atom("name"), Term::atom("m")}));
    const int rows = variables / per_row + 1;
    my_assert(Term::compound("graphical_info", {top, Term::atom("internal_extent"),
                                                ints({0, 0, 40 + per_row * pitch, 40 + 3 * rows * pitch})}));
    for (int k = 0; k < variables; ++k) {
        const Term n = node(k + 1);
        place(n, "variable", top);
        my_assert(Term::compound("node_refinement",
                                 {n, Term::atom("name"), Term::atom_from_internal("v" + std::to_string(k + 1))}));
        my_assert(Term::compound("graphical_info", {n, Term::atom("centre"),
                                                    ints({20 + pitch * (k % per_row), 20 + pitch * (k / per_row)})}));
    }
    set_initial_box_sizes(top);
    bench::open_drawing_window(window, top);
    redraw_window(window);
    fetch_update(Term::var(), [] { return false; });
    trail().forget_to(0);
    initialize_ring(top);
}

// The highest node number of the model's parts.
long highest_node(const Term& model) {
    long highest = 0;
    const Term part = Term::var();
    has_part(model, part, [&] {
        const std::string& text = part.deref().as_atom().text();
        highest = std::max(highest, std::stol(text.substr(4)));
        return false;
    });
    return highest;
}

// The process's resident memory, in MB.
double resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A goal as the engine answers one: the bindings it made are undone after.
template <class Goal>
bool as_goal(Goal&& goal) {
    const TrailMark mark = trail().mark();
    const bool answer = goal();
    trail().undo_to(mark);
    return answer;
}

bool menu(const char* name, const char* item) {
    return as_goal([&] { return tk_menu(window, Term::atom(name), Term::atom(item)); });
}

int run(int argc, char** argv) {
    if (argc > 1) variables = std::max(block, std::atoi(argv[1]));
    if (argc > 2) openings = std::max(1, std::atoi(argv[2]));
    if (argc > 3) pastes = std::max(10, std::atoi(argv[3]));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string pattern = (fs::temp_directory_path() / "long-session-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path scratch = pattern;
    const fs::path temporary = scratch / "tmp";
    const fs::path folder = temporary / "m";
    const fs::path saved = scratch / "m.pl";
    fs::create_directories(folder);

    InstantFrontEnd fe;
    int refusals = 0;
    fe.answer = [&](const std::string& command) -> std::optional<std::string> {
        if (command.rfind("ChooseFile ", 0) == 0) return (scratch / "m.vrl").string();
        // The model file is unpacked into the model's folder; any other
        // file (the clipboard) the engine reads itself.
        if (command.rfind("LoadFile ", 0) == 0 && command.find("m.vrl") != std::string::npos) {
            fs::copy_file(saved, folder / "model.pl", fs::copy_options::overwrite_existing);
            return std::string("yes");
        }
        if (command.rfind("Query {identifiers_used_up", 0) == 0) {
            ++refusals;
            return std::string("ok");
        }
        if (command.rfind("Query {abandon", 0) == 0) return std::string("abandon");
        return std::nullopt;
    };
    start_engine_for_bench();
    facts().retractall(Term::compound("use_temp_dir", {Term::var()}));
    facts().assertz(Term::compound("use_temp_dir", {path_term(temporary)}));
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {path_term(scratch)}));

    make_model();
    ryn_save(path_term(saved), top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    set_model_file(top, path_term(scratch / "m.vrl"));
    set_save_status(top, Term::atom("safe"));
    std::printf("model: %zu parts, model text %.1f MB\n", parts_of(top),
                static_cast<double>(fs::file_size(saved)) / 1e6);

    // Edit > paste of a block of 1,000 variables and Undo, again and again.
    for (int k = 0; k < block; ++k) set_highlit_obj(Term::integer(0), node(k + 1));
    menu("edit", "copy");
    const Term windows = Term::list({window});
    double first_mb = 0;
    int whole = 0;
    std::size_t added = 0;
    long last_highest = 0;
    auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= pastes; ++n) {
        menu("edit", "paste");
        const std::size_t parts = parts_of(top);
        if (n == 1) added = parts - variables;
        if (parts == variables + static_cast<std::size_t>(block)) ++whole;
        if (n == pastes) last_highest = highest_node(top);
        forget_highlit_obj(Term::integer(0), Term::var());
        as_goal([&] { return tk_undo(Term::integer(0), windows); });
        if (n == 10) first_mb = resident_mb();
    }
    const double paste_seconds = seconds_since(start);
    // What renewing the marks costs with the model and a full ring.
    start = std::chrono::steady_clock::now();
    reclaim_identifiers();
    const double renewal = seconds_since(start);
    std::printf("Edit > paste of %d variables (%zu parts) + Undo, %d times: %.0f ms each; whole blocks %d of %d; "
                "refusals %d (aim 0); the last paste's highest node number %ld; resident memory %.0f MB after 10, "
                "%.0f MB after %d\n",
                block, added, pastes, paste_seconds / pastes * 1e3, whole, pastes, refusals, last_highest, first_mb,
                resident_mb(), pastes);
    std::printf("renewing the store's marks from what holds identifiers: %.1f ms\n", renewal * 1e3);

    // File > new and File > open of the saved file, again and again.
    refusals = 0;
    int kept = 0;
    start = std::chrono::steady_clock::now();
    for (int n = 1; n <= openings; ++n) {
        menu("file", "new");
        menu("file", "open");
        if (parts_of(top) == static_cast<std::size_t>(variables) && highest_node(top) == variables) ++kept;
        if (n == std::min(5, openings)) first_mb = resident_mb();
    }
    const double open_seconds = seconds_since(start);
    std::printf("File > new + File > open, %d times: %.0f ms each; the file's identifiers kept %d times of %d; "
                "refusals %d (aim 0); resident memory %.0f MB after %d, %.0f MB after %d\n",
                openings, open_seconds / openings * 1e3, kept, openings, refusals, first_mb, std::min(5, openings),
                resident_mb(), openings);

    fs::remove_all(scratch);
    return 0;
}

}  // namespace
}  // namespace eng

int main(int argc, char** argv) { return eng::run(argc, argv); }
