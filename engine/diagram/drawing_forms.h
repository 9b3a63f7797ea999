// Drawing forms: the style an element is drawn in and the box it occupies
// as drawn, by which it is drawn, hit and met by links; and the points of a
// submodel's outline by position around it.  A text box and a border node
// occupy a single point, given as the box [X, Y, X, Y].
#pragma once

#include "terms/term.h"

namespace eng {

// get_drawing_form/3 (Element, Style, Form): Style is the drawing style of
// the element's base (the component a ghost stands for, the bow-tie
// section of a flow chain); Form comes from the element itself, by the
// first rule that applies: its bow tie's box; for style text its centre
// as a point box; for style submodel its bounding_box as stored; its
// centre with the style's box round it; for a border node its point on
// its submodel's inner outline.  Fails when none applies (an influence or
// relation, missing geometry, a flow whose route cannot be found).
bool get_drawing_form(const Term& element, const Term& style, const Term& form);

// around_border/4 (Submodel, Side, Along, Point): the point of the
// submodel's rounded outline at Along thousandths of a turn from +x,
// turning towards +y, measured from the middle of its internal_extent
// (Side `in`) or its bounding_box (Side `out`).  Fails for any other Side
// and when the box is missing.
bool around_border(const Term& submodel, const Term& side, const Term& along, const Term& point);

}  // namespace eng
