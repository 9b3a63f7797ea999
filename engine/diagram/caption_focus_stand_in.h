// Stand-in for the drawing's caption editing and caption refresh, until
// the drawing provides them: which component's caption is being typed
// (give_focus/1, has_focus/1) and the captions shown again after a name
// changes (update_captions/1).  The drawing's own versions replace these
// functions in place.
#pragma once

#include "terms/trail.h"

namespace eng {

// give_focus/1 (Element): sends GoEdit with the window and Element to every
// window that shows a model, then makes Element the only has_focus/1 fact;
// `{}` puts no caption in editing.  Always succeeds.
void give_focus(const Term& element);

// has_focus/1 (Element): the component whose caption is in editing, `{}`
// when none; fails while give_focus/1 has never run.
bool has_focus(const Term& element, Cont k);
bool has_focus(const Term& element);  // the first answer, its bindings kept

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
