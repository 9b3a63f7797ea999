// The hooks through which the build requests reach the services of later
// subsystems; their owners fill them at start-up.
#include "dialog/build_services.h"

namespace eng::hooks {

Hook<bool(const Term& model, const Term& flag)> scrub_run("scrub_run");
Hook<bool(const Term& model)> set_running_model("set_running_model");
Hook<Term(const Term& model, const std::string& extension)> get_default_export_name("get_default_export_name");

}  // namespace eng::hooks
