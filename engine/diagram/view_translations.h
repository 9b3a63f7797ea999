// View translations.  A window shows its own model in window coordinates;
// a submodel inside it is drawn as a box into which its own drawing area,
// its internal_extent, is zoomed, each axis scaled separately.  A
// translation [Dx, Dy, Sx, Sy] maps window coordinates into the frame of
// one nested model: Sx and Sy are model units per window unit, Dx and Dy
// the window point of the frame's origin.  The identity [0, 0, 1, 1] holds
// integers; every step into or out of a submodel divides, so its result
// holds floats.  A zero divisor raises evaluation_error(zero_divisor).
//
// A point list is a flat list of coordinates taken in pairs, X first (a
// point, a box, a flat route), or a list of point lists to any depth; a
// coordinate is a number or -(N).  Where the first two elements of a list
// are coordinates they form one point, else the first element is itself a
// point list; the rest of the list is read the same way.
#pragma once

#include "terms/term.h"

namespace eng {

// The identity [0, 0, 1, 1]: a model's own frame, where every step in starts.
Term identity_translation();

// translate_between/4 (Top, Sub, Depth, Translation): the number of
// submodel steps from Top down to Sub and the translation from Top's frame
// into Sub's; 0 and the identity when they are the same model.  Fails when
// Sub does not lie below Top, when Sub or a model between it and Top has
// hide_contents 1, or when a submodel on the way lacks its bounding_box or
// internal_extent.
bool translate_between(const Term& top, const Term& sub, const Term& depth, const Term& translation);

// add_to_translation/3 (Translation, Submodel, New): one step into the
// submodel, drawn in the frame Translation reaches, by its bounding_box and
// internal_extent; fails when either is missing.
bool add_to_translation(const Term& translation, const Term& submodel, const Term& result);

// add_boxes_to_translation/4 (Translation, Box, Extent, New): the step for
// a box in the outer frame that shows an extent of the inner frame.
bool add_boxes_to_translation(const Term& translation, const Term& box, const Term& extent, const Term& result);

// subtract_from_translation/3 (Translation, Submodel, New): the step back
// out of the submodel, with one scale for both axes, the smaller.
bool subtract_from_translation(const Term& translation, const Term& submodel, const Term& result);

// translate/3 (Points, Translation, Result): window coordinates into the
// frame: ((X - Dx) * Sx, (Y - Dy) * Sy); the identity keeps integers.
// untranslate/3: the reverse, X / Sx + Dx, always floats.  The result has
// the shape of Points; [] gives [] for any translation.  Fail for anything
// that is not a point list, and for a translation that is not four
// elements.
bool translate(const Term& points, const Term& translation, const Term& result);
bool untranslate(const Term& points, const Term& translation, const Term& result);

// rel_translate/3 (Offset, Translation, Result): [DX, DY, Z] scaled into
// [DX * Sx, DY * Sy, Z]; fails for a list of any other length.
bool rel_translate(const Term& offset, const Term& translation, const Term& result);

// gnumber/1 (X): a number, or the negation term of a number.
bool gnumber(const Term& x);

}  // namespace eng
