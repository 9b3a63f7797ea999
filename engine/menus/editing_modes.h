// The tool box: choosing a class to add or an editing mode, the mode
// change itself (highlights, caption editing, text editing per window) and
// the canvas cursor of each mode.
#pragma once

#include "terms/term.h"

namespace eng {

// menu_select/1 (Class): mode `add` with Class as the class to add; the
// tool box shows `add` as the mode, the phase returns to `peruse`.  Fails
// only for a Class that is no atom.
bool menu_select(const Term& cls);

// mode_select/1 (Mode): switches to Mode; the tool box shows no class as
// chosen, the phase returns to `peruse`.  Fails only for a Mode that is no
// atom.
bool mode_select(const Term& mode);

// update_mode/1 (Mode): unless Mode is `move`, every highlight is cleared;
// caption editing ends in every window.  When Mode differs from the mode
// recorded (or none is recorded), it is stored, each window that shows a
// model gets EnableEdits (mode `select`) or DisableEdits, and the cursor
// of Mode is set.
void update_mode(const Term& mode);

// The cursor word of a mode: `select` arrow, `add` target, `move` hand2,
// `ghost` the command [GetGhostCursor] for the front end to substitute,
// `snap` question_arrow, anything else arrow.
Term cursor_word(const Term& mode);

// set_cursor_for/1 (Mode): the default canvas cursor becomes Mode's.
void set_cursor_for(const Term& mode);

// Start-up: fills the hooks of the entry goals, the session start and the
// presses with the relations above.
void provide_editing_modes();

}  // namespace eng
