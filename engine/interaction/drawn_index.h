// Where the parts of each model are drawn, kept for the hit tests of a
// press and a drag: for every direct part of a model that appears in the
// diagram and has a drawing form, that form and its corners, filed in a
// grid of squares of the model's own frame, so that the parts near a point
// or a box are found without going over the whole model.
//
// A model's entries are made at its first question, then kept up to date
// from the node and arc store's list of written elements: an element that
// was written (drawn somewhere new, moved, erased, put back by an undo)
// has its entry worked out again at the next question, with the ghosts a
// link ties to it and, for a submodel, its border nodes, whose forms
// follow it.  A change of the top-level model's box sizes, or more writes
// than the store lists, makes a model's entries anew.
#pragma once

#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// Each direct part of Model that appears, has a drawing form (as
// get_drawing_form/3 gives it, the corners as its coordinates) and may
// overlap Region ([X1, Y1, X2, Y2], numbers): every part whose form
// overlaps Region with positive area is among them, others may be.  Parts
// in Skip (sorted in standard order) are passed over and may keep an
// entry that is not up to date until they are asked for again.  Each part
// is answered once, in no set order; k returns true to stop.
bool drawn_parts_near(const Term& model, const std::vector<Term>& region, const std::vector<Term>& skip,
                      FunctionRef<bool(const Term& part, const std::vector<Term>& corners)> k);

}  // namespace eng
