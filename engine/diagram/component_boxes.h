// Component boxes and graphical attributes: the drawing's only access to
// the geometry the model store keeps (bounding_box, internal_extent,
// centre, along, hide_contents, curve, caption_offset), every change going
// through the store's vocabulary, so that it is rounded (half to even) and
// logged as part of the user's move; and the box a component of each kind
// occupies round its centre.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// get_shape/3 (Element, Key, Value): the stored value under Key; with Key
// open each attribute of the element in turn with its key.
bool get_shape(const Term& element, const Term& key, const Term& value, Cont k);
bool get_shape(const Term& element, const Term& key, const Term& value);  // the first answer, its bindings kept

// set_shape/3 (Element, Key, Value): adds the attribute, rounded.  Fails,
// changing nothing, when the element has one under Key already; a value
// that is not numbers stores nothing and still succeeds.
bool set_shape(const Term& element, const Term& key, const Term& value);

// change_shape/3 (Element, Key, Value): replaces the attribute under Key,
// whatever its value, by Value rounded.  Fails, changing nothing, when the
// element has none under Key, and when Value cannot be stored: the old
// value is then kept rather than lost.
bool change_shape(const Term& element, const Term& key, const Term& value);

// clear_shape/2 (Element, Key): removes the attribute under Key; fails when
// there is none.
bool clear_shape(const Term& element, const Term& key);

// make_bounding_box/5 (Kind, CX, CY, S, Box): the box of a component of
// Kind centred at (CX, CY) with box size S, CY - S/2 to CY + S/2 high and,
// by the first row that covers Kind, half as wide as: S/2 for a class of
// sort regular_box and for `channel`; 2S/3 for sort elongated_box; 3S/8 for
// sort tall_box; S/4 for `flow`; S/2 - 1 for `squirt`.  Real division
// throughout.  Fails for a kind no row covers (text, influence, relation);
// a centre or size that is no number raises the arithmetic type error.
bool make_bounding_box(const Term& kind, const Term& cx, const Term& cy, const Term& size, const Term& box);

// The box make_bounding_box/5 gives for a kind, empty where it fails.
std::optional<Term> bounding_box(Atom kind, const Term& cx, const Term& cy, const Term& size);

// Start-up: model editing reaches set_shape/3 and clear_shape/2 through its
// hooks.
void provide_component_boxes();

}  // namespace eng
