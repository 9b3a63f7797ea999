// Components brought onto the grid, and stored positions moved from one
// drawing frame into another.  A node's centre and a submodel's box are
// kept in the frame of the model that holds them; a submodel's drawing
// area (internal_extent) in its own inner frame, which its box maps onto.
// Every change is a logged change of the model; the caller's move end
// makes it one undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// resnap/2 (Model, Which): each component of Model (find_all_comps/2) in
// turn, with Which 1 only the doomed ones; a step that fails passes on to
// the next component.  A component with a bounding box gets its box
// snapped; with Which 0 its extent follows so that the box keeps mapping
// the same inner frame (the contents stay as stored); with Which 1 the
// extent's corner is put on the grid and the contents are moved back to
// keep their place, in the store and in every window that shows the
// submodel, its links are re-attached, and its own doomed contents are
// snapped in turn; then its border is redrawn.  A box whose two sides
// snap onto one grid line keeps one grid step along that axis, and a
// drawing area that rounding would close keeps one unit: neither is ever
// left without width or height.  Any other component that
// is no submodel is aligned, and with Which 1 its links follow.  Always
// succeeds.
void resnap(const Term& model, const Term& which);

// align/1 (Component): its centre snapped to the grid, and its drawing
// moved by as much in every window.  Fails without a centre.
bool align(const Term& component);

// adjust_posn/2 (Component, Translation): every graphical attribute of the
// component that is a point list translated (and stored rounded), except
// internal_extent, which belongs to the component's own inner frame, and
// the relative attributes, which keep their values.  A bounding box that
// the translation's scale and the store's rounding would close keeps one
// unit along that axis.  Always succeeds.
void adjust_posn(const Term& component, const Term& translation);

// relative_coord_attribute/1 (Key): caption_offset and curve, which hold
// offsets relative to their element.
bool relative_coord_attribute(const Term& key);

// move_boxes/2 (Submodel, Translation): adjust_posn/2 for each component
// of the submodel, one level only.  Always succeeds.
void move_boxes(const Term& submodel, const Term& translation);

}  // namespace eng
