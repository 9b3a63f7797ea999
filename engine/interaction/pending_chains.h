// The chain description of a link being drawn: the innermost element that
// holds both of its ends, and the two end sides that lead out to it
// through every submodel border between them, as draw_links/4 draws them.
// An end that is itself a link section of the kind drawn goes on from
// where that section stops, as a loose point in the frame it is seen in.
#pragma once

#include "terms/term.h"

namespace eng {

// make_chain/6 (Kind, Start, Finish, Common, StartSide, FinishSide):
// - the anchors: an end that is a section of type Kind stands for the
//   submodel it continues in (from), else for the child of its home on the
//   way to the other end, else for its home; any other end for itself;
// - Common, and the two paths from the anchors up to it (get_chain/5);
// - each side: the path, or for a section end the point where the
//   section stops (the first of its route at the start, the last at the
//   finish), carried out of the anchor it is drawn in and followed by the
//   path above the anchor, or carried into the anchor's interior alone.
// Each step takes its first answer.  Fails when an anchor cannot be found,
// when an anchor lacks the box or drawing area that carrying the point
// needs, or when a section drawn in its anchor has that anchor as Common.
bool make_chain(const Term& kind, const Term& start, const Term& finish, const Term& common, const Term& start_side,
                const Term& finish_side);

}  // namespace eng
