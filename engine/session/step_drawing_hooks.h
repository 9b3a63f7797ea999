// What an undo or redo step asks of the drawing and of the diagram
// interaction: redrawing one element, moving and scaling the inside of a
// resized submodel, and making links follow.  The drawing's own fill the
// first two at start-up (tests put recorders in their place); the
// interaction, which comes later in the layering, fills the other two
// (tweak_link_connections/2 and make_any_links_follow/1) at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// redisplay_border/1 (Element): deletes the element's drawings and draws
// it again in every window that shows it; an element that no longer
// exists is not drawn.
extern Hook<void(const Term& element)> redisplay_border;

// adjust_submodel_internals/1 (Element-Translation): in every window that
// shows Element, what lies inside it is moved and scaled from Translation
// (its inner translation before the step) to its present one (one
// ZoomBitsIn per window); then its border is redrawn and its links follow.
extern Hook<void(const Term& pair)> adjust_submodel_internals;

// make_any_links_follow/1 (Element): the links attached to the element,
// and the sections tied to them, are re-routed and redrawn.
extern Hook<void(const Term& element)> make_any_links_follow;

// tweak_link_connections/2 (Element, Flag): the links at the border nodes
// inside the element and those attached to it are re-routed and redrawn.
extern Hook<void(const Term& element, const Term& flag)> tweak_link_connections;

}  // namespace eng::hooks

namespace eng {

// Start-up: the drawing's redisplay_border/1 and adjust_submodel_internals/1
// fill their hooks.
void provide_step_drawing();

}  // namespace eng
