// Canvas growth and window fitting: a model's drawing area (its
// internal_extent) set to take in a box, with every window brought up to
// date: the scroll region of each window that shows the model, and the
// drawn contents of a submodel zoomed in place, by the front end, wherever
// the submodel is drawn inside its parent.  A submodel's extent keeps the
// aspect ratio of its box in the parent, so a zero-wide or zero-high box
// raises the zero divisor before anything is stored or sent.
#pragma once

#include "terms/term.h"

namespace eng {

// expand_canvas/2 (Model, [X1, Y1, X2, Y2]): the new extent is the box; for
// a submodel that is not top-level and has a bounding box, the box
// stretched about its middle to the aspect of the bounding box (the y
// interval when the box is relatively wider, else the x interval).  The
// step into the model is taken first; the extent is stored (rounded), the
// windows showing the model get the unrounded extent as their scroll
// region, then adjust_submodel_internals/1.  Fails, changing nothing, when
// the model lacks its bounding_box or internal_extent, or the box is not
// four numbers.
bool expand_canvas(const Term& model, const Term& box);

// grow_to_scale/5 (Low, High, Factor, NewLow, NewHigh): [Low, High]
// stretched about its middle by Factor, an arithmetic expression.
bool grow_to_scale(const Term& low, const Term& high, const Term& factor, const Term& new_low,
                   const Term& new_high);

// adjust_toplevel_windows/2 (Model, Box): ChangeRegion <win> X1 Y1 X2 Y2
// in every window that shows the model.  Always succeeds.
bool adjust_toplevel_windows(const Term& model, const Term& box);

// refatten_toplevels/2 (Model, Factor): ChangeScale <win> Factor in every
// window that shows the model.  Always succeeds.
bool refatten_toplevels(const Term& model, const Term& factor);

// adjust_submodel_internals/1 (Submodel-OldStep): after the submodel's box
// or extent changed, ZoomBitsIn <win> <submodel> W' X1 Y1 <contents...> in
// every window where it is visible (the window point (0, 0) of the old
// drawing now at (X1, Y1), distances grown by W', the contents the sorted
// set of what the submodel holds at any depth); then its border redrawn
// and its links made to follow.  Always succeeds.
bool adjust_submodel_internals(const Term& pair);

}  // namespace eng
