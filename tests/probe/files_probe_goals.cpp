// Probe goals over the engine's files and the file, path and build requests.
#include "frontend/build_commands.h"
#include "frontend/file_commands.h"
#include "frontend/listing_commands.h"
#include "frontend/native_files.h"
#include "text/record_writing.h"
#include "frontend/session_commands.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "frontend/windowize.h"
#include "probe.h"

namespace eng::probe {
namespace {

// write_to_file(File, Mode, Writer, Terms): opens File through open_native,
// writes each term with the named writer, closes the stream.  A writer's
// exception passes on with the stream unclosed.
bool write_to_file(const Term& g) {
    // Checked before the file is opened, so a writer that is not an atom fails without touching
    // the file.
    if (!g.arg(2).is_atom()) return false;
    const Atom writer = g.arg(2).as_atom();
    std::optional<NativeStream> stream = open_native(g.arg(0), open_mode(g.arg(1)));
    if (!stream) return false;
    // do_writing takes the fourth argument whole and can fail the goal; the other writers take its
    // elements one at a time, in list order.
    if (writer == Atom("do_writing")) {
        if (!do_writing(g.arg(3), *stream)) return false;
    } else {
        std::vector<Term> terms;
        list_to_vector(g.arg(3), terms);
        for (const Term& t : terms) {
            // An atom other than the two named writers falls through to write_with_breaks, so a
            // misspelt name such as export_with_break still writes.
            if (writer == Atom("export_with_breaks"))
                export_with_breaks(*stream, t);
            else
                write_with_breaks(*stream, t);
        }
    }
    // The close comes before success is reported, so a goal run afterwards finds this stream
    // closed.
    stream->close();
    return true;
}

// These goals act on real files and the front end, so their effects outlast them and their order
// matters: a file written by one can be opened, checked or deleted by the next. Texts go back as
// code lists.
void register_files_probe_goals() {
    register_probe_goal("get_native", 2, [](const Term& g) {
        const auto native = get_native(g.arg(0));
        return native && unify(g.arg(1), *native);
    });
    // The stream does not leave the goal: it is closed at once and the caller gets stream(Mode),
    // so with write as the mode the third argument becomes stream(write). A file that does not
    // open makes the goal fail.
    register_probe_goal("open_native", 3, [](const Term& g) {
        std::optional<NativeStream> stream = open_native(g.arg(0), open_mode(g.arg(1)));
        if (!stream) return false;
        stream->close();
        return unify(g.arg(2), Term::compound("stream", {g.arg(1)}));
    });
    register_probe_goal("write_to_file", 4, write_to_file);
    register_probe_goal("windowize", 2, [](const Term& g) { return unify(g.arg(1), windowize(g.arg(0))); });

    register_probe_goal("my_file_exists", 1, [](const Term& g) { return my_file_exists(g.arg(0)); });
    register_probe_goal("my_delete_file", 1, [](const Term& g) { return my_delete_file(g.arg(0)); });
    register_probe_goal("check_directory", 1, [](const Term& g) { return check_directory(g.arg(0)); });
    // The returned text goes to the fifth argument unexamined, so success tells that it unified,
    // not that the file was saved.
    register_probe_goal("save_file", 5, [](const Term& g) {
        return unify(g.arg(4), code_list(save_file(g.arg(0), g.arg(1), g.arg(2), g.arg(3))));
    });
    register_probe_goal("load_file", 4, [](const Term& g) {
        return unify(g.arg(3), code_list(load_file(g.arg(0), g.arg(1), g.arg(2))));
    });
    register_probe_goal("trim_tree", 2, [](const Term& g) { return trim_tree(g.arg(0), g.arg(1)); });
    register_probe_goal("shift_dll", 4,
                        [](const Term& g) { return shift_dll(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("attach_tree", 3, [](const Term& g) { return attach_tree(g.arg(0), g.arg(1), g.arg(2)); });

    // An absent result fails the goal. A present one holds a sequence of texts, so it becomes a
    // list of code lists.
    register_probe_goal("check_exec_fns_fresh", 5, [](const Term& g) {
        const auto elements = check_exec_fns_fresh(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
        return elements && unify(g.arg(4), code_lists(*elements));
    });
    register_probe_goal("compile_c_program", 4, [](const Term& g) {
        return unify(g.arg(3), compile_c_program(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("load_executable", 6, [](const Term& g) {
        return load_executable(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("load_tcl_program", 2,
                        [](const Term& g) { return unify(g.arg(1), code_list(load_tcl_program(g.arg(0)))); });
    register_probe_goal("find_phase", 4, [](const Term& g) {
        return unify(g.arg(3), find_phase(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("get_tcl_shpiel", 1,
                        [](const Term& g) { return unify(g.arg(0), code_list(get_tcl_shpiel())); });

    register_probe_goal("tk_certain_death", 1, [](const Term& g) { return tk_certain_death(g.arg(0)); });
    register_probe_goal("tk_kill_window", 1, [](const Term& g) { return tk_kill_window(g.arg(0)); });
    register_probe_goal("exit_RYN", 0, [](const Term&) { return exit_RYN(); });
    register_probe_goal("tk_equationlisting_start", 2,
                        [](const Term& g) { return tk_equationlisting_start(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_equationlisting_addsubmodel", 5, [](const Term& g) {
        return tk_equationlisting_addsubmodel(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("tk_equationlisting_addvariable", 7, [](const Term& g) {
        return tk_equationlisting_addvariable(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
}

// The registration function has internal linkage, so this object is its way out of the file:
// without it none of the goals above would be registered. Initialisation order between source
// files is not fixed, so registration must not count on another area having gone first.
const ProbeArea area(&register_files_probe_goals);

}  // namespace
}  // namespace eng::probe
