// Boxes and bounds over a model's contents: which components lie strictly
// inside a region, the drawing boxes of what a model holds, and how far a
// side of a box may move: a model's drawing area inwards until it meets
// its contents, a submodel's box outwards until it meets a neighbour.
// Sides are `l` (X1), `t` (Y1), `r` (X2) and `b` (Y2); a bound for `l` or
// `r` is an X value, for `t` or `b` a Y value.  Containment is strict: a
// box that shares a side with another does not fit inside it.
#pragma once

#include "terms/trail.h"

namespace eng {

// fits_inside/2 (Inner, Outer): Inner lies strictly inside Outer.
bool fits_inside(const Term& inner, const Term& outer);

// contains_box/2 (Model, Box): the drawing form of each component drawn
// inside Model, in turn, leaving out flows and squirts (sort has_bowtie)
// and whatever has no form.
bool contains_box(const Term& model, const Term& box, Cont k);
bool contains_box(const Term& model, const Term& box);  // the first answer

// in_box/3 (Model, Element, Box): each element drawn inside Model, attached
// to the model tree, whose host's drawing form fits strictly inside Box: a
// component for itself, an implicit function node for its host; a free
// function node has no host and is passed over.
bool in_box(const Term& model, const Term& element, const Term& box, Cont k);
bool in_box(const Term& model, const Term& element, const Term& box);  // the first answer

// unite_boxes/4 (Boxes, Side, Start, Bound): the outermost reach of the
// boxes on Side, from Start: the least X1 (l) or Y1 (t), the greatest X2
// (r) or Y2 (b).  Start for no boxes.
bool unite_boxes(const Term& boxes, const Term& side, const Term& start, const Term& bound);

// exclude_boxes/5 (Boxes, Own, Side, Start, Bound): the nearest obstacle
// met when Side of Own moves outwards from Start: for l the greatest of
// Start and the X2 of every box that starts left of Own and overlaps it
// vertically, for r the least X1 of those ending right of it; t and b
// alike with the axes exchanged.  Own itself never counts.
bool exclude_boxes(const Term& boxes, const Term& own, const Term& side, const Term& start, const Term& bound);

// get_inner_bound/3 (Model, Side, Bound): how far Side of the model's
// internal_extent may move inwards: up to the outermost drawing box of its
// contents on that side, and no nearer than half a submodel box size to the
// opposite side.  Fails without internal_extent or submodel box size.
bool get_inner_bound(const Term& model, const Term& side, const Term& bound);

// get_outer_bound/4 (Element, Container, Side, Bound): how far Side of the
// element's bounding_box may move outwards within the container's
// internal_extent before it meets another component.  Fails when the
// container holds nothing with a drawing form or an attribute is missing.
bool get_outer_bound(const Term& element, const Term& container, const Term& side, const Term& bound);

}  // namespace eng
