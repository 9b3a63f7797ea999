// What the File menu adds to the model text writer and reader, through
// tk_menu as the front end sends it: File > save of a model with a
// recorded file against ryn_save/5 of the same model alone, and File > open
// into the empty first window against ryn_merge/5 of the same text into
// that model plus a redraw of the window that then shows it.  The window
// draws as a session's does: box sizes set, every kind drawn to any depth,
// the submodels' contents visible.  The model: 50,000 nodes in 100
// submodels.  The front end answers at once: ChooseFile with the file to
// open, LoadFile with "yes" (the benchmark fills the model folder
// beforehand), the save question of File > new with "abandon", every other
// command as the instant front end does.  An open with a canvas
// description takes its drawing from the description instead of a redraw.
// The paths are timed in turn; the save's ratio is taken run by run and
// given as the range its runs spread over, each open's as the ratio of the
// best of a few runs.  The aim is a ratio of at most 1.2.
//
// The save is timed twice: with nothing pending (the model made and its
// making recorded), and as a session meets it right after File > open of
// the model text without the drawing's caches, whose redraw leaves a
// completeness mark and a caption offset pending for every element (the
// save writes the model as its last recorded move left it, so it takes
// them out for the write and puts them back after).
//
// File > new of the model that File > open brought, which empties it and
// writes the emptying as the first record of a fresh autosave log, is
// timed beside that File > open, at 50,000 and at 5,000 nodes: the aims
// are File > new in at most the time of File > open, and ten times the
// model in at most about ten times the time.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "helpers/bench_terms.h"
#include "helpers/drawing_window.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_text_caches.h"
#include "helpers/paired_timing.h"
#include "interaction/entry_goals.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/model_text_writer.h"
#include "session/box_sizes.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

using bench::ints;

namespace fs = std::filesystem;

constexpr int submodels = 100, parts_per_submodel = 499;  // 1 + 100 * 500 = 50,001 nodes
constexpr int runs = 5;
constexpr int save_runs = 9;  // the save's ratio is given as the range over its runs
constexpr double aim = 1.2;

const Term window = Term::atom(".c1");
const Term top = Term::atom("node00000");

Term numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, n);
    return Term::atom(text);
}
Term of(const char* key, const Term& value) { return Term::compound("of", {Term::atom(key), value}); }
Term path_term(const fs::path& path) { return Term::atom_from_internal(engine_path(path.string())); }

// The top-level model m shown in the window that draws, with the given
// number of submodels of 500 nodes each (none: the model empty).
void make_model(int subs) {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    clear_model_file(top);
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    is_new_part_of(top, Term::atom("root"));
    has_new_class(top, Term::atom("submodel"));
    has_new_class_refinement(top, of("name", Term::atom("m")));
    // A property a new model lacks: File > new's log starts by turning a
    // new model's properties into the ones this model keeps.
    has_new_class_refinement(top, of("eqn_units", Term::atom("Yes")));
    has_new_graphical_attribute(top, of("internal_extent", ints({0, 0, 4000, 3000})));
    set_initial_box_sizes(top);
    for (int s = 0, node = 0; s < subs; ++s) {
        const Term sub = numbered("node", ++node);
        is_new_part_of(sub, top);
        has_new_class(sub, Term::atom("submodel"));
        has_new_class_refinement(sub, of("name", numbered("s", node)));
        has_new_graphical_attribute(sub, of("bounding_box", ints({s * 30, 0, s * 30 + 20, 20})));
        has_new_graphical_attribute(sub, of("internal_extent", ints({0, 0, 1000, 1000})));
        for (int p = 0; p < parts_per_submodel; ++p) {
            const Term part = numbered("node", ++node);
            is_new_part_of(part, sub);
            has_new_class(part, Term::atom(p % 2 ? "compartment" : "variable"));
            has_new_class_refinement(part, of("name", numbered("v", node)));
            has_new_graphical_attribute(part, of("centre", ints({p, p})));
        }
    }
    bench::open_drawing_window(window, top);
    // The model as a session has it: its making recorded, nothing pending,
    // a fresh undo ring.
    fetch_update(Term::var(), [] { return false; });
    initialize_ring(top);
}

std::size_t parts_below(const Term& node) {
    std::vector<Term> parts;
    const Term part = Term::var();
    is_part_of(part, node, [&] {
        parts.push_back(part.deref());
        return false;
    });
    std::size_t n = parts.size();
    for (const Term& p : parts) n += parts_below(p);
    return n;
}

std::size_t pending_count() {
    std::size_t n = 0;
    some_pending_entry([&](bool, const Term&) {
        ++n;
        return false;
    });
    return n;
}

bool file_menu(const char* item) { return tk_menu(window, Term::atom("file"), Term::atom(item)); }

int run() {
    std::string pattern = (fs::temp_directory_path() / "file-menu-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path scratch = pattern;
    const fs::path temporary = scratch / "tmp";
    const fs::path folder = temporary / "m";
    const fs::path model_file = scratch / "m.vrl";
    fs::create_directories(folder);

    start_engine_for_bench();
    InstantFrontEnd fe;
    fe.answer = [&](const std::string& command) -> std::optional<std::string> {
        if (command.rfind("ChooseFile ", 0) == 0) return model_file.string();
        if (command.rfind("LoadFile ", 0) == 0) return std::string("yes");
        if (command.rfind("Query {abandon ", 0) == 0) return std::string("abandon");
        return std::nullopt;
    };
    facts().retractall(Term::compound("use_temp_dir", {Term::var()}));
    facts().assertz(Term::compound("use_temp_dir", {path_term(temporary)}));
    // Autosave logs go to the preferences folder.
    fs::create_directories(scratch / "preferences");
    facts().retractall(Term::compound("use_pref_dir", {Term::var()}));
    facts().assertz(Term::compound("use_pref_dir", {path_term(scratch / "preferences")}));

    const auto saved_by_menu = [&] {
        return file_menu("save") && fs::exists(folder / "model.pl");
    };
    const auto saved_alone = [&] {
        return ryn_save(path_term(scratch / "alone.pl"), top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    };
    make_model(submodels);
    std::printf("model: %zu nodes below the top-level model\n", parts_below(top));
    set_model_file(top, path_term(model_file));
    const std::vector<bench::Timed> saves = bench::timed_in_turn(
        {{[&] { fs::remove(folder / "model.pl"); }, saved_by_menu, {}}, {{}, saved_alone, {}}}, save_runs);
    bench::print_ratio_range("File > save / ryn_save", saves[0], saves[1], aim);

    const fs::path text = scratch / "saved.pl";
    fs::copy_file(folder / "model.pl", text, fs::copy_options::overwrite_existing);
    std::printf("model text: %.1f MB\n", static_cast<double>(fs::file_size(text)) / 1e6);
    fs::copy_file(text, scratch / "canvas.cnv", fs::copy_options::overwrite_existing);

    // Whether the whole model arrived, checked after each timing.
    const auto check_loaded = [&] {
        if (parts_below(top) != static_cast<std::size_t>(submodels * (parts_per_submodel + 1)))
            std::printf("  (a load did not bring the whole model)\n");
    };
    const auto empty_model_and_text = [&] {
        make_model(0);
        fs::copy_file(text, scratch / "in.pl", fs::copy_options::overwrite_existing);
    };
    const auto merged = [&] { return ryn_merge(top, path_term(scratch / "in.pl"), Term::atom("yes")).has_value(); };
    const bench::Timed merge{empty_model_and_text, merged, check_loaded};
    const bench::Timed redraw{[&] {
                                  empty_model_and_text();
                                  merged();
                              },
                              [&] { return redraw_window(window); },
                              {}};
    for (const bool canvas : {false, true}) {
        const bench::Timed open{[&] {
                                    make_model(0);
                                    fs::copy_file(text, folder / "model.pl", fs::copy_options::overwrite_existing);
                                    if (canvas)
                                        fs::copy_file(scratch / "canvas.cnv", folder / "model.cnv",
                                                      fs::copy_options::overwrite_existing);
                                },
                                [&] { return file_menu("open"); },
                                check_loaded};
        const auto best = bench::best_seconds({open, merge, redraw}, runs);
        std::printf("reader %.1f ms, redraw of the window %.1f ms\n", best[1].elapsed * 1e3, best[2].elapsed * 1e3);
        bench::print_ratio(canvas ? "File > open, canvas / reader + redraw" : "File > open / reader + redraw",
                           best[0], best[1] + best[2], aim);
    }
    fs::remove(folder / "model.cnv");

    // File > save as a session meets it right after File > open of a model
    // text without the drawing's caches: the redraw's caches are pending,
    // and the save writes the model as its last recorded move left it.
    make_model(0);
    {
        std::stringstream saved;
        saved << std::ifstream(text, std::ios::binary).rdbuf();
        std::ofstream(folder / "model.pl", std::ios::binary | std::ios::trunc) << bench::without_caches(saved.str());
    }
    file_menu("open");
    const std::size_t pending = pending_count();
    const std::vector<bench::Timed> pending_saves = bench::timed_in_turn(
        {{[&] { fs::remove(folder / "model.pl"); }, saved_by_menu, {}}, {{}, saved_alone, {}}}, save_runs);
    std::printf("entries pending after File > open of the text without caches: %zu before the saves, %zu after\n",
                pending, pending_count());
    bench::print_ratio_range("File > save, caches pending / ryn_save", pending_saves[0], pending_saves[1], aim);

    // File > new of the model File > open brought, beside that File > open,
    // at two sizes ten times apart.
    const fs::path small_text = scratch / "small.pl";
    make_model(submodels / 10);
    redraw_window(window);
    ryn_save(path_term(small_text), top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    std::vector<bench::Seconds> opens, news;
    for (const fs::path& model_text : {text, small_text}) {
        const auto model_in_folder = [&] {
            make_model(0);
            fs::copy_file(model_text, folder / "model.pl", fs::copy_options::overwrite_existing);
        };
        const bench::Timed open{model_in_folder, [&] { return file_menu("open"); }, {}};
        const bench::Timed emptied{[&] {
                                       model_in_folder();
                                       file_menu("open");
                                   },
                                   [&] { return file_menu("new"); },
                                   [&] {
                                       if (parts_below(top) != 0) std::printf("  (File > new left parts)\n");
                                   }};
        const auto best = bench::best_seconds({emptied, open}, runs);
        news.push_back(best[0]);
        opens.push_back(best[1]);
    }
    bench::print_ratio("File > new / File > open, 50,000 nodes", news[0], opens[0], 1.0);
    bench::print_ratio("File > new / File > open, 5,000 nodes", news[1], opens[1], 1.0);
    bench::print_ratio("File > new, 50,000 / 5,000 nodes", news[0], news[1], 10.0);
    bench::print_ratio("File > open, 50,000 / 5,000 nodes", opens[0], opens[1], 10.0);
    fs::remove_all(scratch);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
