/*
 * Saving asks for a file, then writes one record for the caption and size, one for the references,
 * and six sections of border links. Loading reads the whole file into memory first and takes the
 * records in that same order, so writer and reader must change together. The first two records are
 * checked one at a time, and the remaining ones go to load_submodel_interface. InterfaceLoad holds
 * the change tracking for the whole command, so a failure at a later step can also take back what
 * earlier steps did.
 */
#include "menus/interface_files.h"

#include <optional>
#include <string>

#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "dialog/file_choosers.h"
#include "dialog/progress_messages.h"
#include "editing/interface_loading.h"
#include "editing/interface_records.h"
#include "editing/parameters.h"
#include "equations/submodel_dimensions.h"
#include "frontend/messages.h"
#include "frontend/native_files.h"
#include "frontend/progress_box.h"
#include "interaction/links_follow.h"
#include "menus/default_names.h"
#include "menus/write_failures.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/submodel_kinds.h"
#include "model/vocabulary_terms.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "terms/error.h"
#include "terms/order.h"
#include "text/code_stream.h"
#include "text/reader.h"
#include "text/record_writing.h"

namespace eng {
namespace {

// The order of these two arrays is the order of the sections: relation in, relation out, flow in,
// and so on, 3 x 2 = 6.
const char* const types[] = {"relation", "flow", "influence"};
const char* const directions[] = {"in", "out"};

// An absent caption comes back as nullopt, which ends a save but only leads to the caption
// question in a load.
std::optional<Term> caption_of_model(const Term& model) {
    const Term caption = Term::var();
    if (!caption_for(model, caption)) return std::nullopt;
    return caption.deref();
}

// The front end's text of a message key, as an atom.
Term message_text(const char* key) { return Term::atom_from_internal(expand_message(Term::atom(key))); }

// One section: an empty line, its heading, then a record per crossing.
void write_section(OutputStream& out, const Term& submodel, const char* type, const char* direction) {
    reassure_user(Term::atom("write_interface"), Term::list({message_text(type), message_text(direction)}));
    out.write("\n");
    write_with_breaks(out, Term::compound("section", {Term::atom(type), Term::atom(direction)}));
    const Term link = Term::var();
    // The link is bound only while the callback runs, so its record is written there; returning
    // false asks for the next crossing. The result is ignored, because a section without crossings
    // is just its heading.
    get_submodel_interface(submodel, Term::atom(type), Term::atom(direction), Term::var(), link, [&] {
        write_with_breaks(out, link);
        return false;
    });
}

// Writes the whole file; the progress box is open meanwhile.
bool write_interface_file(const Term& file, const Term& submodel, const Term& caption, const Term& size) {
    std::optional<NativeStream> out = open_native(file, OpenMode::write);
    if (!out) return false;
    // This record has to come first and the references second, since InterfaceLoad::run reads them
    // by position.
    write_with_breaks(*out, Term::compound("interface_spec_for", {caption, size}));
    save_references(*out, submodel);
    for (const char* type : types)
        for (const char* direction : directions) write_section(*out, submodel, type, direction);
    out->close();
    return true;
}

// What set_interface does with an interface file it has read into memory.
class InterfaceLoad {
public:
    InterfaceLoad(const Term& file, const Term& submodel, const Term& top, std::string text)
        : submodel_(submodel), top_(top), stream_(std::move(text)),
          reader_(stream_, ReadOptions{true, file_name_text(file)}), changes_(top) {}

    // Steps up to the load; false when the command ends before it.
    bool run() {
        const Term spec = reader_.read().term;
        // Only the caption, argument 0, is used here; the size in argument 1 is not compared with
        // the submodel.
        if (!spec.deref().is_compound(Atom("interface_spec_for"), 2)) return end();
        if (!settle_caption(spec.deref().arg(0))) return end();
        const Term refs = reader_.read().term.deref();
        if (refs.is_compound(Atom("references"), 1)) {
            if (!load_references(submodel_, refs.arg(0))) return end();
        } else if (!refs.is_atom(Atom("no_references"))) {
            // A references record is loaded and no_references passes with nothing to do; any other
            // term ends the command.
            return end();
        }
        // From here a failure is undone whether or not there was a rename, because the references
        // may have changed too.
        if (load()) return true;
        undo();
        return false;
    }

    // Takes back every change of the command, the file closed; what
    // waited for the next move end before it stays pending.
    void undo() {
        // The changes go back before the redrawing, so that the windows show the restored model.
        stream_.close();
        changes_.take_back();
        for (const Term& w : windows_showing(submodel_)) redraw_window(w);
        redisplay(submodel_);
    }

private:
    // Ends the command before the load; a caption that the caption
    // question renamed is the command's own change, and goes back.
    bool end() {
        if (renamed_) undo();
        else stream_.close();
        return false;
    }

    // The file's caption against the submodel's: go on, rename, or stop.
    bool settle_caption(const Term& file_caption) {
        const std::optional<Term> caption = caption_of_model(submodel_);
        // Equal captions need no question. A submodel without a caption is always asked about,
        // with a blank in place of its name.
        if (caption && compare(*caption, file_caption) == 0) return true;
        const Term answer =
            query(Term::compound("no_caption_match", {file_caption, caption.value_or(Term::atom(" "))}), "warning",
                  "top", Term::list({Term::atom("cancel"), Term::atom("rename"), Term::atom("keep_name")}));
        if (answer.deref().is_atom(Atom("rename"))) {
            // Noted for end(), which otherwise only closes the stream: if the references record is
            // then refused, the new name must go back.
            renamed_ = true;
            add_parameter(submodel_, Term::integer(0), Term::atom("name"), file_caption);
            update_captions(submodel_);
            return true;
        }
        return answer.deref().is_atom(Atom("keep_name"));
    }

    // The load needs a window on the top-level model to make current; without one it fails, and
    // run() undoes the command.
    bool load() {
        const std::vector<Term> windows = windows_showing(top_);
        if (windows.empty()) return false;
        make_current(windows.front());
        if (!load_submodel_interface(reader_, stream_, submodel_, Term::var(), Term::var())) return false;
        make_links_follow(submodel_);
        // The move ends only after the links have been loaded and made to follow, so that it
        // covers all of the work.
        finish_move(submodel_, Term::integer(1));
        return true;
    }

    Term submodel_, top_;
    // The stream stays declared before the reader, since members are initialised in this order and
    // the reader is built on the stream.
    CodeStream stream_;
    TermReader reader_;
    OwnChanges changes_;
    bool renamed_ = false;
};

}  // namespace

Term toplevel_holding(const Term& model) {
    // A model that is no atom, or has no top-level model to be found, is returned as it is.
    const std::optional<Atom> m = vocabulary::atom_of(model);
    const std::optional<Atom> top = m ? toplevel_model(*m) : std::nullopt;
    return top ? Term(*top) : model.deref();
}

Term interface_size(const Term& submodel) {
    if (is_population(submodel)) return Term::atom("population");
    const Term dims = Term::var();
    if (!get_node_size(submodel, dims)) return Term(atoms::nil);
    return dims.deref();
}

bool save_interface(const Term& window) {
    const Term shown = Term::var();
    if (!shows_model(window, shown)) return false;
    const Term top = toplevel_holding(shown);
    const std::optional<Term> caption = caption_of_model(shown);
    if (!caption) return false;
    // Worked out before the file choice, so a count of variable size raises its error before
    // anything is asked or opened.
    const Term size = interface_size(shown);
    const std::optional<Term> file = get_program_file(get_default_export_name(shown, ".isf"), top);
    if (!file) return false;
    ProgressBoxOpen box(window);
    bool written = false;
    try {
        written = write_interface_file(*file, shown, *caption, size);
    } catch (const EngineError& e) {
        // The box closes before the error is sorted, so it is gone both when the warning shows and
        // when another error passes on.
        box.close();
        if (!is_io_error(e.term())) throw;
        warn_bad_access(e.term());
        return false;
    }
    box.close();
    return written;
}

bool set_interface(const Term& window) {
    const Term shown = Term::var();
    if (!shows_model(window, shown)) return false;
    const Term submodel = shown.deref();
    const Term top = toplevel_holding(submodel);
    const std::optional<Term> file = get_import_file(Term::atom("plugplay.isf"), top);
    if (!file) return false;
    std::optional<NativeStream> in = open_native(*file, OpenMode::read);
    if (!in) return false;
    std::string text = swallow_to_chars(in->input());
    in->close();
    // Built outside the try block so that the handler can still reach it to undo.
    InterfaceLoad load(*file, submodel, top, std::move(text));
    try {
        return load.run();
    } catch (...) {
        // Memory that runs out, in the move end or before, takes the
        // command back as the front end's errors do.
        load.undo();
        throw;
    }
}

}  // namespace eng
