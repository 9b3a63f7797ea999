// Changing the selection of a whole model at once: selecting every visible
// box at any depth (hidden contents and closed windows included, links
// never), clearing the selection, and inverting it.  Only highlight
// records and colours change: no move, no undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// select_all_in/2 (Model, How).  `seln`: every visible box inside Model
// (Model itself left out) that is not selected yet is selected with what
// its deletion takes along.  `base` for a top-level model: every highlight
// record of the model, its own node's included, is cleared; `base` for a
// submodel: only its selected boxes are deselected.  Both end by setting
// the selection entries of the windows.  Any other How changes nothing and
// sends nothing.  Always succeeds.
void select_all_in(const Term& model, const Term& how);

// invert_seln_in/1 (Model): every highlight inside Model is cleared; then
// each visible box that was not selected (also one only marked) is
// selected, in identifier order; the selection entries are set.  Always
// succeeds.
void invert_seln_in(const Term& model);

// Start-up: fills the model compiler's hook.
void provide_select_all();

}  // namespace eng
