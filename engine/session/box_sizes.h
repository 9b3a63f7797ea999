// The box sizes of a top-level model: for each drawing kind a base size, a
// caption anchor and a caption offset, as facts
// box_size_is(TopModel, Kind, BaseSize, Anchor, Offset).  Stands in for the
// session's box sizes until that subsystem provides them: only the
// defaults of a new top-level model are stored here.
#pragma once

#include "terms/term.h"

namespace eng {

// set_initial_box_sizes/1 (TopModel): removes the model's box sizes and
// stores the twelve defaults.  Always succeeds.
void set_initial_box_sizes(const Term& model);

// Start-up: model editing reaches it through its hook.
void provide_box_sizes();

}  // namespace eng
