// Stand-in for the drawing's completeness test: it reads only the stored
// completeness marks, `complete of Value` as a class refinement of a node
// or as an attribute of a line.  An element without a mark counts as
// complete; a mark of anything but `true` as incomplete.  The drawing's own
// test, which checks equations, units and inputs, replaces it.
#pragma once

#include "terms/term.h"

namespace eng {

// The element's base (find_base/2) and every implicit function node of
// that base are complete by their marks.  An element without a base is
// judged by its own mark.
bool marked_complete(const Term& element);

// Start-up: model editing reaches the test through its hook.
void provide_completeness_stand_in();

}  // namespace eng
