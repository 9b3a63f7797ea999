// Speed of Edit > copy and Edit > paste through tk_menu, as the front end
// sends them, the front end answering at once.  Each model is shown in a
// window that draws (every kind to any depth, box sizes set).  The source
// model holds 5,000 captioned variables on a grid, the first 1,000 of them
// selected; the target model already holds 1,000 variables with the
// captions of the selected ones (below the place the material was written
// at, so that the paste keeps it there), and every pasted variable is
// renamed.  No press has chosen a target: the menu bar's Edit menu acts on
// the window's model.  Each paste is undone outside the timing.
//
// Copy is set beside ryn_save/5 of the same selection.  Paste is set
// beside the reader and the drawing of the same material: ryn_merge/5 of
// the clipboard text into the target, and, after a merge done untimed, the
// merged variables drawn in the target's window (each merge taken back
// untimed); the aim is at most twice their sum.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "helpers/bench_terms.h"
#include "helpers/drawing_window.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/paired_timing.h"
#include "interaction/entry_goals.h"
#include "model/change_log.h"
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
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {
namespace {

using bench::ints;
using bench::node;
using bench::place;

constexpr int sources = 5000, selected = 1000, per_row = 100, pitch = 40;
constexpr int runs = 9;
constexpr double paste_aim = 2.0;
const Term source = Term::atom("node00000");
const Term target = Term::atom("node10000");
const Term source_window = Term::atom(".c1");
const Term target_window = Term::atom(".c2");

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

void model(const Term& top) {
    place(top, "submodel", Term::atom("root"));
    my_assert(Term::compound("graphical_info", {top, Term::atom("internal_extent"), ints({0, 0, 4100, 2100})}));
}

// Both models in their drawn windows, the selection and the preferences
// folder; nothing left pending, no Edit-menu target recorded.
std::string build_models() {
    start_engine_for_bench();
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    model(source);
    for (int k = 0; k < sources; ++k) variable(node(k + 1), k, source, 0);
    model(target);
    for (int k = 0; k < selected; ++k) variable(node(10001 + k), k, target, 20);
    set_initial_box_sizes(source);
    set_initial_box_sizes(target);
    bench::open_drawing_window(source_window, source);
    bench::open_drawing_window(target_window, target);
    redraw_window(source_window);
    redraw_window(target_window);
    for (int k = 0; k < selected; ++k) set_highlit_obj(Term::integer(0), node(k + 1));
    const Term entry = Term::var();
    fetch_update(entry, [] { return false; });
    trail().forget_to(0);
    initialize_ring(target);
    facts().retractall(Term::compound("menu_submodel_is", {Term::var(), Term::var()}));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("clipboard-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {Term::atom_from_internal(engine_path(folder.string()))}));
    return folder.string();
}

std::vector<Term> parts_of(const Term& model) {
    std::vector<Term> parts;
    const Term part = Term::var();
    has_part(model, part, [&] {
        parts.push_back(part.deref());
        return false;
    });
    return parts;
}

bool edit(const Term& window, const char* item) { return tk_menu(window, Term::atom("edit"), Term::atom(item)); }

int run() {
    InstantFrontEnd fe;
    const std::string folder = build_models();
    const Term clip = Term::atom_from_internal(engine_path(folder + "/clipboard.pl"));
    const Term saved = Term::atom_from_internal(engine_path(folder + "/saved.pl"));
    const std::size_t before = parts_of(target).size();
    const auto pasted_whole = [&] { return parts_of(target).size() == before + selected; };
    const auto [copy, save] = [&] {
        const auto best = bench::best_seconds(
            {{{}, [] { return edit(source_window, "copy"); }, {}},
             {{}, [&] { return ryn_save(saved, source, Term::atom("date"), Term::atom("yes"), Term::atom("no")); }, {}}},
            runs);
        return std::pair{best[0], best[1]};
    }();
    std::printf("clipboard text: %ju bytes\n", static_cast<std::uintmax_t>(std::filesystem::file_size(folder + "/clipboard.pl")));
    bench::print_ratio("Edit > copy / ryn_save of the selection", copy, save);

    // What a merge alone added to the target, for the drawing's timing.
    std::vector<Term> merged;
    const auto best = bench::best_seconds(
        {{{},
          [] { return edit(target_window, "paste"); },
          [&] {
              if (!pasted_whole()) std::printf("  (the paste did not add every box)\n");
              go_back(target);
          }},
         {{}, [&] { return ryn_merge(target, clip, Term::atom("no")).has_value(); }, [] { restart_move(); }},
         {[&] {
              const std::vector<Term> old = parts_of(target);
              ryn_merge(target, clip, Term::atom("no"));
              merged.clear();
              for (const Term& p : parts_of(target))
                  if (std::find_if(old.begin(), old.end(), [&](const Term& o) { return identical(o, p); }) ==
                      old.end())
                      merged.push_back(p);
          },
          [&] {
              for (const Term& p : merged) redisplay(p);
              return merged.size() == static_cast<std::size_t>(selected);
          },
          [] { restart_move(); }}},
        runs);
    std::printf("reader %.2f ms, drawing of the pasted boxes %.2f ms\n", best[1] * 1e3, best[2] * 1e3);
    bench::print_ratio("Edit > paste / reader + drawing", best[0], best[1] + best[2], paste_aim);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
