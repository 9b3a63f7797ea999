/*
 * Defines the two hooks of the session start, each constructed with its name.
 */
#include "session/session_start_services.h"

namespace eng::hooks {

Hook<void(const Term& mode)> update_mode("update_mode");
Hook<bool(const Term& window, const Term& model, const Term& file, const Term& how)> stick_model_in("stick_model_in");

}  // namespace eng::hooks
