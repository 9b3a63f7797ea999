// Stand-in for the drawing's removal of lines still being drawn until the
// pointer editor draws them: no window holds such a line yet, so there is
// nothing to remove.  Model editing reaches it through its hook.
#pragma once

namespace eng {

// remove_old_incomplete/0: always succeeds.
bool remove_old_incomplete();

// Start-up: fills model editing's hook.
void provide_unfinished_lines_stand_in();

}  // namespace eng
