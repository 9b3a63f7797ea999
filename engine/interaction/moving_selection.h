// Moving the selection with the pointer: the check, the move of the model
// and the shift of the canvas.
#pragma once

#include "terms/term.h"

namespace eng {

// moves_with_seln/2 (Model, Component): Component, drawn in Model, is
// selected and is a box, or a link whose source and destination host both
// move with the selection.  Component bound.
bool moves_with_seln(const Term& model, const Term& component);

}  // namespace eng
