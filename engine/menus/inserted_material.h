// The ghosts that a cut or copy left without their base, tied again by an
// insertion to a base in the target's top-level model.
#pragma once

#include "terms/trail.h"

namespace eng {

// lost_ghost_in_seln/2 (Element, Base): a ghost (or a section carrying a
// bow tie) of the material that a cut or copy took, whose base it left
// behind.  Recorded by cut and copy; read by every insertion after it.
bool lost_ghost_in_seln(const Term& element, const Term& base, Cont k);

// relink_ghosts/2 (TopModel, Mapping): for each Old-New pair in order and
// each lost_ghost_in_seln(Old, Base) with Base inside TopModel, New
// becomes a ghost of Base again (reghost/2): its link starts at Base or at
// the equivalent section nearest New, is drawn along a fresh route, and
// what depends on New's ghost status is brought up to date.  A pair whose
// tie cannot be made is passed over.  Always succeeds.
bool relink_ghosts(const Term& top, const Term& mapping);

}  // namespace eng
