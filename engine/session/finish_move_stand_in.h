// Stand-in for the end of a move until the undo ring is built: the pending
// logged changes are taken out of the change log together, as the one
// step that the undo ring and the autosave log will record.  Nothing is
// marked unsaved or out of date yet.
#pragma once

#include "terms/term.h"

namespace eng {

// finish_move/2 (Model, Flag): drains the change log; does nothing when
// it is empty.
void finish_move_stand_in(const Term& model, const Term& flag);

// Start-up: the model compiler reaches it through its hook.
void provide_finish_move_stand_in();

}  // namespace eng
