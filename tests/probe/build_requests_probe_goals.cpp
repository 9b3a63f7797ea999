// Probe goals over the build and run requests and the services they call.
// Extensions are code lists.
//
// builds_by_front_end/0 stands a scripted build in for the model
// compiler's: each compile/4 call of the requests becomes the command
// "TestBuild Lang Model {Folder} Mode", and the build succeeds when the
// front end answers 1.
#include "dialog/build_requests.h"
#include "dialog/build_services.h"
#include "dialog/file_choosers.h"
#include "frontend/command_door.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_build_request_goals() {
    register_probe_goal("rebuild_code", 4,
                        [](const Term& g) { return rebuild_code(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_program_file", 3,
                        [](const Term& g) { return unify_found(g.arg(2), get_program_file(g.arg(0), g.arg(1))); });
    register_probe_goal("get_default_export_name", 3, [](const Term& g) {
        return unify(g.arg(2), hooks::get_default_export_name(g.arg(0), text_arg(g.arg(1))));
    });
    register_probe_goal("scrub_run", 2, [](const Term& g) { return hooks::scrub_run(g.arg(0), g.arg(1)); });
    // use_temp_dir/1: the session fact of the temporary folder.
    register_probe_goal("use_temp_dir", 1,
                        [](const Term& g) { return facts().first(Term::compound("use_temp_dir", {g.arg(0)})); });
    register_probe_goal("builds_by_front_end", 0, [](const Term&) {
        hooks::compile.fill([](const Term& language, const Term& model, const Term& folder, const Term& mode) {
            return safe_tcl_eval(
                Term::list({Term::atom("TestBuild"), language, model, printed_word(folder), mode}), "1");
        });
        return true;
    });
}

const ProbeArea area(&register_build_request_goals);

}  // namespace
}  // namespace eng::probe
