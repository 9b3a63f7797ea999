#include "session/autosave_logs.h"

#include <string>
#include <string_view>
#include <vector>

#include "editing/session_services.h"
#include "frontend/file_commands.h"
#include "model/captions.h"
#include "model/containment.h"
#include "session/autosave_records.h"
#include "session/log_start.h"
#include "session/undo_ring.h"
#include "support/atom_helpers.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"

namespace eng {
namespace {

const Atom autosave_file_is_a("autosave_file_is"), translation_info_a("translation_info");

std::string preferences_folder() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound("use_pref_dir", {dir}))) return "";
    return atomic_text(dir).value_or("");
}

std::optional<std::string> text_of(const Term& t) {
    if (t.deref().is_atomic()) return atomic_text(t);
    return code_list_text(t);
}

bool top_level(const Term& model) { return model.deref().is_atom() && is_toplevel(model); }

Term only_header(const Term& model) {
    return Term::list({Term::compound("top_level_is", {model})});
}

bool log_of_another_model(const Term& model, const Term& log) {
    const Term other = Term::var();
    TrailScope undo;
    return autosave_file_is(other, log, [&] { return !identical(other, model); });
}

}  // namespace

Term unshared_log_name(const Term& model, const std::string& stem) {
    Term log = Term::atom_from_internal(stem + ".vrx");
    for (int n = 2; log_of_another_model(model, log); ++n)
        log = Term::atom_from_internal(stem + "-" + std::to_string(n) + ".vrx");
    return log;
}

bool autosave_file_is(const Term& model, const Term& file, Cont k) {
    return facts().enumerate(Term::compound(autosave_file_is_a, {model, file}), k);
}

bool translation_info(const Term& model, const Term& items, Cont k) {
    return facts().enumerate(Term::compound(translation_info_a, {model, items}), k);
}

std::optional<Term> make_auto_name(const Term& file, const Term& extension) {
    static constexpr std::string_view known[] = {".vrl", ".VRL", ".vrs", ".VRS", ".ryn",
                                                 ".RYN", ".pl",  ".PL",  ".ses", ".SES"};
    std::optional<std::string> name = text_of(file);
    const std::optional<std::string> ext = text_of(extension);
    if (!name || !ext || file.deref().is_var() || extension.deref().is_var()) return std::nullopt;
    for (std::string_view k : known) {
        if (name->ends_with(k)) {
            name->resize(name->size() - k.size());
            break;
        }
    }
    return Term::atom_from_internal(*name + *ext);
}

bool make_auto_name(const Term& file, const Term& extension, const Term& log_name) {
    const std::optional<Term> name = make_auto_name(file, extension);
    return name && unify(log_name, *name);
}

void new_autosave(const Term& model, const Term& name) {
    initialize_ring(model);
    const Term log = unshared_log_name(model, preferences_folder() + "/" + atomic_text(name).value_or(""));
    facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
    facts().assertz(Term::compound(translation_info_a, {model, only_header(model)}));
}

void clear_autosave(const Term& model, const Term& file) {
    if (!top_level(model)) return;
    scrub_autosave(model);
    const std::optional<Term> stem = make_auto_name(file, Term::atom(""));
    if (stem) {
        const Term log = unshared_log_name(model, atomic_text(*stem).value_or(""));
        // Recorded, scrubbed and recorded again: a file left at the new
        // name is deleted, and the model ends with that one log.
        facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
        scrub_autosave(model);
        facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
    }
    facts().retractall(Term::compound(translation_info_a, {model, Term::var()}));
    facts().assertz(Term::compound(translation_info_a, {model, only_header(model)}));
}

void renew_autosave(const Term& model) {
    if (!top_level(model)) return;
    scrub_autosave(model);
    const Term caption = Term::var();
    TrailScope undo;
    if (!caption_for(model, caption)) return;
    const Term log = unshared_log_name(model, preferences_folder() + "/" + atomic_text(caption).value_or(""));
    // Recorded, scrubbed and recorded again: a file left at that name goes.
    facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
    scrub_autosave(model);
    facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
    facts().retractall(Term::compound(translation_info_a, {model, Term::var()}));
    facts().assertz(Term::compound(translation_info_a, {model, only_header(model)}));
    // Its restore starts from a new model, whose properties may differ
    // from those this model kept.
    begin_log_with(model, start_from_new_model(model));
}

void scrub_autosave(const Term& model) {
    if (!top_level(model)) return;
    std::vector<Term> logs;
    const Term file = Term::var();
    autosave_file_is(model, file, [&] {
        logs.push_back(file.deref());
        return false;
    });
    for (const Term& log : logs) {
        facts().retract(Term::compound(autosave_file_is_a, {model, log}));
        if (my_file_exists(log)) my_delete_file(log);
    }
    forget_held_records(model);
}

void provide_autosave_logs() {
    hooks::new_autosave.fill([](const Term& model, const Term& name) { new_autosave(model, name); });
}

}  // namespace eng
