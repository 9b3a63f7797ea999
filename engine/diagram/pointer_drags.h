// What a drag in a diagram changes, one call per drag event: the bow tie's
// position along its route, the kink of a right-angled flow or squirt, the
// bend of a curved link and the offset of a caption; and the box a
// component moves to.  Points and movements are in the frame of the model
// that holds the element.  Every change goes through the store's logged
// attribute operations, so that it joins the move the gesture closes, and
// is rounded there; a drag that fails changes nothing.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// The greatest bow-tie position a drag stores: the store rounds, and a
// position rounded up to 1000 lies on no segment of the route.
constexpr int64_t last_bowtie_position = 999;

// adjust_bowtie/2 (Link, Point): moves the bow tie of a flow or squirt to
// the position along its route nearest Point, at most 999.  Fails for a
// link without bow tie or route, when no segment lies abreast of Point,
// when Point lies the pick radius (8) or more from the route, and when the
// link's valve has no `along` yet.
bool adjust_bowtie(const Term& link, const Term& point);

// adjust_kink/2 (Link, Point): sets the kink K of a flow's or squirt's
// `curve` [K, Second] from Point: 1000 * (X - SX) / (FX - SX) when its end
// centres lie further apart across than down, else the same with Y.  K is
// not clamped; Second is carried along.  Fails for a link without bow tie,
// without both end centres, with equal end centres or without `curve`.
bool adjust_kink(const Term& link, const Term& point);

// adjust_spline/2 (Link, Movement): the `curve` [A, B] of a curved link
// becomes [A + 2 DX, B + 2 DY].  Fails for a link that is not curved or has
// no `curve`.
bool adjust_spline(const Term& link, const Term& movement);

// update_text_position/3 (Element, DX, DY): the first `caption_offset`
// [OX, OY] of the element, else one [OX, OY, _], becomes [OX + DX, OY + DY].
// Fails when the element has none.
bool update_text_position(const Term& element, const Term& dx, const Term& dy);

// The caption offset a caption drag writes: the first of the offsets that
// is [OX, OY], else the first [OX, OY, _], as [OX + DX, OY + DY].  Empty
// when none has that form.
std::optional<Term> moved_caption_offset(const std::vector<Term>& offsets, const Term& dx, const Term& dy);

// find_new_box/5 (Element, DX, DY, OldBox, NewBox): the element's drawing
// form and that box moved by (DX, DY).
bool find_new_box(const Term& element, const Term& dx, const Term& dy, const Term& old_box, const Term& new_box);

}  // namespace eng
