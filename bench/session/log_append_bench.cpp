// What a move's autosave record costs now that the engine holds its log
// open, under its lock, from the moment the log's name is chosen: 1,000
// moves' records appended through tk_append_to_log, the goal through
// which the front end appends one, against the way each record was
// written before, the log opened for appending (its native name asked of
// the front end), the record written and the log closed again.  Each
// record is a move that adds a variable with its function node to a
// top-level model, as the move end writes it.  The two are timed in turn
// on one file system, each into a log of its own begun afresh; the ratio
// is taken run by run, and the aim is a ratio of at most 1.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/native_files.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/paired_timing.h"
#include "interaction/entry_goals.h"
#include "model/database.h"
#include "session/autosave_logs.h"
#include "session/log_headers.h"
#include "terms/fact_store.h"
#include "text/record_writing.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int moves = 1000, runs = 9;
constexpr double aim = 1.0;
const Term top = Term::atom("node00000");

Term node(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "node%05d", n);
    return Term::atom(text);
}

Term add(const char* relation, const std::vector<Term>& args) {
    return Term::compound("add", {Term::compound(Atom(relation), args)});
}

// The record of the move that adds the n-th variable: the variable and
// its function node with the influence between them, sorted as the move
// end sorts a record.
Term move_record(int n) {
    const Term variable = node(2 * n + 1), function = node(2 * n + 2), arc = Term::atom_from_internal("arc" + std::to_string(n));
    return Term::list(std::vector<Term>{
        add("is_arc", {arc}),
        add("is_node", {function}),
        add("is_node", {variable}),
        add("arc_type", {arc, Term::atom("influence")}),
        add("node_class", {function, Term::atom("function")}),
        add("node_class", {variable, Term::atom("variable")}),
        add("subsystem", {top, function}),
        add("subsystem", {top, variable}),
        add("connection", {arc, function, variable}),
        add("graphical_info", {variable, Term::atom("centre"), Term::list({Term::integer(100 + n), Term::integer(200)})}),
        add("node_attribute", {top, Term::atom("c_new"), Term::integer(0)}),
        add("node_refinement", {variable, Term::atom("name"), Term::atom_from_internal("var" + std::to_string(n))}),
    });
}

struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "log-append-bench-Xé-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        folder = pattern;
    }
    ~Scratch() { fs::remove_all(folder); }
    fs::path folder;
};

int run() {
    start_engine_for_bench();
    InstantFrontEnd fe;
    Scratch scratch;
    clear_database();
    my_assert(Term::compound("is_node", {top}));
    my_assert(Term::compound("subsystem", {Term::atom("root"), top}));
    my_assert(Term::compound("node_class", {top, Term::atom("submodel")}));
    std::vector<Term> records;
    for (int n = 0; n < moves; ++n) records.push_back(move_record(n));
    const std::string held_stem = engine_path((scratch.folder / "held").string());
    const Term opened_log = Term::atom_from_internal(engine_path((scratch.folder / "opened.vrx").string()));

    bench::Timed held{
        [&] {
            scrub_autosave(top);
            start_log(top, held_stem, new_model_header(), [](const Term&) { return true; });
        },
        [&] {
            bool ok = true;
            for (const Term& record : records) ok = tk_append_to_log(top, record) && ok;
            return ok;
        },
        [&] { scrub_autosave(top); },
    };
    // Each record as it was written before: the log opened for appending
    // under its native name, the record written and the log closed.
    bench::Timed opened{
        [&] { fs::remove(scratch.folder / "opened.vrx"); },
        [&] {
            for (const Term& record : records) {
                std::optional<NativeStream> log = open_native(opened_log, OpenMode::append);
                if (!log) return false;
                log->write(record_text(record));
                log->close();
            }
            return true;
        },
        {},
    };
    const std::vector<bench::Timed> timed = bench::timed_in_turn({held, opened}, runs);
    std::printf("1,000 moves' records, %zu bytes each on average\n",
                static_cast<std::size_t>(fs::file_size(scratch.folder / "opened.vrx") / moves));
    bench::print_ratio_range("held log, tk_append_to_log", timed[0], timed[1], aim);
    return 0;
}

}  // namespace
}  // namespace eng

int main() { return eng::run(); }
