// Takings back that ran short of memory even on the room kept aside: what
// is left of an Undo's or Redo's enactment, of an edit journal the
// outermost edit could not take back, or of a command's or gesture's own
// pending changes, kept as work owed (support/owed_work.h), so that the
// model goes back to the state its ring and log hold as soon as a goal
// ends with room, and no goal acts on it meanwhile.
#pragma once

#include "model/edit_journal.h"
#include "session/change_replay.h"
#include "terms/atom.h"
#include "terms/term.h"

namespace eng {

// What is left of an enactment in Top's model (an Undo's or Redo's step,
// a replayed step's trial) taken back on the room kept aside or, where
// even that runs short, kept to be taken back.  Keeping it asks for no
// memory; where no place is left for it (more such takings back than a
// goal could leave), the model's autosave stops instead, as far as the
// room kept aside allows.
void take_back_or_owe(const Term& top, Enactment& enacted) noexcept;

// Keeps, as above, a journal's remnant, which may concern any model.
void owe_taking_back(JournalRemnant&& left) noexcept;

// The same for the changes pending for the top-level model Top (every
// model when Top is no model), all of them a command's or gesture's own,
// which restart_move/1 withdraws.
void owe_withdrawal_of_pending(const Term& top) noexcept;

// Start-up: fills the finisher of the takings back owed.
void provide_owed_takings_back();

}  // namespace eng
