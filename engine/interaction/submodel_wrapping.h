// Wrapping what lies inside a dragged-out box into a new submodel: the
// submodel is placed with the box, the components strictly inside it move
// in, the links that cross its edge are cut at the new border and drawn
// afresh, and the new submodel is left selected with its caption ready
// for editing.  Every change is logged; the release's move end makes the
// whole wrapping one undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// attempt_new_component/2 (Model, [X1, Y1, X2, Y2]): the box, corners
// ordered, in Model's frame.  Fails silently, changing nothing, unless the
// box is wider and higher than half the submodel box size (integer
// division); fails after the warning overlap(add, submodel) when
// attempt_addition/6 refuses the box.  Otherwise the new submodel gets the
// front end's canvas colour (CanvasDefBG) as its fill_colour, the links
// with one end among the components to wrap are taken off the display and
// stripped of their graphical attributes, encapsulate/3 moves the
// components in, its internal_extent is [0, 0, W, H], relate_graphics/2
// brings the contents into that frame, its border is redrawn, and it gets
// the caption focus, the selection and SelectText in the current window.
//
// The components to wrap are get_inclusions/3 of the box, less any
// function node placed on a flow or squirt neither of whose ends is wrapped:
// moving that node alone would cut the flow apart from its own bow tie.
bool attempt_new_component(const Term& model, const Term& box);

// relate_graphics/2 (Submodel, Translation): the positions of everything
// now in Submodel taken into its inner frame (move_boxes/2), the links
// attached to it and the inner sections paired with them rerouted
// together, each then followed by its attached links, and any unfinished
// line removed.  Always succeeds.
bool relate_graphics(const Term& submodel, const Term& translation);

}  // namespace eng
