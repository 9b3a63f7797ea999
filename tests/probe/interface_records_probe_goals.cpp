// Probe goals over submodel interface records and their reader, with two
// goals that write and read a whole interface file as the menu commands
// will: write_interface(File, Submodel) and read_interface(File, Submodel).
// load_submodel_interface/4 takes the text after the references record
// (an atom or a code list) in place of an open stream.
#include <optional>

#include "editing/interface_loading.h"
#include "editing/interface_records.h"
#include "editing/interface_services.h"
#include "frontend/native_files.h"
#include "model/captions.h"
#include "model/graph_reading.h"
#include "model/submodel_kinds.h"
#include "model/vocabulary_terms.h"
#include "probe.h"
#include "probe_output.h"
#include "terms/unify.h"
#include "text/code_stream.h"
#include "text/record_writing.h"
#include "support/atom_helpers.h"
#include "text/code_lists.h"

namespace eng::probe {
namespace {

// The count of a submodel as its interface record names it.
Term size_spec(const Term& submodel) {
    // The population test comes first, so a size on a population is not looked up. Otherwise a
    // size that is already a list stays as it is, a single size is wrapped, so 5 becomes [5], and
    // a submodel without a size gives the empty list.
    if (is_population(submodel)) return Term::atom("population");
    auto s = vocabulary::atom_of(submodel);
    const std::optional<Term> size = s ? graph::class_refinement(*s, Atom("size")) : std::nullopt;
    if (!size) return Term(atoms::nil);
    std::vector<Term> items;
    return list_to_vector(*size, items) ? *size : Term::list({*size});
}

// Writes the header record, then the references, then the link sections. read_interface relies on
// this order, so a change here needs the matching change there.
bool write_interface(const Term& g) {
    // The caption is found before the file is opened, so a submodel without one fails with no file
    // touched.
    auto s = vocabulary::atom_of(g.arg(1));
    const std::optional<Term> caption = s ? caption_of(*s) : std::nullopt;
    if (!caption) return false;
    std::optional<NativeStream> stream = open_native(g.arg(0), OpenMode::write);
    if (!stream) return false;
    write_with_breaks(*stream, Term::compound("interface_spec_for", {*caption, size_spec(g.arg(1))}));
    save_references(*stream, g.arg(1));
    // Gives six sections in fixed order: relation in, relation out, flow in, flow out, influence
    // in, influence out. The heading is written before the links are looked up, so a section
    // without links still has one.
    for (const char* type : {"relation", "flow", "influence"})
        for (const char* direction : {"in", "out"}) {
            stream->write("\n");
            write_with_breaks(*stream, Term::compound("section", {Term::atom(type), Term::atom(direction)}));
            // A fresh variable for each section, bound to one link at a time. The callback writes
            // the link while it is bound and returns false to ask for the next, so returning true
            // would end the section after its first link.
            const Term link = Term::var();
            get_submodel_interface(g.arg(1), Term::atom(type), Term::atom(direction), Term::var(), link, [&] {
                write_with_breaks(*stream, link);
                return false;
            });
        }
    stream->close();
    return true;
}

bool read_interface(const Term& g) {
    std::optional<NativeStream> file = open_native(g.arg(0), OpenMode::read);
    if (!file) return false;
    // The whole text is taken into memory and the file closed before parsing starts, so the
    // failure returns below leave no file open.
    CodeStream stream(swallow_to_chars(file->input()));
    file->close();
    TermReader reader(stream, ReadOptions{true, file_name_text(g.arg(0))});
    // Only the name and arity of the header are checked; its caption and size are not compared
    // with the submodel being loaded.
    if (!reader.read().term.is_compound(Atom("interface_spec_for"), 2)) return false;
    const Term second = reader.read().term;
    // Load_references runs only for a references/1 record, and its failure ends the goal before
    // any link is loaded.
    if (second.is_compound(Atom("references"), 1) && !load_references(g.arg(1), second.arg(0))) return false;
    // The last two arguments are fresh variables because this goal does not report them;
    // load_from_text passes the caller's own instead.
    return load_submodel_interface(reader, stream, g.arg(1), Term::var(), Term::var());
}

bool load_from_text(const Term& g) {
    // An atom gives its own text and anything else is tried as a code list; if neither works the
    // goal fails without raising an error.
    std::optional<std::string> text = g.arg(0).is_atom() ? atomic_text(g.arg(0)) : code_list_text(g.arg(0));
    if (!text) return false;
    CodeStream stream(*text);
    TermReader reader(stream);
    return load_submodel_interface(reader, stream, g.arg(1), g.arg(2), g.arg(3));
}

void register_interface_records_probe_goals() {
    // The services reconnection asks of the menus and the drawing, as the
    // editing code reaches them.
    register_probe_goal("reroute_sections", 1, [](const Term& g) { return hooks::reroute_sections(g.arg(0)); });
    register_probe_goal("remove_old_incomplete", 0, [](const Term&) { return hooks::remove_old_incomplete(); });
    register_probe_relation("get_connection", 8, [](const Term& g, Cont k) {
        return get_connection(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7), k);
    });
    // The same enumeration write_interface runs for each section, here with type and direction
    // left to the caller.
    register_probe_relation("get_submodel_interface", 5, [](const Term& g, Cont k) {
        return get_submodel_interface(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    register_probe_relation("get_param_entry", 3,
                            [](const Term& g, Cont k) { return get_param_entry(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("member_eg", 2, [](const Term& g) { return member_eg(g.arg(0), g.arg(1)); });
    register_probe_goal("connects_eg", 3, [](const Term& g) { return connects_eg(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("save_references", 2, [](const Term& g) {
        // The references go to the probe stream named by the first argument, and the goal then
        // succeeds whatever was written.
        save_references(probe_output_stream(g.arg(0)), g.arg(1));
        return true;
    });
    register_probe_goal("load_references", 2, [](const Term& g) { return load_references(g.arg(0), g.arg(1)); });
    register_probe_goal("pair_with_captions", 3,
                        [](const Term& g) { return pair_with_captions(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("match_caption", 3, [](const Term& g) { return match_caption(g.arg(0), g.arg(1), g.arg(2)); });

    // Passed by name, as write_interface and read_interface are below, because it already takes
    // the goal term and returns a bool.
    register_probe_goal("load_submodel_interface", 4, load_from_text);
    register_probe_goal("make_connection", 8, [](const Term& g) {
        return make_connection(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
    register_probe_goal("check_input", 6, [](const Term& g) {
        return check_input(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("check_output", 6, [](const Term& g) {
        return check_output(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("write_interface", 2, write_interface);
    register_probe_goal("read_interface", 2, read_interface);
}

const ProbeArea area(&register_interface_records_probe_goals);

}  // namespace
}  // namespace eng::probe
