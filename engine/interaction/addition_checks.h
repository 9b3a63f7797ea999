// The one gate through which a component is placed at a chosen position:
// its box must lie strictly inside the drawing area of the model that is
// to hold it and overlap no component drawn there.  Every check comes
// before the node is made, so a refusal leaves the model as it was.
#pragma once

#include "terms/term.h"

namespace eng {

// attempt_addition/6 (Class, Model, Where, Node, Enclose, Warn): Where is
// the box of a submodel, else the point [X, Y] that becomes the centre, in
// Model's frame.  The box (a submodel's Where, else the box of the class's
// style and Model's box size round the point, unrounded) must lie strictly
// inside Model's internal_extent, and no component drawn directly in
// Model may overlap it (with Enclose `yes`, one whose form lies strictly
// inside the box does not count).  Then an unbound Node is made with
// make_node/3 and add_implicit_function/2; a bound Node is placed as it
// is.  Node gets the box as its bounding_box (a submodel) or Where as its
// centre, both rounded, and its links follow.  A refusal, a failure to
// make the node included, shows overlap(add, Class) when Warn is `yes`,
// and fails; a failure after the node is made fails without a message.
bool attempt_addition(const Term& cls, const Term& model, const Term& where, const Term& node, const Term& enclose,
                      const Term& warn);

}  // namespace eng
