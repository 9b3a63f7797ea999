#include "session/autosave_logs.h"

#include <string>

#include "editing/session_services.h"
#include "support/atom_helpers.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

std::string preferences_folder() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound("use_pref_dir", {dir}))) return "";
    return atomic_text(dir).value_or("");
}

}  // namespace

void new_autosave(const Term& model, const Term& name) {
    const std::string log = preferences_folder() + "/" + atomic_text(name).value_or("") + ".vrx";
    facts().assertz(Term::compound("autosave_file_is", {model, Term::atom_from_internal(log)}));
    facts().assertz(
        Term::compound("translation_info", {model, Term::list({Term::compound("top_level_is", {model})})}));
}

void provide_autosave_logs() {
    hooks::new_autosave.fill([](const Term& model, const Term& name) { new_autosave(model, name); });
}

}  // namespace eng
