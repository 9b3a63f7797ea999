// Stand-ins for the build requests' services of later subsystems, each
// to its contract; the owner's version fills the hook and replaces it.
#include "dialog/build_services.h"

#include "frontend/native_files.h"
#include "terms/fact_store.h"

namespace eng::hooks {
namespace {

// The model's file is the session fact model_file(Model, File).
Term default_export_name_stand_in(const Term& model, const std::string& extension) {
    const Term file = Term::var();
    std::string name = facts().first(Term::compound("model_file", {model, file})) ? file_name_text(file) : "untitled";
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return Term::atom_from_internal(name + extension);
}

}  // namespace

Hook<bool(const Term& model, const Term& flag)> scrub_run("scrub_run");
Hook<bool(const Term& model)> set_running_model("set_running_model");
Hook<Term(const Term& model, const std::string& extension)> get_default_export_name("get_default_export_name",
                                                                                      default_export_name_stand_in);

}  // namespace eng::hooks
