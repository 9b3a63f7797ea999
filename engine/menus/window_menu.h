// The Window menu: a window's display depths, kind by kind, and the halo
// shown around marked elements in every window.  The items arrive as the
// text of a term; neither kind changes the model.
#pragma once

#include "terms/term.h"

namespace eng {

// window_menu/2 (Window, Item): reads Item's text as one term.
// detail(Kind, Depth, Redraw) and halo(Direction, Steps) are carried out
// for Window; a text that does not read, reads as any other term, or an
// Item that is no atom, does nothing.  Always succeeds.
void window_menu(const Term& window, const Term& item);

// window_detail: the item detail(Kind, Depth, Redraw) for Window: the
// window's display depth for Kind becomes Depth; unless Redraw is the
// integer 0 the window is cleared and drawn again.  The values are not
// checked.
void window_detail(const Term& window, const Term& kind, const Term& depth, const Term& redraw);

// window_halo: the item halo(Direction, Steps): halo_is(Direction, Steps)
// replaces the earlier value for Direction, and the target-level
// highlights of every window are lit again.  The window does not matter.
void window_halo(const Term& window, const Term& direction, const Term& steps);

}  // namespace eng
