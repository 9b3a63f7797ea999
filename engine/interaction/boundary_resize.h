// One step of dragging a submodel's outline: the sides the pressed compass
// point names move, the drawing area follows on the same sides so that the
// contents keep their coordinates, place and scale, and the caption moves
// with the compass point of the outline it lies nearest.
#pragma once

#include "terms/term.h"

namespace eng {

// update_object_boundary/4 (Submodel, Edge, DX, DY): Edge one of nw, n,
// ne, w, c, e, sw, s, se (c moves the whole outline).  The new outline
// must be wider and higher than half the submodel box size (rounded down);
// unless a quick drag is in progress it must also lie strictly inside the
// container's drawing area, overlap no other part of the container, and
// keep every part of the submodel but its border nodes strictly inside the
// new drawing area.  The caption offset, the drawing area and the box are
// then changed, in that order, as logged changes, and, unless the drag is
// quick, the links at the border are re-attached.  Fails, changing
// nothing, when the step is refused or the submodel lacks its box, drawing
// area or caption offset.
bool update_object_boundary(const Term& submodel, const Term& edge, const Term& dx, const Term& dy);

}  // namespace eng
