// Moving the selection with the pointer: the check, the move of the model
// and the shift of the canvas.
#pragma once

#include "terms/trail.h"

namespace eng {

// moves_with_seln/2 (Model, Component): Component, drawn in Model, is
// selected and is a box, or a link whose source and destination host both
// move with the selection.  Component bound.
bool moves_with_seln(const Term& model, const Term& component);
// With Component unbound: each selected element that moves, in the order
// selected.
bool moves_with_seln(const Term& model, const Term& component, Cont k);

// The `moving` row of the drag (Object, DX, DY): the moving set shifted by
// (DX, DY) in the model that draws Object, each shifted box strictly inside
// that model's drawing area and overlapping no part outside the set, then
// the canvas items tagged /moving/ shifted by as much.  While a quick drag
// is marked only the canvas moves, unchecked.  Fails, changing nothing,
// when the motion is refused, Object is drawn in no model or that model
// has no drawing area.
bool drag_selection(const Term& object, const Term& dx, const Term& dy);

// reposition/3 (Model, Element, [DX, DY]): the element's stored positions
// moved by the offset, then each link attached to it that does not move
// with the selection of Model re-routed, with the links that hang on it.
// Always succeeds.
bool reposition(const Term& model, const Term& element, const Term& offset);

}  // namespace eng
