// A press where the front end found no component under the pointer: it
// carries a link waiting for its target on to the point, or, in the
// innermost open submodel under the point, records the Edit menu's
// context, adds a component, starts a link or starts a rubber band.  The
// drag and the release go on from the session facts it leaves.
#pragma once

#include "terms/term.h"

namespace eng {

// click/3 (X, Y, ClickCode): a press at the window point of the current
// window, after the grid pitch is read again.  In phase `targetting` in the
// top-level model of the waiting link it hands the point to the drag; in
// phase `peruse` it records the original click and goes through
// click_in/6.  Fails in any other phase and when the press is refused.
bool click(const Term& x, const Term& y, const Term& code);

// click_in/6 (Window, Point, Translation, Depth, Model, ClickCode): the
// first of: enter a submodel under the point; a context press (code 2)
// records the snapped point for the Edit menu; add the pending class; in
// mode `select` a plain press inside a selected submodel is a press on that
// submodel (click_on/3); a rubber band in mode `select`.
bool click_in(const Term& window, const Term& point, const Term& translation, const Term& depth,
              const Term& model, const Term& code);

// click_on_sub/7 (Window, Point, Translation, Model, Depth, Sub, ClickCode):
// records the level above Sub, then continues in Sub's frame with the
// original click translated there (Point itself is not used).
bool click_on_sub(const Term& window, const Term& point, const Term& translation, const Term& model,
                  const Term& depth, const Term& sub, const Term& code);

// save_params/3 (Translation, Depth, Node): the level the press is taken at.
void save_params(const Term& translation, const Term& depth, const Term& node);

// check_same_desktop/1 (Model): the line start object and Model lie in one
// top-level model.  Otherwise the start object loses its highlight, the
// phase returns to `peruse` (also when it had no highlight, so that the
// link does not wait for ever) and the test fails.
bool check_same_desktop(const Term& model);

// new_selection/1 (Node): forgets every highlight in the top-level model
// of Node, then fails, for callers that go on to their next alternative.
bool new_selection(const Term& node);

// check_drawing_at_depth/4 (Window, Path, Class, Depth): no model on Path
// hides its contents and Window draws Class's style at Depth; otherwise
// the warning blind_add(Class, Depth) and failure.
bool check_drawing_at_depth(const Term& window, const Term& path, const Term& cls, const Term& depth);

}  // namespace eng
