/*
 * Turns the file recorded for a model into a bare name with the wanted extension, and fills a hook
 * through which other code reaches it.
 */
#include "menus/default_names.h"

#include "dialog/build_services.h"
#include "frontend/native_files.h"
#include "session/session_state.h"

namespace eng {

std::string default_name_text(std::string_view file, std::string_view extension) {
    std::string_view name = file;
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The folder part is already gone, so a dot in a folder name cuts nothing: "a.b/c.d.e" with
    // ".txt" gives "c.d.txt".
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name) + std::string(extension);
}

Term get_default_export_name(const Term& model, const std::string& extension) {
    const Term file = Term::var();
    const std::string recorded = get_model_file(model, file) ? file_name_text(file) : "untitled";
    return Term::atom_from_internal(default_name_text(recorded, extension));
}

void provide_default_names() { hooks::get_default_export_name.fill(get_default_export_name); }

}  // namespace eng
