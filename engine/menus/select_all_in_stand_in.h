// Stand-in for the menu commands' clearing of a selection until they are
// built: nothing is selected yet, so there is nothing to clear.
#pragma once

namespace eng {

// Start-up: fills the model compiler's hook for select_all_in/2 with a
// call that changes nothing and succeeds.
void provide_select_all_in_stand_in();

}  // namespace eng
