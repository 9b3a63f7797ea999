// The front end's build, export and run requests: which language, mode and
// folder a build gets, the choice of the export file, and the copy of the
// built file to it.  The build itself is the model compiler's.
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {

namespace hooks {

// compile/4 (Lang, Model, Folder, Mode): the model compiler's build driver
// (compiler/build_driver.h) unless a scripted build is put in its place.
// Builds Model's program in language Lang (`c` or `tcl`) in the folder
// named by Model's caption inside Folder, in the mode prepare_exec,
// export_sharelib or export_source.  True when the build ran to its end;
// false after a failure that it has already shown.
extern Hook<bool(const Term& language, const Term& model, const Term& folder, const Term& mode)> compile;

}  // namespace hooks

// rebuild_code/4 (Lang, Model, Folder, Mode): compile/4; when it fails,
// sends "puts rebuild_code_failed" and "ScrubRun Model 0" and fails.
bool rebuild_code(const Term& language, const Term& model, const Term& folder, const Term& mode);

// tk_code/3 (Model, Action, _): Action compile_c or build_c exports the
// program (shared library or C++ source) to a file the user chooses: false
// when the choice is cancelled, true once the build was tried, whether or
// not it succeeded.  run_c and run_tcl build for a run in the temporary
// folder and make Model the running model: false when the build fails.
// Any other action is false without a command.
bool tk_code(const Term& model, const Term& action, const Term& unused);

// Start-up: the front end's goal tk_code/3.
void provide_build_requests();

}  // namespace eng
