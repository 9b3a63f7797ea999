/*
 * Carries out the requests to export a model's program or to build and run it. tk_code looks the
 * action up in two tables and hands it to export_program or run_program, and both build through
 * rebuild_code, which reaches the compiler by a hook. Both need the temporary folder recorded as a
 * fact beforehand and fail without it. An export ends by copying the built file to the chosen
 * place, a run by naming the running model.
 */
#include "dialog/build_requests.h"

#include <string>

#include "compiler/build_driver.h"
#include "dialog/build_services.h"
#include "dialog/file_choosers.h"
#include "editing/link_paths.h"
#include "frontend/command_door.h"
#include "frontend/native_files.h"
#include "frontend/windowize.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "terms/goals.h"

namespace eng {

namespace hooks {
// The build driver's own compile is supplied along with the hook, and rebuild_code calls the hook
// rather than the driver.
Hook<bool(const Term& language, const Term& model, const Term& folder, const Term& mode)> compile(
    "compile", [](const Term& language, const Term& model, const Term& folder, const Term& mode) {
        return eng::compile(language, model, folder, mode);
    });
}  // namespace hooks

namespace {

struct ExportAction {
    const char* action;
    const char* mode;
    bool shared_library;  // the extension is the front end's; otherwise .cpp
};
// The tables drive tk_code, so an action is recognised only through its row here or in
// run_actions.
constexpr ExportAction export_actions[] = {
    {"compile_c", "export_sharelib", true},
    {"build_c", "export_source", false},
};

struct RunAction {
    const char* action;
    const char* language;
};
constexpr RunAction run_actions[] = {{"run_c", "c"}, {"run_tcl", "tcl"}};

Term command(std::initializer_list<Term> words) { return Term::list(words); }

// use_temp_dir/1, the folder the session start received.
std::optional<std::string> temporary_folder() {
    const Term folder = Term::var();
    if (!facts().first(Term::compound("use_temp_dir", {folder}))) return std::nullopt;
    return file_name_text(folder);
}

// The temporary folder, then the path of the model that holds Model
// directly, unless that is the root.
std::optional<std::string> level_folder(const Term& model, const std::string& temporary) {
    // With temporary folder /tmp/s, a model held directly by the root gets /tmp/s, and one whose
    // holder has the path a/b gets /tmp/s/a/b.
    const Term holder = Term::var();
    if (!find_all_comps(holder, model)) return std::nullopt;
    if (holder.deref().is_atom(Atom("root"))) return temporary;
    const Term path = Term::var();
    if (!abs_path_name(holder, Term::atom("root"), path)) return std::nullopt;
    return temporary + "/" + file_name_text(path);
}

// The program number in the built file's name: 1 without c_new, nothing
// for 0, else the value as written.
std::string program_number_text(const Term& model) {
    // The result follows "model" in the file name: without c_new the source is model1.cpp, with
    // c_new 0 it is model.cpp, with 3 it is model3.cpp.
    const Term number = Term::var();
    if (!has_model_refinement(model, Term::compound("of", {Term::atom("c_new"), number}))) return "1";
    if (number.deref().is_int() && number.deref().as_int() == 0) return "";
    return file_name_text(number);
}

bool export_program(const Term& model, const ExportAction& how) {
    const std::string extension =
        how.shared_library ? safe_tcl_eval(command({Term::atom("info"), Term::atom("sharedlibextension")})) : ".cpp";
    // The destination is settled before the build, so when none is given nothing is compiled.
    const auto file = get_program_file(hooks::get_default_export_name(model, extension), model);
    if (!file) return false;
    const auto temporary = temporary_folder();
    if (!temporary) return false;
    const auto folder = level_folder(model, *temporary);
    if (!folder) return false;
    // A failed build ends the request as handled: rebuild_code has already written its line and
    // cleaned up, and nothing is copied.
    if (!rebuild_code(Term::atom("c"), model, Term::atom_from_internal(*folder), Term::atom(how.mode))) return true;
    // The caption names the folder below the level's own: folder /tmp/s, caption Pond and number 1
    // give /tmp/s/Pond/model1.cpp.
    const Term caption = Term::var();
    if (!caption_for(model, caption)) return false;
    // The build driver names its folders cleaned as paths; the copy reads
    // the file where the driver put it.
    const std::string source =
        *folder + "/" + file_name_text(caption) + "/model" + program_number_text(model) + extension;
    // With -force an existing file at the destination is replaced.
    safe_tcl_eval(command({Term::atom("file"), Term::atom("copy"), Term::atom("-force"),
                           windowized_word(Term::atom_from_internal(source)), printed_word(*file)}));
    return true;
}

bool run_program(const Term& model, const RunAction& how) {
    const auto temporary = temporary_folder();
    if (!temporary) return false;
    // The previous run is cleared before the new build starts. The build then goes straight into
    // the temporary folder, whatever level the model is at.
    hooks::scrub_run(model, Term::integer(0));
    if (!rebuild_code(Term::atom(how.language), model, Term::atom_from_internal(*temporary), Term::atom("prepare_exec")))
        return false;
    return hooks::set_running_model(model);
}

}  // namespace

// On failure the run is scrubbed here, so callers need only decide what to return.
bool rebuild_code(const Term& language, const Term& model, const Term& folder, const Term& mode) {
    if (hooks::compile(language, model, folder, mode)) return true;
    safe_tcl_eval(command({Term::atom("puts"), Term::atom("rebuild_code_failed")}));
    hooks::scrub_run(model, Term::integer(0));
    return false;
}

// The third argument is not used. An unbound action, or one in neither table, gives false before
// anything is built or asked.
bool tk_code(const Term& model, const Term& action, const Term&) {
    const Term& a = action.deref();
    if (!a.is_atom()) return false;
    for (const ExportAction& how : export_actions)
        if (a.is_atom(Atom(how.action))) return export_program(model, how);
    for (const RunAction& how : run_actions)
        if (a.is_atom(Atom(how.action))) return run_program(model, how);
    return false;
}

// Makes tk_code callable as a goal of three arguments; it has to run before such a goal arrives.
void provide_build_requests() {
    register_goal("tk_code", 3, [](const Term& g) { return tk_code(g.arg(0), g.arg(1), g.arg(2)); });
}

}  // namespace eng
