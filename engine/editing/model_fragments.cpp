/*
 * Loads a model file as a new submodel in one edit. The parent's caption and the temporary
 * directory are settled first, because they fix the name that the new node and its unpacking
 * folder share. Inside the edit the node is made and named, the front end unpacks the file, its
 * answer selects which text to read, and the merge hook reads that text into the node. A false
 * result from the edit body reports failure to the caller.
 */
#include "editing/model_fragments.h"

#include <algorithm>
#include <string>

#include "editing/edit_scope.h"
#include "editing/model_file_services.h"
#include "editing/new_components.h"
#include "editing/parameters.h"
#include "frontend/file_commands.h"
#include "frontend/progress_box.h"
#include "model/captions.h"
#include "support/atom_helpers.h"
#include "support/unique_names.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

std::optional<std::string> temp_dir() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound("use_temp_dir", {dir}))) return std::nullopt;
    return atomic_text(dir);
}

// The model text to read after LoadFile: the folder's model.pl when the
// front end answered yes or no, the file itself otherwise.
Term model_text_file(std::string answer, const std::string& folder, const Term& file) {
    // NUL characters become underscores before the answer is read as a term. With the folder
    // /tmp/Tank.frag1, either yes or no selects /tmp/Tank.frag1/model.pl.
    std::replace(answer.begin(), answer.end(), '\0', '_');
    const Term word = name_to_term(answer);
    if (word.is_atom(Atom("yes")) || word.is_atom(Atom("no"))) return Term::atom_from_internal(folder + "/model.pl");
    return file;
}

// Errors by which the reader says that a file holds no model text.
bool not_model_text(const Term& error) {
    // Two shapes count: error(syntax_error(_), _) and error(existence_error(procedure, _), _). A
    // missing item of another kind is not covered and is thrown on.
    const Term& e = error.deref();
    if (!e.is_compound(atoms::error, 2)) return false;
    const Term& formal = e.arg(0).deref();
    if (formal.is_compound(Atom("syntax_error"), 1)) return true;
    return formal.is_compound(Atom("existence_error"), 2) && formal.arg(0).deref().is_atom(Atom("procedure"));
}

}  // namespace

bool make_blind_level(const Term& parent, const Term& file, const Term& submodel) {
    const Term& p = parent.deref();
    if (!p.is_atom()) return false;
    const std::optional<Term> caption = caption_of(p.as_atom());
    const std::optional<std::string> folder_root = temp_dir();
    if (!caption || !folder_root) return false;
    const std::optional<std::string> caption_text = atomic_text(*caption);
    if (!caption_text) return false;
    const Term name = Term::var();
    // The continuation accepts the first name offered and so leaves it bound. A parent captioned
    // Tank gives the prefix "Tank.frag".
    if (!unique_name(Term::atom_from_internal(*caption_text + ".frag"), name, Term::var(), [] { return true; })) return false;
    const std::optional<std::string> name_text = atomic_text(name);
    if (!name_text) return false;

    return as_one_edit([&] {
        // The node must exist before the load and the merge, since both take it as their target.
        if (!make_node(parent, Term::atom("submodel"), submodel)) return false;
        if (!add_parameter(submodel, Term::integer(0), Term::atom("name"), name)) return false;
        const std::string folder = *folder_root + "/" + *name_text;
        ProgressBoxOpen box(Term::atom("."));
        tk_update_infobox(Term::atom("decode_mime"), Term(atoms::nil));
        const std::string answer = load_file(submodel, Term::atom_from_internal(folder), file);
        std::optional<Term> mapping;
        try {
            mapping = hooks::merge_model_text(submodel, model_text_file(answer, folder, file));
        } catch (const EngineError& e) {
            // Only errors meaning "no model text" turn into an ordinary failure, by leaving the
            // mapping empty; others leave the edit as exceptions.
            if (!not_model_text(e.term())) throw;
        }
        box.close();
        return mapping.has_value();
    });
}

}  // namespace eng
