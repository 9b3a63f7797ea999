// Speed of Edit > copy and Edit > paste through tk_menu, as the front end
// sends them, the front end answering at once.  Each model is shown in a
// window that draws (every kind to any depth, box sizes set), alone in a
// fresh store.  The source model holds 5,000 captioned variables on a
// grid, the first 1,000 of them selected.  The clipboard of the copy is
// pasted into target models of 1,000, 10,000 and 60,000 variables: the
// first 1,000 have the captions of the copied ones (below the place the
// material was written at, so that the paste keeps it there) and every
// pasted variable is renamed; the others lie further down.  No press has
// chosen a target: the menu bar's Edit menu acts on the window's model.
// Each paste is undone outside the timing.
//
// The paste is timed as well into targets as a session has them
// (bench/helpers/session_model.h) of about 1,000, 10,000 and 60,000 nodes:
// units of two compartments joined by a flow with its valve and a variable
// with an influence, with their function nodes, drawn in a window with a
// new desktop window's display depths, the units below the place the
// material was written at.
//
// Copy is set beside ryn_save/5 of the same selection.  Paste is set
// beside what any paste must do with the same material: the reader
// (ryn_merge/5 of the clipboard text into the target), then each pasted
// box selected (do_colours/2) and drawn there, selected (redisplay/1).
// The aim is at most twice that; the reader alone is timed beside them.
// After every run the merge is taken back and the selection dropped,
// untimed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "helpers/bench_terms.h"
#include "helpers/drawing_window.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/paired_timing.h"
#include "helpers/session_model.h"
#include "interaction/entry_goals.h"
#include "interaction/selection_colours.h"
#include "model/change_log.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/database.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/model_text_writer.h"
#include "session/abandoned_moves.h"
#include "session/box_sizes.h"
#include "session/highlight.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using bench::ints;
using bench::node;
using bench::parts_of;
using bench::place;

constexpr int sources = 5000, selected = 1000, per_row = 100, pitch = 40, target_rows_down = 20;
constexpr int session_rows_down = 5;  // of the session model's rows, 100 high
constexpr int target_sizes[] = {1000, 10000, 60000};
constexpr int runs = 7;
constexpr double paste_aim = 2.0;
const Term source = Term::atom("node00000");
const Term window = Term::atom(".c1");

// Variable k (from 0) captioned v<k>, at its grid place shifted down by
// `rows` rows.
void variable(const Term& n, int k, const Term& container, int rows) {
    place(n, "variable", container);
    my_assert(Term::compound("node_refinement",
                             {n, Term::atom("name"), Term::atom_from_internal("v" + std::to_string(k))}));
    const int i = k % per_row, j = k / per_row + rows;
    my_assert(Term::compound("graphical_info",
                             {n, Term::atom("centre"), ints({20 + pitch * i, 20 + pitch * j})}));
}

// A fresh store holding a top-level model of `variables` variables with
// room for `rows` rows of the grid, shown in the window, drawn there;
// nothing left pending, the identifier counters as a new engine has them,
// no Edit-menu target recorded.
void only_model(const Term& top, int variables, int rows_down) {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    place(top, "submodel", Term::atom("root"));
    const int rows = (variables + per_row - 1) / per_row + rows_down + 1;
    my_assert(Term::compound("graphical_info",
                             {top, Term::atom("internal_extent"), ints({0, 0, 40 + per_row * pitch, 40 + rows * pitch})}));
    for (int k = 0; k < variables; ++k) variable(node(k + 1), k, top, rows_down);
    set_initial_box_sizes(top);
    bench::open_drawing_window(window, top);
    redraw_window(window);
    const Term entry = Term::var();
    fetch_update(entry, [] { return false; });
    trail().forget_to(0);
    initialize_ring(top);
    facts().retractall(Term::compound("menu_submodel_is", {Term::var(), Term::var()}));
}

void use_preferences_folder(const std::string& folder) {
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {Term::atom_from_internal(engine_path(folder))}));
}

bool edit(const char* item) { return tk_menu(window, Term::atom("edit"), Term::atom(item)); }

// The source model with its selection; Edit > copy beside the writer of
// the same selection.  The clipboard file stays in the folder.
void copy_beside_writer(const std::string& folder) {
    only_model(source, sources, 0);
    for (int k = 0; k < selected; ++k) set_highlit_obj(Term::integer(0), node(k + 1));
    use_preferences_folder(folder);
    const Term saved = Term::atom_from_internal(engine_path(folder + "/saved.pl"));
    const auto best = bench::best_seconds(
        {{{}, [] { return edit("copy"); }, {}},
         {{}, [&] { return ryn_save(saved, source, Term::atom("date"), Term::atom("yes"), Term::atom("no")); }, {}}},
        runs);
    std::printf("clipboard text: %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(folder + "/clipboard.pl")));
    bench::print_ratio("Edit > copy / ryn_save of the selection", best[0], best[1]);
}

// The new identifiers of a merge's Old-New pairs.
std::vector<Term> merged_elements(const LoadResult& merge) {
    std::vector<Term> pairs, elements;
    list_to_vector(merge.mapping, pairs);
    for (const Term& p : pairs)
        if (p.deref().is_compound() && p.deref().arity() == 2) elements.push_back(p.deref().arg(1));
    return elements;
}

// The reader, then every merged box selected and every merged element
// drawn: what a paste of the material must do at the least.
bool merged_selected_and_drawn(const Term& target, const Term& clip) {
    const std::optional<LoadResult> merge = ryn_merge(target, clip, Term::atom("no"));
    if (!merge) return false;
    const std::vector<Term> elements = merged_elements(*merge);
    for (const Term& e : elements)
        if (is_of_sort(e, Term::atom("box"))) do_colours(e, Term::atom("seln"));
    for (const Term& e : elements) redisplay(e);
    return elements.size() == static_cast<std::size_t>(selected);
}

bench::Seconds seconds_of(const std::function<bool()>& work) {
    bench::Timed once{{}, work, {}};
    once.once();
    return once.runs.front();
}

// Edit > paste into a target that `fresh_target` makes (and gives the
// top-level model of) beside the reader and beside the reader with the
// selecting and drawing of the pasted boxes.  The first paste into the
// model is timed on its own; the runs then start, each, from the target
// built afresh, so that every paste meets the same model.
void paste_into(const char* what, const std::function<Term()>& fresh_target, const std::string& folder) {
    Term target = fresh_target();
    use_preferences_folder(folder);
    const auto remade = [&] {
        target = fresh_target();
        use_preferences_folder(folder);
    };
    const Term clip = Term::atom_from_internal(engine_path(folder + "/clipboard.pl"));
    const std::size_t before = parts_of(target);
    const auto undone = [&] {
        if (parts_of(target) != before + selected) std::printf("  (the paste did not add every box)\n");
        go_back(target);
        forget_highlit_obj(Term::integer(0), Term::var());
    };
    const bench::Seconds first = seconds_of([] { return edit("paste"); });
    undone();
    const auto withdrawn = [] {
        restart_move();
        forget_highlit_obj(Term::integer(0), Term::var());
    };
    const auto best = bench::best_seconds(
        {{remade, [] { return edit("paste"); }, undone},
         {remade, [&] { return ryn_merge(target, clip, Term::atom("no")).has_value(); }, withdrawn},
         {remade, [&] { return merged_selected_and_drawn(target, clip); }, withdrawn}},
        runs);
    std::printf("%s, %zu parts: first paste %.2f ms (processor time %.2f ms); reader %.2f ms, with "
                "selecting and drawing the pasted boxes %.2f ms\n",
                what, before, first.elapsed * 1e3, first.processor * 1e3, best[1].elapsed * 1e3,
                best[2].elapsed * 1e3);
    bench::print_ratio("Edit > paste / reader + selecting + drawing", best[0], best[2], paste_aim);
}

// A target of bare variables, the first 1,000 captioned as the copied ones.
Term variables_target(int variables) {
    only_model(source, variables, target_rows_down);
    return source;
}

// A target as a session has it (bench/helpers/session_model.h): units of
// compartments joined by flows, variables with influences, their function
// nodes, the display depths of a new desktop window.
Term session_target(int nodes, int rows_down) {
    const bench::SessionModel model = bench::SessionModelBuilder().build(nodes, rows_down);
    trail().forget_to(0);
    initialize_ring(model.top);
    facts().retractall(Term::compound("menu_submodel_is", {Term::var(), Term::var()}));
    return model.top;
}

int run() {
    InstantFrontEnd fe;
    start_engine_for_bench();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("clipboard-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    copy_beside_writer(folder.string());
    for (const int variables : target_sizes)
        paste_into(("variables target, " + std::to_string(variables) + " variables").c_str(),
                   [&] { return variables_target(variables); }, folder.string());
    // The units lie below the place the material was written at, as the
    // bare variables do, so that the paste keeps it there; then, at the
    // largest size, they fill that place, and the paste seeks free room
    // among them.
    for (const int nodes : target_sizes)
        paste_into(("session target, " + std::to_string(nodes) + " nodes").c_str(),
                   [&] { return session_target(nodes, session_rows_down); }, folder.string());
    const int largest = target_sizes[std::size(target_sizes) - 1];
    paste_into(("session target, " + std::to_string(largest) + " nodes, the place taken").c_str(),
               [&] { return session_target(largest, 0); }, folder.string());
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
