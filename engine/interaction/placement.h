// Adding a component at a point of the canvas: the press that adds one and
// starts its caption editing, the addition itself, the search for the
// nearest free place around a point, and the start of a link at an object.
#pragma once

#include "terms/term.h"

namespace eng {

// insert/4 (Window, Model, [X, Y], Class): adds a Class component at the
// point of Model, gives it the caption focus, selects it, selects its
// caption text in Window and brings the completeness colours of what its
// presence affects up to date.  Fails when the addition is refused.
bool insert(const Term& window, const Term& model, const Term& point, const Term& cls);

// add_at_point/5 (X, Y, Class, Model, Node): a text box is made at the
// point without any test; any other class through attempt_addition/6,
// which must find room, and warns overlap(add, Class) when it does not.
bool add_at_point(const Term& x, const Term& y, const Term& cls, const Term& model, const Term& node);

// insert_variable/5 (Host, X, Y, Class, Node): Node, already made, gets
// its centre at the first free place around (X, Y) in Host, ring by ring
// out to the farthest side of Host's internal_extent, in steps of the grid
// snap of 10 (the horizontal pitch itself when that snaps to 0, so that the
// search ends).  Eight candidates per offset, never snapped themselves.
// Fails, Node left as it was, when no place is free.
bool insert_variable(const Term& host, const Term& x, const Term& y, const Term& cls, const Term& node);

// do_linear/2 (Class, Object): when a Class link may start at Object, lights
// Object at level 1, makes it (for an influence at a flow or squirt, its
// implicit function node, made when missing) the line start object and
// sets phase action_choice; otherwise lights it at level 0 and sets phase
// barge.  Never fails.
void do_linear(const Term& cls, const Term& object);

// Start-up: model editing places the nodes its link chain verbs make
// through its hook insert_variable.
void provide_placement();

}  // namespace eng
