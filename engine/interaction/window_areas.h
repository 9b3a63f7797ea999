// A window's model kept in step with the window: its bounding box with the
// window's size, its drawing area with the visible part of the canvas, and
// the links at its border re-attached after its area or outline changed;
// and whether a pointer gesture may cross submodel borders.
#pragma once

#include "terms/term.h"

namespace eng {

// resize_top_win/3 (Window, Width, Height): [0, 0, Width, Height] becomes
// the bounding box of the window's model, a logged change that waits for
// the next move end.  Fails, changing nothing, when the window shows no
// model (also while the display is suspended).
bool resize_top_win(const Term& window, const Term& width, const Term& height);

// adjust_display_area/2 (Window, [X1, Y1, X2, Y2]): the window's model
// grows its drawing area to take the visible box in (expand_canvas/2), and
// its links are re-attached with the extent it had before.  Fails, changing
// nothing, when the window shows no model.
bool adjust_display_area(const Term& window, const Term& area);

// tweak_link_connections/2 (Object, Extent): move_link/1 for each link
// that starts at a border node among the object's components, then each
// that ends there, border node by border node; then for each link attached
// to the object.  A link that fails to follow is passed over.  Extent (the
// extent before the change, or `dummy`) is not used.  Always succeeds.
void tweak_link_connections(const Term& object, const Term& extent);

// multi_level_mode/0: a class of sort `line` is being added (doing_add/1),
// or the editing mode is `ghost`.  multi_object_mode/0 is the same test.
bool multi_level_mode();
bool multi_object_mode();

// Start-up: undo and redo reach tweak_link_connections/2 through the
// session's hook.
void provide_window_areas();

}  // namespace eng
