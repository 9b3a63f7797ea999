// The engine's main program: start-up, the session start, the idle loop.
#pragma once

#include "terms/term.h"

namespace eng {

// Registers every subsystem's goals for the front end, and fills the hooks
// through which earlier subsystems reach later ones.
void register_engine_goals();

// main/0: empties the store, forgets every window-to-model pair, writes the
// ready lines, runs the session start (an exception there is shown as
// start_fail) and, when it succeeded, the idle loop.  False when the
// session start failed or was shown as start_fail.  It raises nothing:
// a start that runs short of memory is shown as start_fail too, and should
// showing that raise, the engine ends untold.
bool main_relation();

// runtime_entry/1: main/0 for the atom start; fails for anything else.
bool runtime_entry(const Term& how);

// The whole process: the initial state, the goals, main/0, on a thread
// with room for deeply nested terms.  Always 0, the exit status.
int engine_main();

}  // namespace eng
