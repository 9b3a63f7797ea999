// Drawing styles and link ends: the style and stipple an element is drawn
// with, and what the ends of a link section are.  The style decides the
// shape command, the box and the drawing layer of an element: the six
// channel classes draw as `channel`, an event as `variable`, a squirt as
// `flow`, every other class or arc type as itself, and an influence that
// ties a ghost to what it stands for as `ghost_link`.
#pragma once

#include "terms/trail.h"

namespace eng {

// use_style_for/2 (Type, Style): the drawing style of a class or arc type.
// With Style given it also accepts the type itself (alarm with alarm as
// well as alarm with channel).  One answer.
bool use_style_for(const Term& type, const Term& style);

// The style use_style_for/2 gives first for a class or arc type.
Atom style_of_kind(Atom kind);

// draw_style_for/2 (Element, Style): `ghost_link` for a ghost link, else
// use_style_for/2 of the element's class or arc type.  Fails for an
// element that is neither a node nor an arc.
bool draw_style_for(const Term& element, const Term& style);

// density_for/2 (Element, Stipple): `gray50` for a relation link, a ghost
// link, and an element whose base is another element (a ghost, a flow or
// squirt section other than its chain's base); `{}` otherwise.
bool density_for(const Term& element, const Term& stipple);

// get_boundary_end/2 (Link, Flag): `true` when the section's finish node is
// where the whole link finishes, `false` when the link goes on across a
// submodel border.  Fails for an arc without ends.
bool get_boundary_end(const Term& link, const Term& flag);

// has_outer_equiv/3 (Arc, Submodel, OuterArc): OuterArc is paired with Arc
// in the submodel's link equivalences and starts or finishes at the
// submodel itself: first the pairs Arc-OuterArc, then OuterArc-Arc, each in
// the equivalences' sorted order.  Fails for a submodel without
// equivalences and for anything that is not a submodel.
bool has_outer_equiv(const Term& arc, const Term& submodel, const Term& outer, Cont k);

// connected_at/2 (Link, End): the link has a node at End, `start` or
// `finish`; with End open, `start` only.
bool connected_at(const Term& link, const Term& end);

}  // namespace eng
