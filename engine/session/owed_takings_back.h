// Steps of Undo and Redo whose enactment ran short of memory and could
// not be taken back even on the room kept aside: kept, with what is left
// of them to take back, as work owed (support/owed_work.h), so that the
// model goes back to the state its ring and log hold as soon as a goal
// ends with room, and no goal acts on it meanwhile.
#pragma once

#include "session/change_replay.h"
#include "terms/atom.h"

namespace eng {

// Keeps Top's enactment to be taken back.  Asks for no memory; where no
// place is left for it (more such steps than a goal could leave), the
// model's autosave stops instead, as far as the room kept aside allows.
void owe_taking_back(Atom top, Enactment&& enacted) noexcept;

// Start-up: fills the finisher of the takings back owed.
void provide_owed_takings_back();

}  // namespace eng
