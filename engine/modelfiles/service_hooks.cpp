/*
 * Defines the hooks through which model text code reaches services that other subsystems provide.
 * The progress message hook is built with a default action, while the others are built with a name
 * alone and rely on their provider to fill them.
 */
#include "modelfiles/service_hooks.h"

#include "frontend/progress_box.h"

namespace eng::hooks {

// Until the progress box's owner fills it, a message goes straight to the box.
Hook<void(const Term& key, const Term& arguments)> reassure_user(
    "reassure_user", [](const Term& key, const Term& arguments) { tk_update_infobox(key, arguments); });
// The one hook here that takes a continuation, so it can offer several elements in turn; the
// caller's continuation returns true to stop at the one given.
Hook<bool(const Term& level, const Term& element, Cont k)> get_highlit_obj("get_highlit_obj");
Hook<bool(const Term& constant, const Term& component, const Term& phase, const Term& values, const Term& sizes,
          const Term& units)>
    add_zeros("add_zeros");
Hook<bool(const Term& box, const Term& point)> middle("middle");
Hook<bool(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along)>
    closest_centre("closest_centre");
Hook<bool(const Term& a, const Term& b, const Term& p, const Term& r)> relativize_centre("relativize_centre");
Hook<bool(const Term& point, const Term& box, const Term& along)> get_posn_around("get_posn_around");
Hook<bool(const Term& component)> spread_dims("spread_dims");

}  // namespace eng::hooks
