// Stand-in for the drawing's caption refresh, until the drawing provides
// it: the captions shown again after a name changes (update_captions/1).
// The drawing's own version replaces this function in place.
#pragma once

#include "terms/term.h"

namespace eng {

// update_captions/1 (Element): sends ChangeObjectTitle with the element's
// caption (caption_for/2) to every window in which it is drawn, when it is
// drawn by itself (appears/1): a window
// that shows the container drawing it, or a model above that container
// reached through models whose contents are not hidden; windows in the
// order the session recorded them.  Nothing while the display is
// suspended.  The window titles of a renamed model are not reset here.
// Always succeeds.
void update_captions(const Term& element);

}  // namespace eng
