// Selecting and deselecting one diagram object: every press, rubber band,
// addition, paste and Select all colours through do_colours/2, which reads
// the deletion mode from the front end once and marks what a deletion would
// take along, keeping the halo in step.
#pragma once

#include "terms/term.h"

namespace eng {

// do_colours/2 (Object, Mode): `seln` selects Object (level 0) with what
// its deletion takes along (level 1) and its halo; `base` deselects it.
// Fails, colouring nothing, for any other Mode.  The preference
// deleteEndToEnd is asked first; an error reading it is raised before
// anything is coloured.
bool do_colours(const Term& object, const Term& mode);

}  // namespace eng
