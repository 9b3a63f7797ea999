// The progress box in which the engine tells the user what it is doing
// while it reads, builds or writes: opened by its caller, filled with
// progress messages any number of times, closed again.  Nothing here checks
// that the calls come in that order.
#pragma once

#include "terms/term.h"

namespace eng {

// start_progress_dialogue/1 (Owner): OpenProgressBox Owner.
bool start_progress_dialogue(const Term& owner);

// reassure_user/2 (Key, Arguments): FillProgressBox with the key, the
// arguments made safe for the front end and the share of the atom table in
// use.  Always succeeds; an error of the front end passes on.
bool reassure_user(const Term& key, const Term& arguments);

// finish_progress_dialogue/0: CloseProgressBox.
bool finish_progress_dialogue();

// Start-up: model text writing and reading show their progress through
// reassure_user.
void provide_progress_messages();

}  // namespace eng
