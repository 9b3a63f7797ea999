// What the File menu adds to the model text writer and reader: File > save
// of a model with a recorded file against ryn_save/5 of the same model
// alone, and File > open into the empty first window against ryn_merge/5
// of the same text into that model, with and without a canvas description.
// The model: 50,000 nodes in 100 submodels whose contents are hidden.  The
// front end answers at once: ChooseFile with the file to open, LoadFile
// with "yes" (the benchmark fills the model folder beforehand), every other
// command as the instant front end does.  Each figure is the best of a few
// runs, the two paths timed in turn; the aim is a ratio of at most 1.2.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "helpers/bench_terms.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "menus/menu_dispatch.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/model_text_writer.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

using bench::ints;

namespace fs = std::filesystem;

constexpr int submodels = 100, parts_per_submodel = 499;  // 1 + 100 * 500 = 50,001 nodes
constexpr int runs = 9;

const Term window = Term::atom(".c1");
const Term top = Term::atom("node00000");

Term numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, n);
    return Term::atom(text);
}
Term of(const char* key, const Term& value) { return Term::compound("of", {Term::atom(key), value}); }
Term path_term(const fs::path& path) { return Term::atom_from_internal(engine_path(path.string())); }

// The top-level model m shown in the window, empty or with its contents.
void make_model(bool filled) {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    clear_model_file(top);
    is_new_part_of(top, Term::atom("root"));
    has_new_class(top, Term::atom("submodel"));
    has_new_class_refinement(top, of("name", Term::atom("m")));
    has_new_graphical_attribute(top, of("internal_extent", ints({0, 0, 4000, 3000})));
    for (int s = 0, node = 0; filled && s < submodels; ++s) {
        const Term sub = numbered("node", ++node);
        is_new_part_of(sub, top);
        has_new_class(sub, Term::atom("submodel"));
        has_new_class_refinement(sub, of("name", numbered("s", node)));
        has_new_graphical_attribute(sub, of("bounding_box", ints({s * 30, 0, s * 30 + 20, 20})));
        has_new_graphical_attribute(sub, of("internal_extent", ints({0, 0, 1000, 1000})));
        has_new_graphical_attribute(sub, of("hide_contents", Term::integer(1)));
        for (int p = 0; p < parts_per_submodel; ++p) {
            const Term part = numbered("node", ++node);
            is_new_part_of(part, sub);
            has_new_class(part, Term::atom(p % 2 ? "compartment" : "variable"));
            has_new_class_refinement(part, of("name", numbered("v", node)));
            has_new_graphical_attribute(part, of("centre", ints({p, p})));
        }
    }
    create_window(window, top);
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

// One timing of `timed`, after `prepare`.
struct Timed {
    std::function<void()> prepare;
    std::function<bool()> timed;
    double best = 1e30;

    void once() {
        prepare();
        const auto from = std::chrono::steady_clock::now();
        const bool ok = timed();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
        if (!ok) std::printf("  (a run failed)\n");
        best = std::min(best, took.count());
    }
};

// The best of `runs` timings of the menu path and of the reader or writer
// alone, taken in turn so that a busy machine slows both alike.
std::pair<double, double> best_seconds(Timed menu, Timed alone) {
    for (int r = 0; r < runs; ++r) {
        menu.once();
        alone.once();
    }
    return {menu.best, alone.best};
}

void print(const char* what, double menu, double alone) {
    std::printf("%-34s menu %8.3f s   alone %8.3f s   ratio %.3f\n", what, menu, alone, menu / alone);
}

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
        return menu_handle(window, Term::atom("file"), Term::atom("save")) && fs::exists(folder / "model.pl");
    };
    const auto saved_alone = [&] {
        return ryn_save(path_term(scratch / "alone.pl"), top, Term::atom("d"), Term::atom("no"), Term::atom("yes"));
    };
    make_model(true);
    std::printf("model: %zu nodes below the top-level model\n", parts_below(top));
    set_model_file(top, path_term(model_file));
    const auto [save_menu, save_alone] =
        best_seconds({[&] { fs::remove(folder / "model.pl"); }, saved_by_menu}, {[] {}, saved_alone});
    print("File > save / ryn_save", save_menu, save_alone);

    const fs::path text = scratch / "saved.pl";
    fs::copy_file(folder / "model.pl", text, fs::copy_options::overwrite_existing);
    std::printf("model text: %.1f MB\n", static_cast<double>(fs::file_size(text)) / 1e6);
    fs::copy_file(text, scratch / "canvas.cnv", fs::copy_options::overwrite_existing);

    const auto opened_by_menu = [&] {
        return menu_handle(window, Term::atom("file"), Term::atom("open")) &&
               parts_below(top) == static_cast<std::size_t>(submodels * (parts_per_submodel + 1));
    };
    const auto merged_alone = [&] {
        return ryn_merge(top, path_term(scratch / "in.pl"), Term::atom("yes")).has_value() &&
               parts_below(top) == static_cast<std::size_t>(submodels * (parts_per_submodel + 1));
    };
    const Timed merge{[&] {
                          make_model(false);
                          fs::copy_file(text, scratch / "in.pl", fs::copy_options::overwrite_existing);
                      },
                      merged_alone};
    for (const bool canvas : {false, true}) {
        const Timed open{[&] {
                             make_model(false);
                             fs::copy_file(text, folder / "model.pl", fs::copy_options::overwrite_existing);
                             if (canvas)
                                 fs::copy_file(scratch / "canvas.cnv", folder / "model.cnv",
                                               fs::copy_options::overwrite_existing);
                         },
                         opened_by_menu};
        const auto [open_menu, merge_alone] = best_seconds(open, merge);
        print(canvas ? "File > open, canvas / ryn_merge" : "File > open / ryn_merge", open_menu, merge_alone);
    }
    fs::remove_all(scratch);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
