/*
 * Defines the four hooks of an undo or redo step and fills the two that the drawing answers.
 */
#include "session/step_drawing_hooks.h"

#include "diagram/canvas_growth.h"
#include "diagram/drawn_moves.h"

namespace eng {

void provide_step_drawing() {
    // Within eng the unqualified name means the drawing's own function, not the hook, so the call
    // does not come back here.
    hooks::redisplay_border.fill([](const Term& element) { redisplay_border(element); });
    hooks::adjust_submodel_internals.fill([](const Term& pair) { adjust_submodel_internals(pair); });
}

}  // namespace eng

namespace eng::hooks {

Hook<void(const Term& element)> redisplay_border("redisplay_border");
Hook<void(const Term& pair)> adjust_submodel_internals("adjust_submodel_internals");
Hook<void(const Term& element)> make_any_links_follow("make_any_links_follow");
Hook<void(const Term& element, const Term& flag)> tweak_link_connections("tweak_link_connections");

}  // namespace eng::hooks
