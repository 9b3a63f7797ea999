// Progress messages in the progress box that a reading or writing caller
// has opened.  Stands in for the equation dialog's service until that
// subsystem provides it.
#pragma once

#include "terms/term.h"

namespace eng {

// reassure_user/2 (Key, Arguments): FillProgressBox with the key, the
// arguments made safe for the front end and the share of the atom table in
// use.  Always succeeds; an error of the front end passes on.
bool reassure_user(const Term& key, const Term& arguments);

// Start-up: model text writing and reading show their progress through
// reassure_user.
void provide_progress_messages();

}  // namespace eng
