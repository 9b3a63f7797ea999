// The services of later subsystems that the build and run requests call,
// each a hook that its owner fills at start-up: the drawing fills
// scrub_run, the session set_running_model and the menu commands
// get_default_export_name.
#pragma once

#include <optional>
#include <string>

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng::hooks {

// scrub_run/2 (Model, Flag): "ScrubRun Model Flag"; the front end throws
// away the results of the model's run.  The reply is not used.
extern Hook<bool(const Term& model, const Term& flag)> scrub_run;

// set_running_model/1 (Model): the session fact running_model_is/1 becomes
// running_model_is(Model).
extern Hook<bool(const Term& model)> set_running_model;

// get_default_export_name/3 (Model, Extension, Default): the model's file
// name (untitled without one) after its last "/" and without its last "."
// and what follows, then Extension; as an atom.
extern Hook<Term(const Term& model, const std::string& extension)> get_default_export_name;

}  // namespace eng::hooks
