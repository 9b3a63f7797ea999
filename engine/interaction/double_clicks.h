// Double clicks: on an element, what that element opens; on empty canvas
// in mode select, the submodel dialog of the innermost submodel under the
// pointer, or of the window's own model.  The front end reports a double
// click on an element on the canvas as well, at the same point; that one
// is handled once, by the element.
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {

namespace hooks {
// set_properties/2 (Window, Model): the submodel dialog for Model, storing
// what the user changed as one undo step; succeeds when it is cancelled.
// The menu commands fill it.
extern Hook<bool(const Term& window, const Term& model)> set_properties;
}  // namespace hooks

// doubleclick/2 (X, Y): a double click on the current window's canvas.  A
// doing_double_at(X, Y) for exactly this point is taken away and nothing
// else happens; outside mode select nothing happens; otherwise the dialog
// of doubleclick_in/5 from the window's own model.  Fails when the window
// shows no model, or when the dialog fails.
bool doubleclick(const Term& x, const Term& y);

// doubleclick_in/5 (Window, Model, Point, Translation, Depth): descends from
// Model, one depth at a time, into the first submodel part that targets/5
// finds under the window point, and opens set_properties/2 for the last
// model reached.
bool doubleclick_in(const Term& window, const Term& model, const Term& point, const Term& translation,
                    const Term& depth);

// doubleclick_obj/3 (X, Y, Object): records doing_double_at(X, Y) as the only
// such fact, then doubleclick_on/1; the record stays when that fails.
bool doubleclick_obj(const Term& x, const Term& y, const Term& object);

}  // namespace eng
