// The goals of a pointer gesture before its release (a press, a double
// click, each motion) stand whole or not at all, as commands do: what one
// that raises changed in the model is taken back with the error
// (OwnChanges, session/abandoned_moves.h), and so are the gesture's
// session facts it changed: the phase, the points, the objects pressed,
// pointed at and moved, the moving set and the quick-drag mark, the
// outline, the highlights and the frame of the press.  So a press that
// raises leaves no gesture under way, and a motion that raises leaves the
// drag where the last accepted one left it, the next measured from there.
// The windows are then drawn again from what stands, the drag's marks on
// the canvas with them (drag_drawn_again, diagram/follow_hooks.h).
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// The gesture's session facts as a goal found them, put back should the
// goal raise: on the room kept aside, or, where even that runs short, as
// work owed (OwedWork::gesture_put_back), which is finished before the
// next goal from the front end acts, the windows drawn again after it.
// Changes nothing where the goal ends otherwise.
class GestureFactsKept {
public:
    GestureFactsKept();
    ~GestureFactsKept();
    GestureFactsKept(const GestureFactsKept&) = delete;
    GestureFactsKept& operator=(const GestureFactsKept&) = delete;

private:
    std::vector<std::vector<Term>> facts_;  // of each relation, in order
    int raising_;                           // exceptions on their way as the goal began
};

// A window drawn again while a drag moves the selection: the items of the
// moving set tagged /moving/ again there, and, in a quick drag, shifted
// from where the model has them to where the drag has carried them.
void draw_drag_again(const Term& window);

// Start-up: fills the hook by which a redraw keeps a drag's marks, and the
// finisher of the facts owed their putting back.
void provide_gesture_goals();

}  // namespace eng
