/*
 * Passes each setting unchanged to its front-end wrapper and returns the wrapper's own result, so
 * failure reaches the caller; no state is kept here.
 */
#include "diagram/front_end_settings.h"

#include "frontend/frontend_wrappers.h"
#include "frontend/window_commands.h"

namespace eng {

bool cursor_is(const Term& cursor) { return tk_cursor_is(cursor); }

bool callback(const Term& action) { return tk_callback(action); }

bool append_callback(const Term& action) { return tk_append_callback(action); }

bool display_area(const Term& area) { return tk_display_area(area); }

bool display_mode(const Term& mode) { return tk_display_mode(mode); }

bool display_menu(const Term& kind) { return tk_display_menu(kind); }

}  // namespace eng
