// Drawing depth and overlap tests: whether a window draws a kind, captions
// or text boxes at a nesting depth (depth 0 is the window's own model, each
// submodel level below adds one), which sections of a link that crosses
// submodel borders it draws, and whether two boxes, or a point and a box,
// overlap.  Every test fails rather than raise an error: a window without a
// display depth, an unknown sections setting or a kind in no drawing layer
// means not drawn, a malformed box not overlapping.
#pragma once

#include "terms/term.h"

namespace eng {

// draws_at/3 (Window, Kind, Depth): `caption` and `text` by their own
// display depth alone; any other kind (a drawing style) when the display
// depth of its drawing layer and of every layer before it is greater than
// Depth.  A kind in no layer (border) is never drawn.
bool draws_at(const Term& window, const Term& kind, const Term& depth);

// draws_at/4 (Window, Kind, Layers, Depth): the walk over the layers: each
// layer's key (its first member) must have a display depth greater than
// Depth; the walk succeeds at the layer that holds Kind.
bool draws_at(const Term& window, const Term& kind, const Term& layers, const Term& depth);

// right_section/2 (Link, Setting): whether the window's sections setting
// draws this section: showAll every section; showTerminal a section that
// starts where the whole link starts or finishes where it finishes;
// showLocal a link that crosses no submodel border; nothing otherwise.
bool right_section(const Term& link, const Term& setting);

// interferes/2 (BoxA, BoxB): the boxes overlap with positive area; boxes
// that touch along an edge or at a corner do not.
bool interferes(const Term& a, const Term& b);

// near/2 (Point, Box): the point lies less than the pick radius from the box
// along both axes.
bool near(const Term& point, const Term& box);

// line_dir_change_radius_is/1 (Radius): the pick radius, 8 canvas units.
bool line_dir_change_radius_is(const Term& radius);
constexpr int64_t pick_radius = 8;

}  // namespace eng
