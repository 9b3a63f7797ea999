// Hit tests: where a point falls among the components of a model, by their
// true outlines rather than their boxes, which submodel lies under a point,
// what a region encloses or overlaps, and which side or corner of a box a
// point is nearest.  Points and boxes are in the frame of the model that
// holds the components.  Every test is strict, a point on a side lying
// outside, except the rounded corner of a submodel, which takes points on
// its curve.  Nothing here changes the store; a malformed point or box
// fails the test.
#pragma once

#include "terms/trail.h"

namespace eng {

// targets/5 (Window, Model, Point, Depth, Sub): each submodel part of Model
// in the store's order that is drawn, that the window draws at Depth and
// whose outline holds Point; provided Model is open to targeting: shown by
// the window as its own model, or not hiding its contents.
bool targets(const Term& window, const Term& model, const Term& point, const Term& depth, const Term& sub, Cont k);
bool targets(const Term& window, const Term& model, const Term& point, const Term& depth,
             const Term& sub);  // the first answer, its bindings kept

// inside/3 (Model, Point, Element): Point lies inside the outline the
// element's class draws in its bounding_box; as a further answer, strictly
// inside the box of its bow tie.
bool inside(const Term& model, const Term& point, const Term& element, Cont k);
bool inside(const Term& model, const Term& point, const Term& element);

// inside_shape/4 (Model, Point, Class, Box): Point lies strictly inside Box
// and inside the outline of Class there: the box itself for flow,
// compartment and channel; the circle of the box's height for variable and
// influence; the hexagon for function; three lobes for a class of sort
// cloud; the box with rounded corners (radius from Model's submodel box
// size, points on the curve inside) for a class of sort rounded_rect.  Any
// other class fails.
bool inside_shape(const Term& model, const Term& point, const Term& cls, const Term& box);

// inside_range/3 (Point, Centre, Radius): Point lies strictly inside the
// circle.
bool inside_range(const Term& point, const Term& centre, const Term& radius);

// get_inclusions/3 (Model, Box, Elements): the sorted set of the elements
// in_box/3 gives; [] when none.
bool get_inclusions(const Term& model, const Term& box, const Term& elements);

// get_overlaps/3 (Model, Boxes, Element): each drawn part of Model whose
// drawing form overlaps a box of the list, once per overlapping box and
// once for each geometry attribute by which it is drawn.
bool get_overlaps(const Term& model, const Term& boxes, const Term& element, Cont k);
bool get_overlaps(const Term& model, const Term& boxes, const Term& element);  // the first answer

// get_closest_edge/4 (Element, Point, Compass, Anchor): the compass point of
// the ninth of the element's bounding_box in which Point falls (quarter,
// half, quarter on each axis; a point outside in the nearest band), and
// that point of the box.  Fails without a bounding_box.
bool get_closest_edge(const Term& element, const Term& point, const Term& compass, const Term& anchor);

}  // namespace eng
