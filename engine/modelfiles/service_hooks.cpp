#include "modelfiles/service_hooks.h"

namespace eng::hooks {

Hook<void(const Term& key, const Term& arguments)> reassure_user("reassure_user");
Hook<bool(const Term& level, const Term& element, Cont k)> get_highlit_obj("get_highlit_obj");
Hook<bool(const Term& model)> is_toplevel("is_toplevel");

}  // namespace eng::hooks
