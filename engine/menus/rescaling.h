// Rescaling and mirroring what a model draws inside its own box.  The
// model's box stays where it is: a rescale changes the internal extent and
// the contents with it (the scale at which they are drawn), a flip mirrors
// the contents within the extent.  Neither closes the move: the caller
// does, so that a whole rescale or flip is one undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// refatten/2 (Model, Ratio): the internal extent and every box, centre and
// point list drawn in Model multiplied by Ratio, ChangeScale to the
// windows that show Model, the contents snapped to the grid, flows and then
// influences re-routed, and each nested submodel left with a scale above
// 1.005 rescaled in turn to 1; every component's own shape is redrawn.
// Caption offsets, curves and positions along lines keep their values.  A
// ratio that is not a positive number rescales nothing.  Always succeeds.
bool refatten(const Term& model, const Term& ratio);

// flip_innards/2 (Model, Direction): Direction flip_h mirrors left to
// right, flip_v top to bottom, within Model's internal extent: boxes (kept
// left/top first) and centres of every component drawn in Model, and the
// contents of nested submodels within their own extents, whose windows
// are redrawn.  Nothing changes without an extent.  Always fails, after
// its changes, so callers go on in an alternative.
bool flip_innards(const Term& model, const Term& direction);

}  // namespace eng
