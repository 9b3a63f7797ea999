/*
 * Defines both hooks; drag_drawn_again alone starts with a default, doing nothing.
 */
#include "diagram/follow_hooks.h"

namespace eng::hooks {

Hook<void(const Term& element)> make_links_follow("make_links_follow");
Hook<void(const Term& window)> drag_drawn_again("drag_drawn_again", [](const Term&) {});

}  // namespace eng::hooks
