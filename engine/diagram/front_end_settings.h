// The engine's few front-end settings that are not drawing: the default
// cursor, the variable through which front-end entry goals hand data back,
// the drawing area shown, and the mode and add-kind displays.  Each sends
// one command and succeeds when the front end answers.
#pragma once

#include "terms/term.h"

namespace eng {

// cursor_is/1 (Cursor): the default cursor of every window, then
// UpdateCursors.
bool cursor_is(const Term& cursor);

// callback/1 (Action): the front end's variable fromProlog becomes Action.
bool callback(const Term& action);

// append_callback/1 (Action): Action appended to the list in fromProlog.
bool append_callback(const Term& action);

// display_area/1 (Area): DisplayArea with Area.
bool display_area(const Term& area);

// display_mode/1 (Mode): the front end's variable modes becomes Mode.
bool display_mode(const Term& mode);

// display_menu/1 (Kind): the front end's variable adds becomes Kind.
bool display_menu(const Term& kind);

}  // namespace eng
