// The window goals that carry logic of their own: changes of a window's
// visible area kept as notes and made one undo step at the next press or
// menu command, the closing of a window, a submodel's drawing exported
// with its bounds, and the number of days in a time unit.
#pragma once

#include "terms/trail.h"

namespace eng {

// resizing_windows/1 (Window): each note of a window whose visible area
// changed since the notes were last finished, newest first.
bool resizing_windows(const Term& window, Cont k);
// note_resizing_window/1 (Window): the note put at the front, unless the
// window has one already.
void note_resizing_window(const Term& window);

// finish_window_resize/0: each note taken and removed in turn; the move of
// a noted window's model ends with finish_move(Model, 0) (the first that
// finds changes takes them all); a window that shows no model is dropped.
// The start that a waiting link's press made stays pending
// (set_aside_link_start/0).
void finish_window_resize();

// tk_visible/5 (Window, X1, Y1, X2, Y2): notes Window and hands the box to
// adjust_display_area/2, answering as that does.
bool tk_visible(const Term& window, const Term& x1, const Term& y1, const Term& x2, const Term& y2);

// tk_off_window/2 (Window, Force): after the caption commit, closes Window
// with off_window(Window, 0) when another window shows a top-level model
// or Force is 1; otherwise quits through kill_everything/1.
bool tk_off_window(const Term& window, const Term& force);

// tcl_export_graphics/2 (Window, Element): the first of Element and the
// models around it of class submodel is drawn into Window without its own
// outline; fromProlog gets the bound of its parts' boxes as {X1 Y1 X2 Y2}.
// Fails when there is no such submodel or it has no part with a box.
bool tcl_export_graphics(const Term& window, const Term& element);

// bound_all_boxes/2 (Boxes, Box): the union of the boxes, each widened by
// 10 on every side; integers stay integers.  Fails for [] and for a box
// that is not four numbers.
bool bound_all_boxes(const Term& boxes, const Term& box);

// tk_in_days/1 (UnitText): fromProlog gets the days in one such unit: 1
// for a unit equal to a day, the ratio as a float otherwise, 0 for a text
// that does not read or a unit that is not a time.  Always succeeds.
bool tk_in_days(const Term& unit_text);

}  // namespace eng
