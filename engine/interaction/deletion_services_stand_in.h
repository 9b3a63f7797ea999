// Stand-in for the frame change of a submodel's contents that dissolving
// needs, until snapping and alignment provide it in place.
#pragma once

#include "terms/term.h"

namespace eng {

// move_boxes/2 (Submodel, Translation): every stored position of every
// component drawn in Submodel (one level only) is translated; the relative
// attributes caption_offset and curve, and each internal_extent, keep
// their values.  Always succeeds.
void move_boxes(const Term& submodel, const Term& translation);

}  // namespace eng
