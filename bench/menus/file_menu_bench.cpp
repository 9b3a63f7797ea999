// What the File menu adds to the model text writer and reader, through
// tk_menu as the front end sends it: File > save of a model with a
// recorded file against ryn_save/5 of the same model alone, and File > open
// into the empty first window against ryn_merge/5 of the same text into
// that model plus a redraw of the window that then shows it.  The window
// draws as a session's does: box sizes set, every kind drawn to any depth,
// the submodels' contents visible.  The model: 50,000 nodes in 100
// submodels.  The front end answers at once: ChooseFile with the file to
// open, LoadFile with "yes" (the benchmark fills the model folder
// beforehand), every other command as the instant front end does.  An open
// with a canvas description takes its drawing from the description instead
// of a redraw.  The paths are timed in turn; the save's ratio is taken run
// by run and given as the range its runs spread over, each open's as the
// ratio of the best of a few runs.  The aim is a ratio of at most 1.2.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/model_text_writer.h"
#include "session/box_sizes.h"
#include "session/session_state.h"
#include "session/session_windows.h"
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

// The top-level model m shown in the window that draws, empty or with its
// contents.
void make_model(bool filled) {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    clear_model_file(top);
    is_new_part_of(top, Term::atom("root"));
    has_new_class(top, Term::atom("submodel"));
    has_new_class_refinement(top, of("name", Term::atom("m")));
    has_new_graphical_attribute(top, of("internal_extent", ints({0, 0, 4000, 3000})));
    set_initial_box_sizes(top);
    for (int s = 0, node = 0; filled && s < submodels; ++s) {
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
    // The model as a session has it: its making recorded, nothing pending.
    fetch_update(Term::var(), [] { return false; });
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
        return std::nullopt;
    };
    facts().retractall(Term::compound("use_temp_dir", {Term::var()}));
    facts().assertz(Term::compound("use_temp_dir", {path_term(temporary)}));

    const auto saved_by_menu = [&] {
        return file_menu("save") && fs::exists(folder / "model.pl");
    };
    const auto saved_alone = [&] {
        return ryn_save(path_term(scratch / "alone.pl"), top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    };
    make_model(true);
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
        make_model(false);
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
                                    make_model(false);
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
    fs::remove_all(scratch);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
